// Fonts: DejaVu Sans and DejaVu Sans Bold through FreeType, sizes in pixels.
#ifndef _FONT_H
#define _FONT_H

#include <SupportDefs.h>

#include <string>	// kept for the headers that include this one

#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

enum {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_ALL = 0x000000FF
};

enum {
	B_DISABLE_ANTIALIASING = 0x00000001,
	B_FORCE_ANTIALIASING = 0x00000002
};

enum {
	B_REGULAR_FACE = 0x0040,
	B_BOLD_FACE = 0x0020,
	B_ITALIC_FACE = 0x0001
};

struct font_height {
	float ascent;
	float descent;
	float leading;
};

// A font is a description only (family, style, size, face, flags); the faces behind it are found
// and rendered by the platform's font engine on first use. Sizes are in pixels per em.
class BFont {
public:
	BFont();	// a copy of be_plain_font
	BFont(const BFont& font);
	explicit BFont(const BFont* font);	// nullptr: as BFont()
	BFont& operator=(const BFont& font);
	bool operator==(const BFont& font) const;
	bool operator!=(const BFont& font) const;

	// A null family or style keeps the current one. Names longer than the buffers are cut.
	// The face follows the style ("Bold", "Oblique", ...).
	status_t SetFamilyAndStyle(const font_family family, const font_style style);
	void GetFamilyAndStyle(font_family* family, font_style* style) const;
	void SetSize(float size);	// kept within 0 to 10000
	float Size() const;
	// The style follows the face: B_REGULAR_FACE, B_BOLD_FACE, B_ITALIC_FACE or bold and italic.
	void SetFace(uint16 face);
	uint16 Face() const;
	void SetFlags(uint32 flags);
	uint32 Flags() const;

	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void GetHeight(font_height* height) const;

	// Copies the properties named in `mask` from `font`.
	void SetTo(const BFont& font, uint32 mask);

	// For the global fonts, which exist from static initialisation on.
	constexpr BFont(const char* family, const char* style, float size, uint16 face)
		: fFamily(), fStyle(), fSize(size), fFace(face), fFlags(0)
	{
		_CopyName(fFamily, family, B_FONT_FAMILY_LENGTH);
		_CopyName(fStyle, style, B_FONT_STYLE_LENGTH);
	}

private:
	static constexpr void _CopyName(char* to, const char* from, int32 limit)
	{
		int32 i = 0;
		for (; from != nullptr && from[i] != '\0' && i < limit; i++)
			to[i] = from[i];
		for (; i <= limit; i++)
			to[i] = '\0';
	}

	font_family fFamily;
	font_style fStyle;
	float fSize;
	uint16 fFace;
	uint32 fFlags;
};

extern const BFont* be_plain_font;	// DejaVu Sans, 12
extern const BFont* be_bold_font;	// DejaVu Sans Bold, 12
extern const BFont* be_fixed_font;	// DejaVu Sans Mono, 12

#endif
