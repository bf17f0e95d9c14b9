// Where a save lands and what it leaves: a linked settings file stays linked, the file keeps its
// permissions and owner, and temporaries that killed saves left behind go at the next save.
#include <TPreferences.h>
#include <TestHelpers.h>

#include <File.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test works in two sibling folders, the private config folder and dotfiles, where a linked
// settings file really lives. Being siblings, they let a link inside config reach the other as
// "../dotfiles".
class SettingsFileTest : public testing::Test {
protected:
	void SetUp() override
	{
		fRoot = fScratch.Root();
		fConfig = fScratch.Path();
		fDotfiles = fRoot + "/dotfiles";
		ASSERT_EQ(mkdir(fConfig.c_str(), 0700), 0);
		ASSERT_EQ(mkdir(fDotfiles.c_str(), 0755), 0);
		fFile = fScratch.File();
	}

	// Saves a store whose start level is `level`.
	static void Save(int32 level)
	{
		// No explicit save is needed: the store saves when it goes out of scope at the end of this
		// function. A file that does not load, such as a dangling link, gets the defaults first,
		// so what is written is a whole set of settings.
		TPreferences prefs("Pelmora_data");
		if (prefs.InitCheck() != B_OK)
			prefs.ApplyDefaults();
		prefs.SetInt32(kPrefStartLevel, level);
	}

	// The start level the file holds, read without a store; -1 when it does not load.
	static int32 LevelIn(const std::string& file)
	{
		BMessage loaded;
		BFile in(file.c_str(), B_READ_ONLY);
		int32 level = -1;
		if (in.InitCheck() != B_OK || loaded.Unflatten(&in) != B_OK)
			return -1;
		loaded.FindInt32(kPrefStartLevel, &level);
		return level;
	}

	static std::set<std::string> Entries(const std::string& folder)
	{
		std::set<std::string> names;
		DIR* dir = opendir(folder.c_str());
		if (dir == nullptr)
			return names;
		while (struct dirent* entry = readdir(dir)) {
			std::string name = entry->d_name;
			if (name != "." && name != "..")
				names.insert(name);
		}
		closedir(dir);
		return names;
	}

	static std::string LinkText(const std::string& link)
	{
		char text[4096];
		// readlink does not end its text with a zero, so the string is built from the returned
		// length. Something that is not a link gives an empty string.
		ssize_t length = readlink(link.c_str(), text, sizeof(text) - 1);
		return length < 0 ? std::string() : std::string(text, length);
	}

	static void Touch(const std::string& file)
	{
		// The descriptor is closed again at the end, so the file is left unlocked, as one from a
		// killed save would be.
		int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		ASSERT_GE(fd, 0) << file;
		ASSERT_EQ(write(fd, "stale", 5), 5);
		close(fd);
	}

	ScratchSettings fScratch{"config"};
	std::string fRoot;
	std::string fConfig;
	std::string fDotfiles;
	std::string fFile;
};

}	// namespace

