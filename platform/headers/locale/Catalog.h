// The application's catalogue of translated text, and the macros that mark text for it.
//
// Each source file that shows text names its translation context after its includes:
//
//     #undef B_TRANSLATION_CONTEXT
//     #define B_TRANSLATION_CONTEXT "TWindow"
//
// B_TRANSLATE("Quit") is the text in the player's language; B_TRANSLATE_MARK marks text in a static
// table for the catalogue without looking it up, and B_TRANSLATE_NOCOLLECT looks up such text where
// it is shown. Without a catalogue, or where it lacks a text, the text itself is shown.
#ifndef _CATALOG_H
#define _CATALOG_H

#include <SupportDefs.h>

class BCatalog {
public:
	// Binds the catalogues of `domain` (nullptr: none, every text as written) found in `directory`
	// (nullptr: locale/ beside the executable, else the install's share/locale), in the language
	// the environment chooses (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). Call it before the
	// application's threads start; again after the environment changed.
	static status_t SetUp(const char* domain, const char* directory = nullptr);

	// `string` in the chosen language, as translated under `context`; `string` when untranslated.
	// The result lives as long as the process.
	static const char* GetString(const char* string, const char* context);
};

#define B_TRANSLATE(string) BCatalog::GetString((string), B_TRANSLATION_CONTEXT)
#define B_TRANSLATE_CONTEXT(string, context) BCatalog::GetString((string), (context))
#define B_TRANSLATE_MARK(string) (string)
#define B_TRANSLATE_NOCOLLECT(string) BCatalog::GetString((string), B_TRANSLATION_CONTEXT)

#endif
