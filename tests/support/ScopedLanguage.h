// Runs a test in another language: LANGUAGE and the locale set, the game's catalogues bound, and
// all of it put back when the scope ends. Make it before the application's threads start and let
// it go after they have ended.
#ifndef _SCOPED_LANGUAGE_H
#define _SCOPED_LANGUAGE_H

#include <optional>
#include <string>
#include <vector>

class ScopedLanguage {
public:
	// `language` as LANGUAGE takes it ("de", "pt_BR", "eo:de"); `locale` a locale for LC_ALL
	// ("de_DE.UTF-8", "C"); `directory` where the catalogues are (nullptr: the build tree's).
	ScopedLanguage(const char* language, const char* locale, const char* directory = nullptr);
	~ScopedLanguage();

	// Whether the system has the locale: without it gettext ignores LANGUAGE.
	bool LocaleAvailable() const { return fAvailable; }

private:
	ScopedLanguage(const ScopedLanguage&) = delete;
	ScopedLanguage& operator=(const ScopedLanguage&) = delete;

	std::optional<std::string> fLanguage;
	std::optional<std::string> fAll;
	bool fAvailable;
};

// A language the game has a catalogue for, and a locale of the system for it.
struct CatalogueLanguage {
	std::string language;	// as po/LINGUAS names it
	std::string locale;
};

// Every language of po/LINGUAS.
std::vector<CatalogueLanguage> catalogue_languages();

// Whether the system has `locale`.
bool locale_available(const char* locale);

#endif
