// The game in the player's language: labels from the catalogue the environment chooses, English
// where none has them, and English pixel for pixel what it was before there were catalogues.
#include "AppTestSupport.h"
#include "TTextView.h"

#include <Catalog.h>
#include <InterfaceDefs.h>
#include <ScopedLanguage.h>
#include <TextProbe.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct LanguageCase {
	const char* name;
	const char* language;
	const char* locale;
	bool emptyCatalogueFolder;	// a folder with no catalogue in it
	const char* play;	// the menu bar's titles expected
	const char* options;
	const char* pause;
	const char* newGameShortcut;	// as the open Play menu shows it
};

void
PrintTo(const LanguageCase& c, std::ostream* out)
{
	*out << c.name;
}

const LanguageCase kLanguageCases[] = {
	// German desktops name the Control key Strg; the others keep Ctrl.
	{"German", "de", "de_DE.UTF-8", false, "Spiel", "Einstellungen", "Pause", "Strg+N"},
	{"Russian", "ru", "ru_RU.UTF-8", false, "Игра", "Параметры", "Пауза", "Ctrl+N"},
	{"BrazilianPortuguese", "pt_BR", "pt_BR.UTF-8", false, "Jogo", "Opções", "Pausar", "Ctrl+N"},
	{"FirstKnownOfAList", "eo:pl:de", "de_DE.UTF-8", false, "Gra", "Opcje", "Wstrzymaj", "Ctrl+N"},
	{"LocaleAlone", "", "fr_FR.UTF-8", false, "Partie", "Options", "Pause", "Ctrl+N"},
	{"UnknownLanguage", "eo", "en_US.UTF-8", false, "Play", "Options", "Pause", "Ctrl+N"},
	{"AmericanEnglish", "", "en_US.UTF-8", false, "Play", "Options", "Pause", "Ctrl+N"},
	{"CLocaleIgnoresLanguage", "de", "C", false, "Play", "Options", "Pause", "Ctrl+N"},
	{"MissingCatalogue", "de", "de_DE.UTF-8", true, "Play", "Options", "Pause", "Ctrl+N"},
};


class TranslationTest : public AppFixture, public testing::WithParamInterface<LanguageCase> {
protected:
	void SetUp() override
	{
		const LanguageCase& c = GetParam();
		if (c.emptyCatalogueFolder) {
			fEmptyFolder = fSettings.Path() + "/no-catalogues";
			std::filesystem::create_directories(fEmptyFolder);
		}
		fLanguage = std::make_unique<ScopedLanguage>(c.language, c.locale,
			c.emptyCatalogueFolder ? fEmptyFolder.c_str() : nullptr);
		if (!fLanguage->LocaleAvailable())
			GTEST_SKIP() << c.locale << " is not installed (localedef -i ... -f UTF-8)";
		AppFixture::SetUp();
	}

	void TearDown() override
	{
		AppFixture::TearDown();
		fLanguage.reset();
	}

	std::vector<uint32> MainFrame()
	{
		EXPECT_TRUE(Idle());
		std::vector<uint32> pixels;
		int32 width = 0;
		int32 height = 0;
		EXPECT_TRUE(Display()->CopyFrame(Main(), &pixels, &width, &height));
		return pixels;
	}

	std::unique_ptr<ScopedLanguage> fLanguage;
	std::string fEmptyFolder;
};

}	// namespace


TEST_P(TranslationTest, MenusComeFromTheChosenCatalogue)
{
	const LanguageCase& c = GetParam();
	WithMain([&]() {
		BMenuBar* bar = Main()->MenuBar();
		EXPECT_STREQ(c.play, bar->ItemAt(0)->Label());
		EXPECT_STREQ(c.options, bar->ItemAt(1)->Label());
		BMenu* play = bar->ItemAt(0)->Submenu();
		ASSERT_NE(nullptr, play);
		EXPECT_STREQ(c.pause, play->ItemAt(1)->Label());
		// The shortcuts stay the same in every language.
		uint32 modifiers = 0;
		EXPECT_EQ('N', play->ItemAt(0)->Shortcut(&modifiers));
		EXPECT_EQ('Q', play->ItemAt(play->CountItems() - 1)->Shortcut(&modifiers));
	});
}

