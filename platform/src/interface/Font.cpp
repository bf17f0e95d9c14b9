// BFont: a font description; measuring goes through the font engine.
#include <Font.h>

#include "render/Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

constexpr float kMaxSize = 10000;

// Constant-initialised, so they are usable by any static initialiser anywhere.
constinit const BFont sPlainFont("DejaVu Sans", "Book", 12, B_REGULAR_FACE);
constinit const BFont sBoldFont("DejaVu Sans", "Bold", 12, B_BOLD_FACE);
constinit const BFont sFixedFont("DejaVu Sans Mono", "Book", 12, B_REGULAR_FACE);

// Inverse of face_for_style for the names used here: bold and italic are tested together first,
// because either test alone would return too early for a face that has both bits.
const char*
style_for_face(uint16 face)
{
	bool bold = (face & B_BOLD_FACE) != 0;
	bool italic = (face & B_ITALIC_FACE) != 0;
	if (bold && italic)
		return "Bold Oblique";
	if (bold)
		return "Bold";
	if (italic)
		return "Oblique";
	return "Book";
}

// Searches the style name for words in either case, so "Bold Oblique" gives both the bold and
// italic bits, while a name with none of the words, such as "Book", gives B_REGULAR_FACE and never
// 0.
uint16
face_for_style(const char* style)
{
	uint16 face = 0;
	if (strcasestr(style, "bold") != nullptr)
		face |= B_BOLD_FACE;
	if (strcasestr(style, "italic") != nullptr || strcasestr(style, "oblique") != nullptr)
		face |= B_ITALIC_FACE;
	return face != 0 ? face : (uint16)B_REGULAR_FACE;
}

}	// namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

// Copies sPlainFont itself and not be_plain_font, so pointing that global at another font leaves
// default construction unchanged.
BFont::BFont()
	:
	BFont(sPlainFont)
{
}

BFont::BFont(const BFont& font) = default;

BFont::BFont(const BFont* font)
	:
	BFont(font != nullptr ? *font : sPlainFont)
{
}

BFont&
BFont::operator=(const BFont& font) = default;

bool
BFont::operator==(const BFont& font) const
{
	return strcmp(fFamily, font.fFamily) == 0 && strcmp(fStyle, font.fStyle) == 0
		&& fSize == font.fSize && fFace == font.fFace && fFlags == font.fFlags;
}

bool
BFont::operator!=(const BFont& font) const
{
	return !(*this == font);
}

status_t
BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	// Either name may be null to keep the current one, but not both. An empty family is refused,
	// whereas an empty style is ignored and still returns B_OK.
	if (family == nullptr && style == nullptr)
		return B_BAD_VALUE;
	if (family != nullptr) {
		if (family[0] == '\0')
			return B_BAD_VALUE;
		_CopyName(fFamily, family, B_FONT_FAMILY_LENGTH);
	}
	if (style != nullptr && style[0] != '\0') {
		_CopyName(fStyle, style, B_FONT_STYLE_LENGTH);
		// The face follows the stored style name, and SetFace does the reverse, so the two
		// describe the same font.
		fFace = face_for_style(fStyle);
	}
	return B_OK;
}

void
BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	if (family != nullptr)
		memcpy(*family, fFamily, sizeof(fFamily));
	if (style != nullptr)
		memcpy(*style, fStyle, sizeof(fStyle));
}

void
BFont::SetSize(float size)
{
	// A NaN compares false with both limits and would pass through std::clamp unchanged, so it is
	// dropped first. Infinity becomes kMaxSize and a negative size becomes 0.
	if (std::isnan(size))
		return;
	fSize = std::clamp(size, 0.0f, kMaxSize);
}

float
BFont::Size() const
{
	return fSize;
}

void
BFont::SetFace(uint16 face)
{
	// Unknown bits are dropped, and regular excludes the other two: regular with bold becomes
	// bold, and 0 becomes regular.
	face &= B_REGULAR_FACE | B_BOLD_FACE | B_ITALIC_FACE;
	if ((face & (B_BOLD_FACE | B_ITALIC_FACE)) != 0)
		face &= ~B_REGULAR_FACE;
	if (face == 0)
		face = B_REGULAR_FACE;
	fFace = face;
	_CopyName(fStyle, style_for_face(face), B_FONT_STYLE_LENGTH);
}

uint16
BFont::Face() const
{
	return fFace;
}

void
BFont::SetFlags(uint32 flags)
{
	fFlags = flags;
}

uint32
BFont::Flags() const
{
	return fFlags;
}

float
BFont::StringWidth(const char* string) const
{
	if (string == nullptr)
		return 0;
	return StringWidth(string, (int32)strlen(string));
}

float
BFont::StringWidth(const char* string, int32 length) const
{
	if (string == nullptr || length <= 0)
		return 0;
	return BPrivate::FontEngine::Default().StringWidth(*this, string, length);
}

void
BFont::GetHeight(font_height* height) const
{
	if (height == nullptr)
		return;
	BPrivate::FontEngine::Default().GetHeight(*this, height);
}

void
BFont::SetTo(const BFont& font, uint32 mask)
{
	if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
		memcpy(fFamily, font.fFamily, sizeof(fFamily));
		memcpy(fStyle, font.fStyle, sizeof(fStyle));
		fFace = font.fFace;
	}
	if ((mask & B_FONT_SIZE) != 0)
		fSize = font.fSize;
	// Face and style name travel together, even when only the face is asked for; the family then
	// stays as it was.
	if ((mask & B_FONT_FACE) != 0) {
		fFace = font.fFace;
		memcpy(fStyle, font.fStyle, sizeof(fStyle));
	}
	if ((mask & B_FONT_FLAGS) != 0)
		fFlags = font.fFlags;
}
