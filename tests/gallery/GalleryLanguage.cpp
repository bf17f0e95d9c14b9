// The gallery shows the game in the language the environment chooses, as the game itself does:
// `LANGUAGE=de LC_ALL=de_DE.UTF-8 pelmora_gallery` draws it in German, and under LANG=C in English.
#include <Catalog.h>

#include <gtest/gtest.h>

namespace {

class GalleryLanguage : public testing::Environment {
public:
	void SetUp() override { BCatalog::SetUp("pelmora", PELMORA_LOCALE_DIR); }
	void TearDown() override { BCatalog::SetUp(nullptr); }
};

const testing::Environment* const sLanguage
	= testing::AddGlobalTestEnvironment(new GalleryLanguage);

}	// namespace