namespace {

std::mutex sDrawnLock;
std::vector<std::string> sDrawn;

void
NoteDrawn(const BPrivate::DrawnText& text)
{
	std::lock_guard<std::mutex> locker(sDrawnLock);
	sDrawn.push_back(text.text);
}

}	// namespace

// The open menu shows the shortcut with the Control key's name from the platform's own context.
TEST_P(TranslationTest, ShortcutsNameTheControlKeyAsTheDesktopDoes)
{
	const LanguageCase& c = GetParam();
	BPoint where = WithMain([&]() {
		BRect frame = Main()->MenuBar()->ItemAt(0)->Frame();
		return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	});
	ASSERT_TRUE(Idle());
	BPrivate::set_text_probe(NoteDrawn);
	Display()->Click(Main(), where);
	ASSERT_TRUE(Idle());
	BPrivate::set_text_probe(nullptr);
	std::vector<std::string> drawn;
	{
		std::lock_guard<std::mutex> locker(sDrawnLock);
		drawn.swap(sDrawn);
	}
	EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), c.newGameShortcut))
		<< "the Play menu does not show " << c.newGameShortcut;
	const char escape[] = {B_ESCAPE, 0};
	Display()->TypeKey(Main(), escape);
	ASSERT_TRUE(Idle());
}

// Without a catalogue for it the game shows exactly what it showed before it had any.
TEST_P(TranslationTest, EnglishIsUnchangedPixelForPixel)
{
	const LanguageCase& c = GetParam();
	std::vector<uint32> chosen = MainFrame();
	AppFixture::TearDown();
	fLanguage.reset();
	BCatalog::SetUp(nullptr);
	AppFixture::SetUp();
	std::vector<uint32> untranslated = MainFrame();
	ASSERT_FALSE(untranslated.empty());
	if (strcmp(c.play, "Play") == 0)
		EXPECT_TRUE(chosen == untranslated);
	else
		EXPECT_FALSE(chosen == untranslated);
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationTest, testing::ValuesIn(kLanguageCases),
	[](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });


TEST(Translation, TextsKeepTheirOwnContext)
{
	ScopedLanguage german("de", "de_DE.UTF-8");
	if (!german.LocaleAvailable())
		GTEST_SKIP() << "de_DE.UTF-8 is not installed";
	EXPECT_STREQ("Beenden", B_TRANSLATE_CONTEXT("Quit", "TWindow"));
	EXPECT_STREQ("Tasten festlegen...", B_TRANSLATE_CONTEXT("Configure Keys...", "TWindow"));
	// The same text in a context the catalogue does not have stays as it is.
	EXPECT_STREQ("Quit", B_TRANSLATE_CONTEXT("Quit", "HighScoreWindow"));
	EXPECT_STREQ("Not in any catalogue", B_TRANSLATE_CONTEXT("Not in any catalogue", "TWindow"));
}

TEST(Translation, KeyNamesFromTheStaticTableAreTranslatedWhereShown)
{
	ScopedLanguage russian("ru", "ru_RU.UTF-8");
	if (!russian.LocaleAvailable())
		GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
	struct {
		char key;
		const char* label;
	} const cases[] = {
		{B_SPACE, "<ПРОБЕЛ>"},
		{B_LEFT_ARROW, "<ВЛЕВО>"},
		{B_HOME, "<HOME>"},	// as the key caps say it
		{'j', "J"},
	};
	for (const auto& c : cases) {
		char label[32];
		TTextView::LabelFor(c.key, label, sizeof(label));
		EXPECT_STREQ(c.label, label) << (int)c.key;
	}
}