TEST_F(SettingsFileTest, ASaveGoesThroughLinksAndKeepsThem)
{
	// A relative link is resolved from the folder that holds it: "../dotfiles/pelmora" starts at
	// config, while "pelmora" in middle starts at dotfiles.
	struct Case {
		const char* what;
		std::string link;	// what Pelmora_data points to
		std::string middle;	// a second link on the way, when not empty
		bool targetExists;
	} cases[] = {
		{"an absolute link", fDotfiles + "/pelmora", "", true},
		{"a relative link", "../dotfiles/pelmora", "", true},
		{"a link to a link", fDotfiles + "/middle", "pelmora", true},
		{"a dangling link", fDotfiles + "/pelmora", "", false},
		{"a dangling relative link", "../dotfiles/pelmora", "", false},
	};
	const std::string target = fDotfiles + "/pelmora";
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// These remove what the case before left, links themselves and not their targets. Results
		// are ignored because some of the names may not exist.
		unlink(fFile.c_str());
		unlink(target.c_str());
		unlink((fDotfiles + "/middle").c_str());
		if (c.targetExists) {
			// With the link gone, this save makes a plain file in config, which the rename then
			// moves to where the link will point.
			Save(3);
			ASSERT_EQ(rename(fFile.c_str(), target.c_str()), 0);
			// A new file gets 0600, so 0644 after the next save can only have been carried over
			// from this one.
			ASSERT_EQ(chmod(target.c_str(), 0644), 0);
		}
		if (!c.middle.empty()) {
			ASSERT_EQ(symlink(c.middle.c_str(), (fDotfiles + "/middle").c_str()), 0);
		}
		ASSERT_EQ(symlink(c.link.c_str(), fFile.c_str()), 0);
		if (c.targetExists) {
			EXPECT_EQ(LevelIn(fFile), 3);
		}

		Save(11);

		struct stat st;
		ASSERT_EQ(lstat(fFile.c_str(), &st), 0);
		EXPECT_TRUE(S_ISLNK(st.st_mode));
		// The text must match to the letter; a relative link rewritten as an absolute one would
		// lead to the same file and still fail here.
		EXPECT_EQ(LinkText(fFile), c.link);
		ASSERT_EQ(lstat(target.c_str(), &st), 0);
		EXPECT_TRUE(S_ISREG(st.st_mode));
		EXPECT_EQ(st.st_mode & 0777, c.targetExists ? 0644u : 0600u);
		EXPECT_EQ(LevelIn(target), 11);
		// Comparing the whole folder also catches a temporary left beside the link; the same check
		// on dotfiles covers the target's side.
		EXPECT_EQ(Entries(fConfig), std::set<std::string>{"Pelmora_data"});
		std::set<std::string> dotfiles = {"pelmora"};
		if (!c.middle.empty())
			dotfiles.insert("middle");
		EXPECT_EQ(Entries(fDotfiles), dotfiles);
	}
}

TEST_F(SettingsFileTest, ALoopOfLinksGivesWayToThePlainFile)
{
	// Pelmora_data points to loop and loop back to Pelmora_data, so following them never reaches a
	// file.
	ASSERT_EQ(symlink("loop", fFile.c_str()), 0);
	ASSERT_EQ(symlink("Pelmora_data", (fConfig + "/loop").c_str()), 0);
	Save(5);
	struct stat st;
	ASSERT_EQ(lstat(fFile.c_str(), &st), 0);
	EXPECT_TRUE(S_ISREG(st.st_mode));	// the settings are kept rather than lost
	EXPECT_EQ(LevelIn(fFile), 5);
}

TEST_F(SettingsFileTest, ASaveKeepsTheFilesPermissions)
{
	Save(1);
	struct stat st;
	ASSERT_EQ(stat(fFile.c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0600u);	// a first file is private

	// Each mode doubles as the level, so every turn writes a different number, 0644 being 420.
	// Modes 0400 and 0444 have no write bit, yet the save must go through and leave them so.
	for (mode_t mode : {0644, 0640, 0664, 0600, 0400, 0444}) {
		SCOPED_TRACE(mode);
		ASSERT_EQ(chmod(fFile.c_str(), mode), 0);
		Save((int32)mode);
		ASSERT_EQ(stat(fFile.c_str(), &st), 0);
		EXPECT_EQ(st.st_mode & 07777, mode);
		EXPECT_EQ(LevelIn(fFile), (int32)mode);
	}
}

TEST_F(SettingsFileTest, ASaveKeepsTheFilesOwner)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "only root can give a file to another user";
	Save(1);
	ASSERT_EQ(chown(fFile.c_str(), 4321, 4322), 0);
	ASSERT_EQ(chmod(fFile.c_str(), 0640), 0);
	// Run as root, a save that put a new file in place without handing it over would leave it with
	// root as its owner.
	Save(2);
	struct stat st;
	ASSERT_EQ(stat(fFile.c_str(), &st), 0);
	EXPECT_EQ(st.st_uid, 4321u);
	EXPECT_EQ(st.st_gid, 4322u);
	EXPECT_EQ(st.st_mode & 07777, 0640u);
	EXPECT_EQ(LevelIn(fFile), 2);
}

