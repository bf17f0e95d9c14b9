// The font engine: fontconfig finds a face once per family and face, FreeType renders its glyphs,
// which are kept. One lock guards all of it; FreeType objects are not safe to share otherwise.
#include "render/Render.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace BPrivate {

namespace {

// Text is rendered at most this large; bigger sizes would make single glyphs of many megabytes.
constexpr float kMaxRenderSize = 1000;
// Glyphs kept before the cache starts over.
constexpr size_t kMaxCachedGlyphs = 8192;

// A rendered glyph in whole pixels, apart from the advance. Coverage holds width * rows bytes, top
// row first and without padding between rows.
struct Glyph {
	int32 left;	// from the pen to the bitmap's left edge
	int32 top;	// from the baseline up to the bitmap's top row
	int32 width;
	int32 rows;
	int32 advance;	// 26.6
	std::vector<uint8> coverage;	// 0 to 255, or 0 and 255 for one-bit glyphs
};

// Identifies a glyph by the face's address, so cached glyphs must go whenever faces are freed: a
// new face could get the same address.
struct GlyphKey {
	FT_Face face;
	int32 size;	// 26.6
	FT_UInt index;
	bool aliased;

	bool operator==(const GlyphKey& other) const
	{
		return face == other.face && size == other.size && index == other.index
			&& aliased == other.aliased;
	}
};

struct GlyphKeyHash {
	size_t operator()(const GlyphKey& key) const
	{
		size_t h = std::hash<const void*>()(key.face);
		h = h * 31 + std::hash<int32>()(key.size);
		h = h * 31 + std::hash<FT_UInt>()(key.index);
		// The lowest bit is kept for aliased, so the two renderings of one glyph hash differently.
		return h * 2 + (key.aliased ? 1 : 0);
	}
};

// Next code point of UTF-8 text; malformed bytes come out as U+FFFD, one byte each.
uint32
next_code_point(const char* text, int32 length, int32* index)
{
	const uint8* bytes = (const uint8*)text;
	// The caller must make sure that *index is below length; this byte is read unchecked.
	uint8 first = bytes[*index];
	int32 extra = 0;
	uint32 code = 0;
	if (first < 0x80) {
		(*index)++;
		return first;
	}
	// The leading bits give the number of continuation bytes, and the remaining bits start the
	// code point.
	if ((first & 0xe0) == 0xc0) {
		extra = 1;
		code = first & 0x1f;
	} else if ((first & 0xf0) == 0xe0) {
		extra = 2;
		code = first & 0x0f;
	} else if ((first & 0xf8) == 0xf0) {
		extra = 3;
		code = first & 0x07;
	} else {
		(*index)++;
		return 0xfffd;
	}
	// The sequence would run past the end of the text. Only its first byte is consumed, so the
	// following ones are looked at on their own.
	if (*index + extra >= length) {
		(*index)++;
		return 0xfffd;
	}
	for (int32 i = 1; i <= extra; i++) {
		uint8 next = bytes[*index + i];
		// Only the lead byte is skipped, so a valid character after it survives: c3 41 gives
		// U+FFFD and then A.
		if ((next & 0xc0) != 0x80) {
			(*index)++;
			return 0xfffd;
		}
		// Each continuation byte adds six bits: e2 82 ac goes from 0x2 to 0x82 to 0x20ac, the euro
		// sign.
		code = code << 6 | (next & 0x3f);
	}
	*index += extra + 1;
	return code;
}

bool
antialiased(const BFont& font)
{
	return (font.Flags() & B_DISABLE_ANTIALIASING) == 0;
}

// The size FreeType is set to, in 26.6, for surfaces of `scale` pixels a unit; 0 for a font too
// small to show.
int32
render_size(const BFont& font, int32 scale = 1)
{
	float size = std::min(font.Size() * scale, kMaxRenderSize);
	// Written as a negation so that NaN, for which every comparison is false, also counts as too
	// small.
	if (!(size > 0))
		return 0;
	// Size 12 gives 768, or 1536 on a surface with two pixels a unit.
	return (int32)std::lround(size * 64);
}

}	// namespace

// The caches and library handles behind the engine. Its methods take no lock themselves; the
// FontEngine methods hold it across the whole sequence of FaceFor, SetSize and Layout, because a
// face carries its current size and glyph slot with it.
struct FontEngine::Data {
	std::mutex lock;
	bool ready = false;	// FreeType set up (or tried)
	FT_Library library = nullptr;
	FcConfig* config = nullptr;	// ours, for tests; nullptr: the system's
	std::string configFile;
	std::map<std::string, FT_Face> faces;	// by family and face; nullptr when none was found
	std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs;

