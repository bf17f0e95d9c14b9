/*
 * Picks the whole factor by which windows are enlarged and uses it to convert frames between
 * layout units and screen pixels. The desktop's hints arrive as text or numbers in ScaleSources;
 * strict parsers refuse malformed text so that the next source gets its turn. choose_display_scale
 * then lowers the result to fit the screen, while x11_shown_crisp asks the same ranking with two
 * of the sources taken out. Nothing here keeps state between calls.
 */
#include "interface/server/DisplayScale.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

bool
is_blank(char c)
{
	return c == ' ' || c == '\t';
}

// A whole number and nothing else but blanks around it.
bool
parse_integer(const char* text, long* value)
{
	if (text == nullptr)
		return false;
	errno = 0;
	char* end = nullptr;
	*value = std::strtol(text, &end, 10);
	if (end == text || errno != 0)
		return false;
	// "2 " passes, but "2.5" stops at the point and is refused as a whole.
	while (is_blank(*end))
		end++;
	return *end == '\0';
}

bool
parse_number(const char* text, double* value)
{
	if (text == nullptr)
		return false;
	char* end = nullptr;
	*value = std::strtod(text, &end);
	if (end == text || !std::isfinite(*value))
		return false;
	while (is_blank(*end))
		end++;
	return *end == '\0';
}

int32
requested_scale(const ScaleSources& sources)
{
	long value = 0;
	if (parse_integer(sources.pelmoraScale, &value) && value >= 1 && value <= kMaxDisplayScale)
		return (int32)value;
	if (sources.outputScale > 0)
		return std::min(sources.outputScale, kMaxDisplayScale);
	if (parse_integer(sources.gdkScale, &value) && value >= 1)
		return (int32)std::min<long>(value, kMaxDisplayScale);
	double dpi = 0;
	if (parse_number(sources.xftDpi, &dpi) && dpi > 0) {
		// 144 dpi is 1.5, rounded to 2; 40 dpi rounds to 0 and is clamped to 1.
		double units = std::round(dpi / 96);
		return (int32)std::clamp(units, 1.0, (double)kMaxDisplayScale);
	}
	return 1;
}

}	// namespace


int32
choose_display_scale(const ScaleSources& sources, int32 usableHeight)
{
	int32 scale = requested_scale(sources);
	if (usableHeight > 0) {
		const auto shownHeight = [&](int32 n) {
			return (int64)kFitHeight * (n == sources.outputScale ? 1 : n);
		};
		// With 1040 usable pixels and no output scale, 3 needs 1440 and falls to 2, which needs
		// 960.
		while (scale > 1 && shownHeight(scale) > usableHeight)
			scale--;
	}
	return scale;
}


bool
x11_shown_crisp(const ScaleSources& x11, int32 screenHeight, int32 outputScale,
	int32 outputHeight)
{
	if (outputScale <= 1)
		return true;
	ScaleSources said = x11;
	said.pelmoraScale = nullptr;
	said.outputScale = 0;
	return outputHeight > 0 && screenHeight >= outputHeight
		&& requested_scale(said) == std::min(outputScale, kMaxDisplayScale);
}


std::string
find_x_resource(const char* database, const char* name)
{
	if (database == nullptr || name == nullptr)
		return "";
	const size_t nameLength = std::strlen(name);
	const char* line = database;
	while (*line != '\0') {
		const char* end = std::strchr(line, '\n');
		if (end == nullptr)
			end = line + std::strlen(line);
		const char* p = line;
		while (p < end && is_blank(*p))
			p++;
		if ((size_t)(end - p) > nameLength && std::strncmp(p, name, nameLength) == 0) {
			const char* q = p + nameLength;
			while (q < end && is_blank(*q))
				q++;
			// Without the colon the match was only the start of a longer name, so the search goes
			// on.
			if (q < end && *q == ':') {
				q++;
				while (q < end && is_blank(*q))
					q++;
				const char* last = end;
				while (last > q && is_blank(last[-1]))
					last--;
				return std::string(q, last);
			}
		}
		line = *end == '\0' ? end : end + 1;
	}
	return "";
}


BRect
units_to_screen(BRect frame, int32 scale)
{
	const float n = scale;
	// BRect edges are inclusive: at scale 2, left 10 and right 19 are ten units, hence pixels 20
	// to 39.
	const float left = std::floor(frame.left + 0.5f) * n;
	const float top = std::floor(frame.top + 0.5f) * n;
	return BRect(left, top, left + (frame.IntegerWidth() + 1) * n - 1,
		top + (frame.IntegerHeight() + 1) * n - 1);
}


BRect
screen_to_units(BRect frame, int32 scale)
{
	const float n = scale;
	// Part units are dropped: 1921 pixels at scale 2 hold 960 units.
	const float left = std::floor(frame.left / n);
	const float top = std::floor(frame.top / n);
	return BRect(left, top, left + std::floor((frame.IntegerWidth() + 1) / n) - 1,
		top + std::floor((frame.IntegerHeight() + 1) / n) - 1);
}

}	// namespace BPrivate