TEST_F(SettingsFileTest, ASaveRemovesOnlyTheTemporariesOfKilledSaves)
{
	Save(1);
	const std::string outside = fRoot + "/outside";
	Touch(outside);
	// A temporary is the file's name with a dot before it, then a dot and six letters or digits.
	const char* const kStale[] = {".Pelmora_data.AbC123", ".Pelmora_data.000000",
		".Pelmora_data.zzzzzz"};
	for (const char* name : kStale)
		Touch(fConfig + "/" + name);
	// Each name misses that pattern in one way: five or seven characters at the end, a dash among
	// them, no leading dot, another file's name, or nothing after the last dot.
	const char* const kOthers[] = {".Pelmora_data.AbC12", ".Pelmora_data.AbC1234",
		".Pelmora_data.AbC12-", "Pelmora_data.AbC123", ".Pelmora_dat.AbC123", ".Other.AbC123",
		".Pelmora_data.", "Pelmora_data~"};
	for (const char* name : kOthers)
		Touch(fConfig + "/" + name);
	// Our names on what is not a regular file, and a temporary another save is still writing.
	ASSERT_EQ(mkdir((fConfig + "/.Pelmora_data.Folder").c_str(), 0700), 0);
	// The suffix has six characters, so the name alone would match; only the kind of entry spares
	// it.
	ASSERT_EQ(symlink(outside.c_str(), (fConfig + "/.Pelmora_data.Link00").c_str()), 0);
	ASSERT_EQ(mkfifo((fConfig + "/.Pelmora_data.Fifo00").c_str(), 0600), 0);
	Touch(fConfig + "/.Pelmora_data.Busy00");
	int busy = open((fConfig + "/.Pelmora_data.Busy00").c_str(), O_RDONLY);
	ASSERT_GE(busy, 0);
	// A flock lock belongs to one open of the file, so the store's own open meets it as a
	// stranger's even within this process.
	ASSERT_EQ(flock(busy, LOCK_EX), 0);

	Save(2);
	close(busy);

	std::set<std::string> expected = {"Pelmora_data", ".Pelmora_data.Folder",
		".Pelmora_data.Link00", ".Pelmora_data.Fifo00", ".Pelmora_data.Busy00"};
	for (const char* name : kOthers)
		expected.insert(name);
	EXPECT_EQ(Entries(fConfig), expected);
	EXPECT_EQ(LevelIn(fFile), 2);
	// Cleaning must not follow the link and remove what it points to.
	EXPECT_EQ(access(outside.c_str(), F_OK), 0);

	Save(3);	// the other save has ended
	expected.erase(".Pelmora_data.Busy00");
	EXPECT_EQ(Entries(fConfig), expected);
}

TEST_F(SettingsFileTest, TemporariesBesideALinkedFileGoToo)
{
	Save(1);
	const std::string target = fDotfiles + "/pelmora";
	ASSERT_EQ(rename(fFile.c_str(), target.c_str()), 0);
	ASSERT_EQ(symlink(target.c_str(), fFile.c_str()), 0);
	// The temporary is named after the target and lies in the target's folder, not after the link
	// in config.
	Touch(fDotfiles + "/.pelmora.Stale0");
	Touch(fDotfiles + "/.Pelmora_data.Other0");	// not of this file: kept
	Save(2);
	EXPECT_EQ(Entries(fDotfiles), (std::set<std::string>{"pelmora", ".Pelmora_data.Other0"}));
	EXPECT_EQ(LevelIn(target), 2);
}