	void Forget();
	FT_Face FaceFor(const BFont& font);
	FT_Face Match(const char* family, uint16 face);
	bool SetSize(FT_Face face, int32 size);
	const Glyph* GlyphFor(FT_Face face, int32 size, FT_UInt index, bool aliased);
	// Walks the text: calls `glyph` for each glyph with its pen position (26.6); returns the
	// advance in 26.6.
	template<typename Visit>
	int64 Layout(FT_Face face, int32 size, bool aliased, const char* string, int32 length,
		Visit visit);
};

// Drops glyphs and faces together, since the glyph keys hold face addresses. The library stays, so
// faces can be looked up again afterwards.
void
FontEngine::Data::Forget()
{
	glyphs.clear();
	for (auto& [name, face] : faces) {
		if (face != nullptr)
			FT_Done_Face(face);
	}
	faces.clear();
}

// Asks fontconfig for the nearest font and opens it. The result may belong to another family; it
// is null when nothing usable was found. The caller owns the face, and FaceFor hands it on to the
// faces map.
FT_Face
FontEngine::Data::Match(const char* family, uint16 faceBits)
{
	FcPattern* pattern = FcPatternCreate();
	if (pattern == nullptr)
		return nullptr;
	FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)family);
	FcPatternAddInteger(pattern, FC_WEIGHT,
		(faceBits & B_BOLD_FACE) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
	FcPatternAddInteger(pattern, FC_SLANT,
		(faceBits & B_ITALIC_FACE) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
	FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
	// The configuration's rules and then the defaults have to be applied before FcFontMatch, which
	// expects a completed pattern. A null config means the current system one.
	FcConfigSubstitute(config, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);

	FT_Face face = nullptr;
	FcResult result = FcResultNoMatch;
	FcPattern* match = FcFontMatch(config, pattern, &result);
	if (match != nullptr) {
		FcChar8* file = nullptr;
		int index = 0;
		// The file name belongs to the match, so the face is opened before the match is destroyed.
		if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
			// Selects the face within a font collection; it stays 0 if the pattern has no index.
			FcPatternGetInteger(match, FC_INDEX, 0, &index);
			if (FT_New_Face(library, (const char*)file, index, &face) != 0)
				face = nullptr;
			else if (!FT_IS_SCALABLE(face)) {
				// Asking for a scalable font is only a preference in matching, so a bitmap font
				// can still come back and is refused here.
				FT_Done_Face(face);
				face = nullptr;
			}
		}
		FcPatternDestroy(match);
	}
	FcPatternDestroy(pattern);
	return face;
}

// Returns the cached face for the font's family and its bold and italic bits, looking it up on
// first use. The engine keeps ownership; the pointer holds until Forget.
FT_Face
FontEngine::Data::FaceFor(const BFont& font)
{
	if (!ready) {
		// Set before the attempt, so a failed FreeType setup is not repeated for each string.
		ready = true;
		if (FT_Init_FreeType(&library) != 0)
			library = nullptr;
	}
	if (library == nullptr)
		return nullptr;

	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	uint16 faceBits = font.Face() & (B_BOLD_FACE | B_ITALIC_FACE);
	std::string key = std::string(family) + '\n' + std::to_string(faceBits);
	auto found = faces.find(key);
	if (found != faces.end())
		return found->second;

	FT_Face face = Match(family, faceBits);
	// The fallback is stored under the family that was asked for, and so is a null result: a
	// missing family costs one search, not one per call.
	if (face == nullptr)
		face = Match("sans-serif", faceBits);
	faces[key] = face;
	return face;
}

// Sets the face's one active size, which GlyphFor, the kerning and the metrics then use. It must
// therefore come before Layout, under the same lock.
bool
FontEngine::Data::SetSize(FT_Face face, int32 size)
{
	if (face->size != nullptr && face->size->metrics.x_ppem != 0
		&& face->size->generic.data == (void*)(intptr_t)size)
		return true;
	// At 72 dots an inch a point is a pixel, so 768 gives 12 pixels to the em. A width of 0 means
	// the same as the height.
	if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0)
		return false;
	// Remembers the size so that repeated calls at one size skip the work.
	face->size->generic.data = (void*)(intptr_t)size;
	// The data field holds a number, not a pointer, so FreeType must have nothing to call on it
	// when the face is freed.
	face->size->generic.finalizer = nullptr;
	return true;
}

