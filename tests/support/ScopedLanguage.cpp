/*
 * Overrides LANGUAGE and LC_ALL and points BCatalog at a catalogue folder, keeping the old values
 * so that the destructor can undo it. A separate reader turns po/LINGUAS into pairs of language
 * and locale that fit the constructor.
 */
#include "ScopedLanguage.h"

#include <Catalog.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <locale.h>

namespace {

// Copies the value, since a later setenv may invalidate getenv's pointer; nullopt keeps an unset
// variable apart from an empty one.
std::optional<std::string>
Environment(const char* name)
{
	const char* value = getenv(name);
	return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}


void
Restore(const char* name, const std::optional<std::string>& value)
{
	if (value)
		setenv(name, value->c_str(), 1);
	else
		unsetenv(name);
}

}	// namespace


bool
locale_available(const char* locale)
{
	// Builds a locale object just to see whether that works; the process's current locale stays as
	// it is.
	locale_t handle = newlocale(LC_MESSAGES_MASK, locale, (locale_t)0);
	if (handle == (locale_t)0)
		return false;
	freelocale(handle);
	return true;
}


ScopedLanguage::ScopedLanguage(const char* language, const char* locale, const char* directory)
	:
	fLanguage(Environment("LANGUAGE")),
	fAll(Environment("LC_ALL")),
	fAvailable(locale_available(locale))
{
	setenv("LANGUAGE", language, 1);
	setenv("LC_ALL", locale, 1);
	BCatalog::SetUp("pelmora", directory != nullptr ? directory : PELMORA_LOCALE_DIR);
}


ScopedLanguage::~ScopedLanguage()
{
	Restore("LANGUAGE", fLanguage);
	Restore("LC_ALL", fAll);
	BCatalog::SetUp(nullptr);
}


std::vector<CatalogueLanguage>
catalogue_languages()
{
	// The locale each language is tried in: the one of the country whose language it is.
	const char* const countries[][2] = {
		{"de", "DE"}, {"fr", "FR"}, {"es", "ES"}, {"it", "IT"}, {"pl", "PL"}, {"ru", "RU"},
	};
	std::vector<CatalogueLanguage> languages;
	std::ifstream linguas(PELMORA_SOURCE_DIR "/po/LINGUAS");
	std::string language;
	while (std::getline(linguas, language)) {
		if (language.empty() || language[0] == '#')
			continue;
		// "de" becomes "de_DE.UTF-8"; "pt_BR" names its country already and becomes "pt_BR.UTF-8".
		std::string locale = language;
		if (language.find('_') == std::string::npos) {
			for (const auto& pair : countries) {
				if (language == pair[0])
					locale = language + "_" + pair[1];
			}
		}
		languages.push_back({language, locale + ".UTF-8"});
	}
	return languages;
}
