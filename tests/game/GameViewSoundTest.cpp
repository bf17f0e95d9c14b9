// Which cues the well view starts, and when: the headless audio backend records every sound a
// player starts, by the leaf name of its file.
#include "GameTestSupport.h"

#include <HeadlessAudio.h>
#include <SoundPlayer.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kCues[] = {"drop.aiff", "fullrow.aiff", "level.aiff", "woohoo.aiff"};

// The well view looks for its cues in sounds/ beside the program: put them there. Test programs
// may run side by side, so each file is copied under a name of its own and renamed into place.
std::filesystem::path
InstallCues()
{
	char exe[PATH_MAX] = {};
	ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
	EXPECT_GT(length, 0);
	std::filesystem::path folder = std::filesystem::path(exe).parent_path() / "sounds";
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	for (const char* name : kCues) {
		std::filesystem::path source = std::filesystem::path(PELMORA_SOURCE_DIR) / "sounds" / name;
		std::filesystem::path temporary = folder
			/ (std::string(".") + name + "." + std::to_string(getpid()));
		std::filesystem::copy_file(source, temporary,
			std::filesystem::copy_options::overwrite_existing, error);
		EXPECT_FALSE(error) << error.message();
		std::filesystem::rename(temporary, folder / name, error);
		EXPECT_FALSE(error) << error.message();
	}
	return folder;
}

using Cues = std::vector<std::string>;

class GameViewSoundTest : public GameFixture {
protected:
	void SetUp() override
	{
		fCueFolder = InstallCues();
		GameFixture::SetUp();
		BPrivate::headless_clear_started_sounds();
	}

	// The cues started since the last call.
	Cues Started()
	{
		EXPECT_TRUE(Idle());
		Cues started = BPrivate::headless_started_sounds();
		BPrivate::headless_clear_started_sounds();
		return started;
	}

	// Ends the game: the falling piece, still above the well, cannot take its first step.
	void BlockAndEnd()
	{
		Locked([&] {
			for (int32 x = 3; x <= 8; x++)
				Game()->SetCell(x, 0, kDebris);
		});
		Tick();
		ASSERT_TRUE(wait_until(Display(), [&] { return fWindow->GameOverNotices() == 1; }));
		Locked([&] { ASSERT_FALSE(Game()->GameInProgress()); });
	}

	void SwitchSounds(bool on)
	{
		fPrefs->SetBool(kPrefSoundsOn, on);
		Locked([&] { Game()->PrefsChanged(); });
	}

	std::filesystem::path fCueFolder;
};

}	// namespace


TEST_F(GameViewSoundTest, ThePlayerTakesTheDropCuesFormat)
{
	BSoundPlayer* player = Locked([&] { return Game()->SoundPlayer(); });
	ASSERT_NE(player, nullptr);
	EXPECT_EQ(player->InitCheck(), B_OK);
	EXPECT_EQ(player->Format().frame_rate, 44100.0f);
	EXPECT_EQ(player->Format().channel_count, 1u);
	EXPECT_EQ(player->Format().format, uint32(media_raw_audio_format::B_AUDIO_SHORT));
	EXPECT_EQ(player->Volume(), 1.0f);
}


TEST_F(GameViewSoundTest, WithSoundsOffAClearingLevelRaisingLandingStartsNothing)
{
	SetStart(1, 0, false);
	StartGame();
	ClearRowsWithBar(4);
	ClearRowsWithBar(4);
	ClearRowsWithBar(4);
	Locked([&] {
		ASSERT_EQ(Game()->Lines(), 12);
		ASSERT_EQ(Game()->Level(), 2);
	});
	EXPECT_EQ(Started(), Cues{});
}


TEST_F(GameViewSoundTest, ALandingThatClearsNothingStartsOnlyTheDrop)
{
	SetStart(1, 0, true);
	StartGame();
	EXPECT_EQ(Started(), Cues{});
	ClearRowsWithBar(0);
	EXPECT_EQ(Started(), Cues{"drop.aiff"});

	// By gravity, too: nothing until the tick on which the next piece comes to rest.
	Cues started;
	int ticks = 0;
	while (started.empty() && ticks++ < 30) {
		Tick();
		started = Started();
	}
	EXPECT_EQ(started, Cues{"drop.aiff"});
	EXPECT_GT(ticks, 10);
	Locked([&] { EXPECT_TRUE(Game()->GameInProgress()); });
}


TEST_F(GameViewSoundTest, ClearingRowsAndRaisingTheLevelStartDropFullRowLevelInOrder)
{
	SetStart(1, 0, true);
	StartGame();
	ClearRowsWithBar(4);
	EXPECT_EQ(Started(), (Cues{"drop.aiff", "fullrow.aiff"}));
	ClearRowsWithBar(4);
	EXPECT_EQ(Started(), (Cues{"drop.aiff", "fullrow.aiff"}));
	ClearRowsWithBar(4);
	Locked([&] { ASSERT_EQ(Game()->Level(), 2); });
	EXPECT_EQ(Started(), (Cues{"drop.aiff", "fullrow.aiff", "level.aiff"}));
}


TEST_F(GameViewSoundTest, AGameThatEndsWithoutAPlaceStartsNoCueAtItsEnd)
{
	SetStart(1, 0, true);
	StartGame();
	// Score 0 does not beat a fresh table; the landing that ends the game plays no drop.
	BlockAndEnd();
	EXPECT_EQ(Started(), Cues{});
}


TEST_F(GameViewSoundTest, AGameThatEntersTheTableStartsWoohoo)
{
	SetStart(1, 0, true);
	StartGame();
	ClearRowsWithBar(0);
	EXPECT_EQ(Started(), Cues{"drop.aiff"});
	BlockAndEnd();
	EXPECT_EQ(Started(), Cues{"woohoo.aiff"});
}


TEST_F(GameViewSoundTest, AGameThatEntersTheTableWithSoundsOffStartsNothing)
{
	SetStart(1, 0, false);
	StartGame();
	ClearRowsWithBar(0);
	BlockAndEnd();
	EXPECT_EQ(Started(), Cues{});
}


TEST_F(GameViewSoundTest, SwitchingSoundsMidGameTakesEffectAtTheNextLanding)
{
	SetStart(1, 0, false);
	StartGame();
	ClearRowsWithBar(0);
	EXPECT_EQ(Started(), Cues{});

	SwitchSounds(true);
	EXPECT_EQ(Started(), Cues{});
	ClearRowsWithBar(1);
	EXPECT_EQ(Started(), (Cues{"drop.aiff", "fullrow.aiff"}));

	SwitchSounds(false);
	ClearRowsWithBar(1);
	EXPECT_EQ(Started(), Cues{});
}


TEST_F(GameViewSoundTest, AMissingFileIsSilent)
{
	SetStart(1, 0, true);
	StartGame();
	entry_ref missing;
	ASSERT_EQ(get_ref_for_path((fCueFolder / "missing.aiff").c_str(), &missing), B_OK);
	Locked([&] { Game()->PlaySound(&missing); });
	EXPECT_EQ(Started(), Cues{});

	// Play goes on, and the other cues still sound.
	ClearRowsWithBar(0);
	EXPECT_EQ(Started(), Cues{"drop.aiff"});
}