// Returns the glyph from the cache, rendering it first if needed. The face must already be set to
// this size. The pointer is good only until the next call, which may empty the cache.
const Glyph*
FontEngine::Data::GlyphFor(FT_Face face, int32 size, FT_UInt index, bool aliased)
{
	GlyphKey key = {face, size, index, aliased};
	auto found = glyphs.find(key);
	if (found != glyphs.end())
		return &found->second;
	if (glyphs.size() >= kMaxCachedGlyphs)
		glyphs.clear();

	FT_Int32 flags = FT_LOAD_RENDER | (aliased ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
	if (aliased)
		flags |= FT_LOAD_MONOCHROME;
	// If loading fails, this empty glyph is cached all the same: it draws nothing, advances by
	// nothing and is not tried again.
	Glyph glyph = {0, 0, 0, 0, 0, {}};
	if (FT_Load_Glyph(face, index, flags) == 0) {
		FT_GlyphSlot slot = face->glyph;
		FT_Bitmap& bitmap = slot->bitmap;
		glyph.left = slot->bitmap_left;
		glyph.top = slot->bitmap_top;
		glyph.width = (int32)bitmap.width;
		glyph.rows = (int32)bitmap.rows;
		glyph.advance = (int32)slot->advance.x;
		glyph.coverage.assign((size_t)glyph.width * glyph.rows, 0);
		for (int32 y = 0; y < glyph.rows; y++) {
			// Steps by pitch and not by width, because FreeType may pad the rows.
			const uint8* row = bitmap.buffer + (ptrdiff_t)y * bitmap.pitch;
			for (int32 x = 0; x < glyph.width; x++) {
				uint8 value;
				// One-bit rows hold eight pixels a byte, leftmost in the highest bit: x = 10 is
				// bit 5 of byte 1. Gray bitmaps with fewer levels are stretched to 0 to 255.
				if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
					value = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
				else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
					value = bitmap.num_grays == 256 ? row[x]
						: (uint8)(row[x] * 255 / std::max(1, bitmap.num_grays - 1));
				else
					value = 0;
				// Keeps aliased glyphs at 0 or 255 whatever kind of bitmap was delivered.
				if (aliased)
					value = value >= 128 ? 255 : 0;
				glyph.coverage[(size_t)y * glyph.width + x] = value;
			}
		}
	}
	return &glyphs.emplace(key, std::move(glyph)).first->second;
}

// Measuring and drawing share this walk, so they agree on kerning and advances. It ends at length
// or at a NUL, whichever comes first. The visitor gets the pen before the glyph's own advance is
// added.
template<typename Visit>
int64
FontEngine::Data::Layout(FT_Face face, int32 size, bool aliased, const char* string, int32 length,
	Visit visit)
{
	int64 pen = 0;
	FT_UInt previous = 0;
	bool kerning = FT_HAS_KERNING(face);
	int32 i = 0;
	while (i < length && string[i] != '\0') {
		uint32 code = next_code_point(string, length, &i);
		FT_UInt index = FT_Get_Char_Index(face, code);
		// Index 0 is the face's missing glyph, which takes no part in kerning; it also marks the
		// start of the text.
		if (kerning && previous != 0 && index != 0) {
			FT_Vector delta;
			if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
				pen += delta.x;
		}
		const Glyph* glyph = GlyphFor(face, size, index, aliased);
		// The glyph is used up here and in the next line, before another GlyphFor can invalidate
		// it.
		visit(*glyph, pen);
		pen += glyph->advance;
		previous = index;
	}
	return pen;
}

FontEngine::FontEngine()
	:
	fData(new Data)
{
}

FontEngine::~FontEngine()
{
	// Faces go before the library, because FT_Done_FreeType frees the faces it still has and would
	// leave these pointers dangling.
	fData->Forget();
	if (fData->library != nullptr)
		FT_Done_FreeType(fData->library);
	if (fData->config != nullptr)
		FcConfigDestroy(fData->config);
	delete fData;
}

FontEngine&
FontEngine::Default()
{
	// Never destroyed: window threads may still measure text while the process ends.
	static FontEngine* engine = new FontEngine;
	return *engine;
}

void
FontEngine::SetConfigFileForTesting(const char* path)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	// Cached faces came from the previous configuration and would otherwise keep answering for it.
	fData->Forget();
	if (fData->config != nullptr) {
		FcConfigDestroy(fData->config);
		fData->config = nullptr;
	}
	// A null path returns to the system's configuration, as config is null by now.
	if (path == nullptr)
		return;
	fData->config = FcConfigCreate();
	if (fData->config != nullptr) {
		// The result is not checked: a file that cannot be read leaves a configuration without its
		// fonts. FcFalse keeps fontconfig from complaining about it.
		FcConfigParseAndLoad(fData->config, (const FcChar8*)path, FcFalse);
		FcConfigBuildFonts(fData->config);
	}
	// A configuration that cannot be made leaves the engine with no faces rather than the
	// system's.
	if (fData->config == nullptr)
		fData->config = FcConfigCreate();
}

