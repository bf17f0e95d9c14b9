// The fonts the game draws with show every character its catalogues use: none falls back to a box.
#include "render/Render.h"

#include <Font.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The code points of a UTF-8 text; a malformed sequence gives U+FFFD.
std::set<uint32>
CodePoints(const std::string& text)
{
	std::set<uint32> points;
	for (size_t i = 0; i < text.size();) {
		const unsigned char lead = (unsigned char)text[i];
		int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3
			: (lead >> 3) == 30 ? 4 : 0;
		if (length == 0 || i + length > text.size()) {
			points.insert(0xfffd);
			i++;
			continue;
		}
		uint32 point = length == 1 ? lead : lead & (0x7f >> length);
		for (int k = 1; k < length; k++)
			point = point << 6 | ((unsigned char)text[i + k] & 0x3f);
		points.insert(point);
		i += length;
	}
	return points;
}


// What the catalogue's translations say: the msgstr lines' quoted text, escapes left as they are
// (they are ASCII).
std::string
Translations(const std::filesystem::path& path)
{
	std::ifstream in(path);
	std::string line;
	std::string text;
	bool inMessage = false;
	while (std::getline(in, line)) {
		if (line.rfind("msgstr", 0) == 0)
			inMessage = true;
		else if (line.empty() || line[0] != '"')
			inMessage = false;
		size_t open = line.find('"');
		size_t close = line.rfind('"');
		if (inMessage && open != std::string::npos && close > open)
			text += line.substr(open + 1, close - open - 1);
	}
	return text;
}

}	// namespace


TEST(CatalogueGlyphs, EveryCharacterOfEveryCatalogueHasAGlyph)
{
	BPrivate::FontEngine& engine = BPrivate::FontEngine::Default();
	const BFont* fonts[] = {be_plain_font, be_bold_font};
	for (const BFont* font : fonts)
		ASSERT_TRUE(engine.HasFace(*font));

	int catalogues = 0;
	for (const auto& entry : std::filesystem::directory_iterator(PELMORA_SOURCE_DIR "/po")) {
		if (entry.path().extension() != ".po")
			continue;
		catalogues++;
		std::set<uint32> points = CodePoints(Translations(entry.path()));
		EXPECT_LT(20u, points.size()) << entry.path();
		for (uint32 point : points) {
			if (point < 0x20)
				continue;
			for (const BFont* font : fonts) {
				font_family family;
				font_style style;
				font->GetFamilyAndStyle(&family, &style);
				EXPECT_TRUE(engine.HasGlyph(*font, point))
					<< entry.path().filename() << ": U+" << std::hex << point << " in " << family
					<< " " << style;
			}
		}
	}
	EXPECT_LE(7, catalogues);
}
