/*
 * Checks the storage classes against real files in a scratch folder made for each test. The tests
 * go from finding the settings folder, through paths handled as plain text, to entries and files
 * that touch the disk. Within a test the steps build on each other: a file made in one block is
 * reopened, renamed or erased in a later one. Files are therefore opened in inner scopes where the
 * next step needs them closed.
 */
#include <Entry.h>
#include <File.h>
#include <FindDirectory.h>
#include <Path.h>

#include <TestHelpers.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class StorageTest : public testing::Test {
protected:
	// Puts XDG_CONFIG_HOME back and removes the folder at the end; the tests point the variable
	// where they need it.
	ScratchSettings fScratch;
	// Must stay declared after fScratch, since members are initialised in order of declaration and
	// this one reads the other.
	const std::string fRoot = fScratch.Root();
};

}	// namespace

TEST_F(StorageTest, SettingsFolderFollowsXdgConfigHome)
{
	// Several levels that don't exist yet, so the creating call below has to make the parents as
	// well.
	std::string config = fRoot + "/a/b/config";
	setenv("XDG_CONFIG_HOME", config.c_str(), 1);
	for (directory_which which : {B_COMMON_SETTINGS_DIRECTORY, B_USER_SETTINGS_DIRECTORY}) {
		BPath path;
		EXPECT_EQ(find_directory(which, &path), B_OK);
		EXPECT_STREQ(path.Path(), config.c_str());
	}
	struct stat st;
	EXPECT_NE(stat(config.c_str(), &st), 0);	// not made unless asked

	BPath path;
	EXPECT_EQ(find_directory(B_COMMON_SETTINGS_DIRECTORY, &path, true), B_OK);
	ASSERT_EQ(stat(config.c_str(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));
	// Only the owner may enter the new folder.
	EXPECT_EQ(st.st_mode & 0777, 0700u);

	// Unset or relative: ~/.config.
	std::string home = getenv("HOME") != nullptr ? getenv("HOME") : "";
	// Without an absolute HOME there is no known fallback to compare with, so this part is left
	// out.
	if (!home.empty() && home[0] == '/') {
		// The null stands for an unset variable. Its cast is needed because all elements of the
		// list must have the same type.
		for (const char* value : {(const char*)nullptr, "relative/dir", ""}) {
			if (value == nullptr)
				unsetenv("XDG_CONFIG_HOME");
			else
				setenv("XDG_CONFIG_HOME", value, 1);
			EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
			EXPECT_EQ(std::string(path.Path()), home + "/.config");
		}
	}
	EXPECT_EQ(find_directory(B_COMMON_FONTS_DIRECTORY, &path), B_BAD_VALUE);
}

TEST_F(StorageTest, PathIsBuiltFromPartsAndNormalisedByText)
{
	// None of these folders has to exist, as ".", ".." and doubled slashes are resolved in the
	// text alone. "/.." stays at the root, so adding "x" gives "/x".
	struct {
		const char* dir;
		const char* leaf;
		const char* expected;
	} cases[] = {
		{"/a/b", "c", "/a/b/c"},
		{"/a//b/", "c", "/a/b/c"},
		{"/a/./b/../c", nullptr, "/a/c"},
		{"/", nullptr, "/"},
		{"/..", "x", "/x"},
	};
	for (const auto& c : cases) {
		BPath path(c.dir, c.leaf);
		EXPECT_EQ(path.InitCheck(), B_OK) << c.dir;
		EXPECT_STREQ(path.Path(), c.expected) << c.dir;
	}
	BPath path("/a/b");
	EXPECT_EQ(path.Append("Pelmora_data"), B_OK);
	EXPECT_STREQ(path.Path(), "/a/b/Pelmora_data");
	EXPECT_STREQ(path.Leaf(), "Pelmora_data");
	BPath parent;
	EXPECT_EQ(path.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), "/a/b");
	// Append takes relative parts only.
	EXPECT_EQ(path.Append("/absolute"), B_BAD_VALUE);

	BPath empty;
	// A path that was never set has a null string, not an empty one, so callers must check before
	// using it.
	EXPECT_EQ(empty.Path(), nullptr);
	EXPECT_NE(empty.InitCheck(), B_OK);
	EXPECT_EQ(empty.Append("x"), B_BAD_VALUE);
	EXPECT_EQ(BPath("/").GetParent(&parent), B_ENTRY_NOT_FOUND);
	EXPECT_TRUE(BPath("/a/b") == "/a/b");
	EXPECT_TRUE(BPath("/a/b") != BPath("/a/c"));
}