// Also true when only the sans-serif fallback was found, so it does not prove that the family
// itself is installed.
bool
FontEngine::HasFace(const BFont& font)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	return fData->FaceFor(font) != nullptr;
}

bool
FontEngine::HasKerning(const BFont& font)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	FT_Face face = fData->FaceFor(font);
	return face != nullptr && FT_HAS_KERNING(face);
}

bool
FontEngine::HasGlyph(const BFont& font, uint32 character)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	FT_Face face = fData->FaceFor(font);
	return face != nullptr && FT_Get_Char_Index(face, character) != 0;
}

// Returns the smallest rectangle around the glyph bitmaps, at one pixel a unit. It stays the
// default BRect when there is no ink, as for spaces alone.
BRect
FontEngine::InkBounds(const BFont& font, const char* string, int32 length, BPoint origin)
{
	BRect ink;
	if (string == nullptr || length <= 0 || !std::isfinite(origin.x) || !std::isfinite(origin.y))
		return ink;
	std::lock_guard<std::mutex> locker(fData->lock);
	FT_Face face = fData->FaceFor(font);
	int32 size = render_size(font);
	if (face == nullptr || size == 0 || !fData->SetSize(face, size))
		return ink;
	const int64 baseX = pixel_coordinate(origin.x);
	const int64 baseY = pixel_coordinate(origin.y);
	fData->Layout(face, size, !antialiased(font), string, length,
		[&](const Glyph& glyph, int64 pen) {
			if (glyph.width == 0 || glyph.rows == 0)
				return;
			// Adding 32 rounds the 26.6 pen to the nearest pixel: 100, or 1.56 pixels, becomes 2,
			// while 95 becomes 1.
			float left = (float)(baseX + (pen + 32) / 64 + glyph.left);
			float top = (float)(baseY - glyph.top);
			// BRect edges are inclusive, hence the -1: a glyph 5 wide at 10 ends at 14.
			BRect box(left, top, left + glyph.width - 1, top + glyph.rows - 1);
			// The first box replaces the initial rectangle, which is not valid and would distort a
			// union.
			ink = ink.IsValid() ? ink | box : box;
		});
	return ink;
}

float
FontEngine::StringWidth(const BFont& font, const char* string, int32 length)
{
	if (string == nullptr || length <= 0)
		return 0;
	std::lock_guard<std::mutex> locker(fData->lock);
	FT_Face face = fData->FaceFor(font);
	int32 size = render_size(font);
	if (face == nullptr || size == 0 || !fData->SetSize(face, size))
		return 0;
	int64 width = fData->Layout(face, size, !antialiased(font), string, length,
		[](const Glyph&, int64) {});
	// Text above the render limit is measured at the limit and scaled up: size 2000 is measured at
	// 1000 and doubled.
	float scale = font.Size() > kMaxRenderSize ? font.Size() / kMaxRenderSize : 1;
	return std::max<float>(0, width / 64.0f * scale);
}

void
FontEngine::GetHeight(const BFont& font, font_height* height)
{
	if (height == nullptr)
		return;
	*height = font_height{0, 0, 0};
	std::lock_guard<std::mutex> locker(fData->lock);
	FT_Face face = fData->FaceFor(font);
	int32 size = render_size(font);
	if (face == nullptr || size == 0 || !fData->SetSize(face, size))
		return;
	const FT_Size_Metrics& metrics = face->size->metrics;
	float scale = font.Size() > kMaxRenderSize ? font.Size() / kMaxRenderSize : 1;
	height->ascent = metrics.ascender / 64.0f * scale;
	// FreeType counts the descender as negative below the baseline, while font_height wants a
	// positive distance.
	height->descent = -metrics.descender / 64.0f * scale;
	// Leading is what the line height leaves beyond ascent and descent: with 960, 704 and -192 in
	// 26.6 that is 64, or one unit.
	height->leading = std::max<float>(0,
		(metrics.height - metrics.ascender + metrics.descender) / 64.0f * scale);
}

// Draws the string clipped and returns its advance in units. With no visible pixels it still walks
// the text, so the returned advance does not depend on the clip.
float
FontEngine::DrawString(const Surface& s, const ClipRect& clip, const BFont& font,
	const char* string, int32 length, BPoint origin, rgb_color color, drawing_mode mode)
{
	if (string == nullptr || length <= 0 || !std::isfinite(origin.x) || !std::isfinite(origin.y))
		return 0;
	ClipRect c = clip;
	const int32 n = std::max<int32>(s.scale, 1);
	bool visible = s.pixels != nullptr && s.width > 0 && s.height > 0 && s.stride >= s.width;
	if (visible) {
		// The clip in pixels.
		c.left = std::max<int32>(c.left, 0) * n;
		c.top = std::max<int32>(c.top, 0) * n;
		// The clip is inclusive, so the right edge becomes the last pixel of its unit: unit 9 at
		// two pixels a unit ends at (9 + 1) * 2 - 1 = 19.
		c.right = (std::min<int32>(c.right, s.UnitWidth() - 1) + 1) * n - 1;
		c.bottom = (std::min<int32>(c.bottom, s.UnitHeight() - 1) + 1) * n - 1;
		visible = c.left <= c.right && c.top <= c.bottom;
	}

	std::lock_guard<std::mutex> locker(fData->lock);
	FT_Face face = fData->FaceFor(font);
	int32 size = render_size(font, n);
	if (face == nullptr || size == 0 || !fData->SetSize(face, size))
		return 0;
	bool aliased = !antialiased(font);
	// The origin is turned into a whole unit first and then scaled, so text starts on a unit
	// boundary at any scale.
	int64 baseX = (int64)pixel_coordinate(origin.x) * n;
	int64 baseY = (int64)pixel_coordinate(origin.y) * n;

	int64 advance = fData->Layout(face, size, aliased, string, length,
		[&](const Glyph& glyph, int64 pen) {
			if (!visible || glyph.width == 0)
				return;
			// The pen needs no factor n, since the glyphs were already laid out at the scaled
			// size.
			int64 left = baseX + (pen + 32) / 64 + glyph.left;
			int64 top = baseY - glyph.top;
			// Cuts the glyph's box to the clip. A glyph wholly outside gets a start beyond its
			// end, so the loops do not run.
			int64 x0 = std::max<int64>(left, c.left);
			int64 x1 = std::min<int64>(left + glyph.width - 1, c.right);
			int64 y0 = std::max<int64>(top, c.top);
			int64 y1 = std::min<int64>(top + glyph.rows - 1, c.bottom);
			for (int64 y = y0; y <= y1; y++) {
				// Coverage is indexed from the glyph's own corner, so a glyph cut at the top or
				// left starts part way into its bitmap.
				const uint8* cover = glyph.coverage.data() + (size_t)(y - top) * glyph.width;
				uint32* row = s.pixels + (size_t)y * (size_t)s.stride;
				for (int64 x = x0; x <= x1; x++) {
					uint32 amount = cover[x - left];
					if (amount == 0)
						continue;
					uint32 there = row[x];
					uint32 full = apply_mode(there, color, mode);
					if (amount == 255) {
						row[x] = full;
						continue;
					}
					// Partial coverage mixes what the mode gives with what is there.
					uint32 mixed = 0xff000000u;
					for (int shift = 0; shift <= 16; shift += 8) {
						int32 from = (there >> shift) & 0xff;
						int32 to = (full >> shift) & 0xff;
						// Signed arithmetic lets a channel go down as well as up: from 200 to 0 at
						// coverage 128 gives 200 - 100 = 100.
						mixed |= (uint32)(from + (to - from) * (int32)amount / 255) << shift;
					}
					row[x] = mixed;
				}
			}
		});
	// The limit applies to pixels, so size 600 at two pixels a unit is laid out at 1000 and
	// corrected by 1.2. Dividing by n then turns pixels into units.
	float scale = font.Size() * n > kMaxRenderSize ? font.Size() * n / kMaxRenderSize : 1;
	return std::max<float>(0, advance / 64.0f * scale / n);
}

}	// namespace BPrivate