TEST_F(StorageTest, RefsAndEntriesNeedOnlyTheirFolder)
{
	std::string file = fRoot + "/missing.txt";
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(file.c_str(), &ref), B_OK);
	EXPECT_STREQ(ref.Path(), file.c_str());
	EXPECT_STREQ(ref.name, "missing.txt");
	// Here the folder "no" is itself absent, which is an error, unlike an absent last part.
	EXPECT_EQ(get_ref_for_path((fRoot + "/no/such").c_str(), &ref), B_ENTRY_NOT_FOUND);

	BEntry entry(file.c_str());
	EXPECT_EQ(entry.InitCheck(), B_OK);
	EXPECT_FALSE(entry.Exists());
	{
		// The same entry object reports false before this block and true after it, so Exists has
		// to look at the disk each time.
		BFile created(&entry, B_WRITE_ONLY | B_CREATE_FILE);
		ASSERT_EQ(created.InitCheck(), B_OK);
	}
	EXPECT_TRUE(entry.Exists());
	EXPECT_TRUE(entry.IsFile());
	EXPECT_FALSE(entry.IsDirectory());
	char name[B_FILE_NAME_LENGTH];
	EXPECT_EQ(entry.GetName(name), B_OK);
	EXPECT_STREQ(name, "missing.txt");
	BEntry parent;
	EXPECT_EQ(entry.GetParent(&parent), B_OK);
	EXPECT_TRUE(parent.IsDirectory());
	BPath path(&entry);
	EXPECT_STREQ(path.Path(), file.c_str());

	BFile other((fRoot + "/other").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
	// An existing target is refused unless the second argument allows replacing it. After a
	// successful rename the entry follows the file to its new name.
	EXPECT_EQ(entry.Rename("other"), B_FILE_EXISTS);
	EXPECT_EQ(entry.Rename("other", true), B_OK);
	BPath renamed(&entry);
	EXPECT_EQ(std::string(renamed.Path()), fRoot + "/other");
	EXPECT_EQ(entry.Remove(), B_OK);
	EXPECT_FALSE(entry.Exists());
}

TEST_F(StorageTest, FileModes)
{
	std::string file = fRoot + "/data";
	BFile missing(file.c_str(), B_READ_ONLY);
	EXPECT_EQ(missing.InitCheck(), B_ENTRY_NOT_FOUND);
	// A file that failed to open gives a negative result even for zero bytes, so it can't be taken
	// for the end of the data.
	EXPECT_LT(missing.Read(nullptr, 0), 0);

	{
		BFile out(file.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		ASSERT_EQ(out.InitCheck(), B_OK);
		EXPECT_TRUE(out.IsWritable());
		EXPECT_FALSE(out.IsReadable());
		EXPECT_EQ(out.Write("0123456789", 10), 10);
		EXPECT_EQ(out.Sync(), B_OK);
	}
	{
		// Without B_ERASE_FILE the old content stays behind what is written.
		BFile out(file.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		EXPECT_EQ(out.Write("ab", 2), 2);
	}
	{
		BFile in(file.c_str(), B_READ_ONLY);
		// Zeroed and longer than the ten bytes read, so the text is still terminated for the
		// comparison.
		char buffer[16] = {};
		EXPECT_EQ(in.Read(buffer, sizeof(buffer)), 10);
		EXPECT_STREQ(buffer, "ab23456789");
		off_t size = 0;
		EXPECT_EQ(in.GetSize(&size), B_OK);
		EXPECT_EQ(size, 10);
		// Only bytes 8 and 9 are left of ten, so a request for four returns two.
		EXPECT_EQ(in.ReadAt(8, buffer, 4), 2);
		EXPECT_EQ(in.Seek(3, SEEK_SET), 3);
		EXPECT_EQ(in.Position(), 3);
		EXPECT_LT(in.Write("x", 1), 0);
	}
	{
		BFile erased(file.c_str(), B_READ_WRITE | B_ERASE_FILE);
		// Starts at -1 so that the 0 below must come from GetSize.
		off_t size = -1;
		EXPECT_EQ(erased.GetSize(&size), B_OK);
		EXPECT_EQ(size, 0);
	}
	// The erased file is empty but still exists, which is enough to make the exclusive open fail.
	BFile exclusive(file.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
	EXPECT_EQ(exclusive.InitCheck(), B_FILE_EXISTS);
	BFile folder(fRoot.c_str(), B_READ_ONLY);
	EXPECT_EQ(folder.InitCheck(), B_IS_A_DIRECTORY);
}
