/*
 * Runs the TPreferences store against real files in a scratch settings folder, covering loading,
 * defaults, typed setters, score ranking, saving and use from two threads. The fixture supplies
 * the paths, plants bytes as the settings file, reads them back and compares whole tables of
 * scores and names. The usual path is to plant or save a file, construct a store that loads it and
 * reports through InitCheck(), change the store, and load the result with another one. A store
 * also saves when it is destroyed, so inner scopes decide when the file is written. The name
 * prompt and its recorded calls are static state, which the fixture resets for each test.
 */
#include <TPreferences.h>
#include <TestHelpers.h>

#include <File.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

// Every test gets a fresh settings folder of its own.
class TPreferencesTest : public testing::Test {
protected:
	void SetUp() override
	{
		fRoot = fScratch.Root();
		fConfig = fScratch.Path();
		fFile = fScratch.File();
		sPrompts.clear();
		TPreferences::SetNamePrompt(nullptr);
	}

	// Runs even when an ASSERT ends the test body early, so a folder left at mode 0500 by
	// ReadOnlyFolderKeepsTheOldFile becomes writable again.
	void TearDown() override
	{
		TPreferences::SetNamePrompt(nullptr);
		chmod(fConfig.c_str(), 0700);	// so that the folder can be removed
	}

	// The result of mkdir() is ignored because the folder may already exist. The stream closes on
	// return, so a store constructed afterwards sees all the bytes, and truncation keeps no tail
	// of a longer earlier file.
	void WriteFile(const std::vector<char>& bytes)
	{
		mkdir(fConfig.c_str(), 0700);
		std::ofstream out(fFile, std::ios::binary | std::ios::trunc);
		out.write(bytes.data(), bytes.size());
	}

	// A file that is missing or cannot be opened gives an empty vector, not an error; callers that
	// depend on the content assert that it is not empty.
	std::vector<char> ReadFile()
	{
		std::ifstream in(fFile, std::ios::binary);
		return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	bool FileExists() { return access(fFile.c_str(), F_OK) == 0; }

	// Entries in the settings folder; -1 when it cannot be read.
	int ConfigEntries()
	{
		DIR* dir = opendir(fConfig.c_str());
		if (dir == nullptr)
			return -1;
		int entries = 0;
		while (struct dirent* entry = readdir(dir)) {
			// With these two skipped, a folder that holds just the settings file counts as 1, and
			// a leftover temporary file would make it 2.
			if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
				entries++;
		}
		closedir(dir);
		return entries;
	}

	static std::vector<char> Flat(const BMessage& message)
	{
		std::vector<char> bytes(message.FlattenedSize());
		message.Flatten(bytes.data(), bytes.size());
		return bytes;
	}

	// Records the index of each call and nothing else. Comparing sPrompts with a one-element
	// vector therefore checks both the position and that the prompt ran exactly once.
	static void Prompt(TPreferences* prefs, TWindow* window, int index, uint32 entry)
	{
		sPrompts.push_back(index);
	}

	// Replaces entries rather than adding them, so the store must already hold ten of each;
	// callers run ApplyDefaults() first. The names P0 to P9 tag the rows, which lets a test see
	// how a ranking moved them.
	void SetScores(TPreferences& prefs, std::vector<int32> scores)
	{
		for (int32 i = 0; i < (int32)scores.size(); i++) {
			prefs.ReplaceInt32(kPrefScore, i, scores[i]);
			prefs.ReplaceString(kPrefName, i, ("P" + std::to_string(i)).c_str());
		}
	}

	// Reads through ScoreAt(), which gives 0 for an entry that is not stored, so the result has
	// ten elements even for a short array. A test that cares whether entries exist has to ask
	// HasInt32() or GetInfo().
	static std::vector<int32> Scores(const TPreferences& prefs)
	{
		std::vector<int32> scores;
		for (int32 i = 0; i < 10; i++)
			scores.push_back(prefs.ScoreAt(i));
		return scores;
	}

	static std::vector<std::string> Names(const TPreferences& prefs)
	{
		std::vector<std::string> names;
		for (int32 i = 0; i < 10; i++)
			names.push_back(prefs.NameAt(i));
		return names;
	}

	// Checks the stored message as well as the accessors, because ScoreAt() and NameAt() would
	// return the same defaults for absent entries. An ASSERT that fails here leaves only this
	// helper; the calling test goes on.
	void ExpectDefaults(const TPreferences& prefs)
	{
		int32 count = 0;
		type_code type;
		ASSERT_EQ(prefs.Snapshot().GetInfo(kPrefScore, &type, &count), B_OK);
		EXPECT_EQ(count, 10);
		ASSERT_EQ(prefs.Snapshot().GetInfo(kPrefName, &type, &count), B_OK);
		EXPECT_EQ(count, 10);
		for (int32 i = 0; i < 10; i++) {
			EXPECT_EQ(prefs.ScoreAt(i), 0);
			EXPECT_EQ(prefs.NameAt(i), "--");
		}
		int8 key = 0;
		const struct { const char* name; int8 value; } keys[] = {
			{kPrefLeft, 'J'}, {kPrefRight, 'L'}, {kPrefFast, 'K'}, {kPrefDrop, ' '}, {kPrefCcw, 'U'},
			{kPrefCw, 'O'}};
		for (const auto& k : keys) {
			EXPECT_EQ(prefs.FindInt8(k.name, &key), B_OK) << k.name;
			EXPECT_EQ(key, k.value) << k.name;
		}
		bool flag = false;
		EXPECT_EQ(prefs.FindBool(kPrefShowNext, &flag), B_OK);
		EXPECT_TRUE(flag);
		EXPECT_EQ(prefs.FindBool(kPrefSoundsOn, &flag), B_OK);
		EXPECT_TRUE(flag);
		int32 value = -1;
		EXPECT_EQ(prefs.FindInt32(kPrefNumberOfScores, &value), B_OK);
		EXPECT_EQ(value, 10);
		EXPECT_EQ(prefs.FindInt32(kPrefStartLevel, &value), B_OK);
		EXPECT_EQ(value, 1);
		EXPECT_EQ(prefs.FindInt32(kPrefRowsOfDebris, &value), B_OK);
		EXPECT_EQ(value, 0);
		const char* version = nullptr;
		EXPECT_EQ(prefs.FindString(kPrefVersion, &version), B_OK);
		EXPECT_STREQ(version, "2.0");
		// Two arrays, six keys, two flags, three numbers and the version make 14 names, so an
		// extra field fails here. A new default has to be added to this count.
		EXPECT_EQ(prefs.Snapshot().CountNames(B_ANY_TYPE), 14);
	}

	ScratchSettings fScratch{"config"};
	std::string fRoot;
	std::string fConfig;
	std::string fFile;
	// Static because Prompt() is handed over as a plain function and has no fixture object to
	// reach. It outlives each test, hence the clear in SetUp().
	static std::vector<int> sPrompts;
};

std::vector<int> TPreferencesTest::sPrompts;

}	// namespace

// The store's message is out of reach: an operation that would bypass the lock does not compile.
template<typename Store>
concept ReachesTheMessage = std::is_convertible_v<Store*, BMessage*>
	|| requires(Store& store) { store.AddBool("x", true); }
	|| requires(Store& store) { store.RemoveName("x"); }
	|| requires(const Store& store) { store.FlattenedSize(); }
	|| requires(Store& store) { store.what; };
// One usable alternative is enough to stop the build: public inheritance from BMessage, for
// example, would make the pointer conversion work. The concept takes the store as a template
// parameter so that an expression that does not compile counts as false instead of being an error.
static_assert(!ReachesTheMessage<TPreferences>);

// The key names are the file's format; a renamed constant would no longer read older files.
TEST(SettingsKeys, NamesAreThoseOfTheFile)
{
	const struct { const char* constant; const char* name; } keys[] = {
		{kPrefScore, "score"}, {kPrefName, "name"}, {kPrefNumberOfScores, "number_of_scores"},
		{kPrefLeft, "left"}, {kPrefRight, "right"}, {kPrefFast, "fast"}, {kPrefDrop, "drop"},
		{kPrefCcw, "ccw"}, {kPrefCw, "cw"}, {kPrefShowNext, "show_next"},
		{kPrefSoundsOn, "sounds_on"}, {kPrefStartLevel, "start_level"},
		{kPrefRowsOfDebris, "rows_of_debris"}, {kPrefVersion, "version"}};
	for (const auto& key : keys)
		EXPECT_STREQ(key.constant, key.name);
	EXPECT_EQ(kPreferencesWhat, 0x70726566u);	// 'pref'
}

TEST_F(TPreferencesTest, NoFileGivesTheDefaultsAndTheFirstSaveCreatesIt)
{
	{
		TPreferences prefs("Pelmora_data");
		EXPECT_NE(prefs.InitCheck(), B_OK);
		// The defaults are added, so nothing may be there before.
		EXPECT_TRUE(prefs.Snapshot().IsEmpty());
		EXPECT_EQ(prefs.Snapshot().what, (uint32)kPreferencesWhat);
		EXPECT_STREQ(prefs.Path().Path(), fFile.c_str());
		prefs.ApplyDefaults();
		ExpectDefaults(prefs);
		// ApplyDefaults() changes memory only; no file appears until a save.
		EXPECT_FALSE(FileExists());
	}
	ASSERT_TRUE(FileExists());	// the destructor saved, making the folder
	struct stat st;
	ASSERT_EQ(stat(fConfig.c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0700u);

	TPreferences again("Pelmora_data");
	EXPECT_EQ(again.InitCheck(), B_OK);
	ExpectDefaults(again);
}

TEST_F(TPreferencesTest, PartialFileLoadsAsItIsAndReadersUseTheDefaults)
{
	BMessage partial(kPreferencesWhat);
	partial.AddInt32(kPrefStartLevel, 7);
	partial.AddInt8(kPrefLeft, 'A');
	// Three names go into the file and this one is dropped on loading, so two remain, and
	// GetInt8() then answers with the default 'L'.
	partial.AddInt32(kPrefRight, 99);	// another type than the key's
	WriteFile(Flat(partial));

	TPreferences prefs("Pelmora_data");
	EXPECT_EQ(prefs.InitCheck(), B_OK);
	// The keys it holds stay, but for the one of another type, which could never be set again.
	EXPECT_EQ(prefs.Snapshot().CountNames(B_ANY_TYPE), 2);
	EXPECT_FALSE(prefs.HasInt32(kPrefRight));
	// The Has and Find calls report what is stored, while the Get calls fill in the default: this
	// key is absent here, yet GetBool() returns true for it below.
	EXPECT_FALSE(prefs.HasBool(kPrefShowNext));
	EXPECT_EQ(prefs.GetInt32(kPrefStartLevel), 7);
	EXPECT_EQ(prefs.GetInt8(kPrefLeft), 'A');
	EXPECT_EQ(prefs.GetInt8(kPrefRight), 'L');
	EXPECT_EQ(prefs.GetInt8(kPrefCw), 'O');
	EXPECT_TRUE(prefs.GetBool(kPrefShowNext));
	EXPECT_TRUE(prefs.GetBool(kPrefSoundsOn));
	EXPECT_EQ(prefs.GetInt32(kPrefRowsOfDebris), 0);
	EXPECT_EQ(prefs.ScoreAt(3), 0);
	EXPECT_EQ(prefs.NameAt(9), "--");
}

TEST_F(TPreferencesTest, GarbageGivesTheDefaultsAndTheNextSaveReplacesItWhole)
{
	std::vector<char> garbage(5000, 'g');
	WriteFile(garbage);
	{
		TPreferences prefs("Pelmora_data");
		EXPECT_NE(prefs.InitCheck(), B_OK);
		EXPECT_TRUE(prefs.Snapshot().IsEmpty());
		prefs.ApplyDefaults();
		// Saved explicitly while the store is still alive, so that its snapshot can be compared
		// with the file byte for byte, length included.
		prefs.Save();
		std::vector<char> saved = ReadFile();
		EXPECT_EQ(saved, Flat(prefs.Snapshot()));	// no stale garbage after the message
	}
	TPreferences again("Pelmora_data");
	EXPECT_EQ(again.InitCheck(), B_OK);
	ExpectDefaults(again);
}

TEST_F(TPreferencesTest, FileThatFailsPartWayLeavesNoFieldsBehind)
{
	BMessage first(kPreferencesWhat);
	first.AddInt32(kPrefScore, 1);
	// As long as "score" and different only in its first letter, so patching one byte creates the
	// duplicate name without moving any other data.
	first.AddFloat("xcore", 2);
	std::vector<char> bytes = Flat(first);
	// Rename the second field to "score": a second type under one name, refused after the first.
	for (size_t i = 17; i + 5 <= bytes.size(); i++) {
		if (memcmp(bytes.data() + i, "xcore", 5) == 0)
			bytes[i] = 's';
	}
	WriteFile(bytes);
	TPreferences prefs("Pelmora_data");
	EXPECT_NE(prefs.InitCheck(), B_OK);
	EXPECT_TRUE(prefs.Snapshot().IsEmpty());
	prefs.ApplyDefaults();
	ExpectDefaults(prefs);
}

TEST_F(TPreferencesTest, SettersReplaceOrAddAndRefuseASecondType)
{
	TPreferences prefs("Pelmora_data");
	EXPECT_EQ(prefs.SetInt32(kPrefStartLevel, 0), B_OK);	// added
	EXPECT_EQ(prefs.SetInt32(kPrefStartLevel, 5), B_OK);	// replaced
	int32 count = 0;
	type_code type;
	ASSERT_EQ(prefs.Snapshot().GetInfo(kPrefStartLevel, &type, &count), B_OK);
	EXPECT_EQ(count, 1);
	EXPECT_EQ(prefs.GetInt32(kPrefStartLevel), 5);

	EXPECT_EQ(prefs.SetBool(kPrefStartLevel, true), B_BAD_TYPE);
	EXPECT_EQ(prefs.GetInt32(kPrefStartLevel), 5);

	// Braced initializers are evaluated left to right, so in each row the first call adds the
	// field and the second replaces it. A count of 1 afterwards shows that the second value was
	// not appended.
	struct {
		const char* name;
		status_t first;
		status_t second;
	} setters[] = {
		{"bool", prefs.SetBool("bool", true), prefs.SetBool("bool", false)},
		{"int8", prefs.SetInt8("int8", 1), prefs.SetInt8("int8", 2)},
		{"int16", prefs.SetInt16("int16", 1), prefs.SetInt16("int16", 2)},
		{"int64", prefs.SetInt64("int64", 1), prefs.SetInt64("int64", 2)},
		{"float", prefs.SetFloat("float", 1), prefs.SetFloat("float", 2)},
		{"double", prefs.SetDouble("double", 1), prefs.SetDouble("double", 2)},
		{"string", prefs.SetString("string", "a"), prefs.SetString("string", "bb")},
		{"point", prefs.SetPoint("point", BPoint(1, 1)), prefs.SetPoint("point", BPoint(2, 2))},
		{"rect", prefs.SetRect("rect", BRect(1, 1, 1, 1)), prefs.SetRect("rect", BRect(2, 2, 2, 2))},
	};
	for (const auto& setter : setters) {
		EXPECT_EQ(setter.first, B_OK) << setter.name;
		EXPECT_EQ(setter.second, B_OK) << setter.name;
		ASSERT_EQ(prefs.Snapshot().GetInfo(setter.name, &type, &count), B_OK);
		EXPECT_EQ(count, 1) << setter.name;
	}
	// Starts as the opposite of the expected value, so a variable left untouched fails the check.
	bool b = true;
	prefs.FindBool("bool", &b);
	EXPECT_FALSE(b);
	const char* s = nullptr;
	prefs.FindString("string", &s);
	EXPECT_STREQ(s, "bb");
	BRect r;
	prefs.Snapshot().FindRect("rect", &r);
	EXPECT_EQ(r, BRect(2, 2, 2, 2));
}

TEST_F(TPreferencesTest, EveryCutOfARealFileIsRefusedCleanly)
{
	std::vector<char> full;
	{
		TPreferences prefs("Pelmora_data");
		prefs.ApplyDefaults();
		prefs.SetNameAt(0, "ALICE");
		prefs.Save();
		full = ReadFile();
	}
	// Guards the loop below, which would pass without testing anything if the file had come back
	// empty.
	ASSERT_GT(full.size(), 200u);
	for (size_t length = 0; length < full.size(); length++) {
		SCOPED_TRACE(length);
		// Each pass plants its cut afresh, since the store of the pass before may have saved over
		// the file when it was destroyed. Length 0 covers the empty file.
		WriteFile(std::vector<char>(full.begin(), full.begin() + length));
		TPreferences prefs("Pelmora_data");
		EXPECT_NE(prefs.InitCheck(), B_OK);
		EXPECT_TRUE(prefs.Snapshot().IsEmpty());
	}
	WriteFile(full);
	TPreferences prefs("Pelmora_data");
	EXPECT_EQ(prefs.InitCheck(), B_OK);
	EXPECT_EQ(prefs.NameAt(0), "ALICE");
}

TEST_F(TPreferencesTest, HundredMegabyteGarbageFileIsRefused)
{
	std::vector<char> garbage(100 * 1024 * 1024, '\xA5');
	memcpy(garbage.data(), "1BOF", 4);
	WriteFile(garbage);
	TPreferences prefs("Pelmora_data");
	EXPECT_NE(prefs.InitCheck(), B_OK);
	EXPECT_TRUE(prefs.Snapshot().IsEmpty());
}

TEST_F(TPreferencesTest, ReadOnlyFolderKeepsTheOldFile)
{
	{
		TPreferences prefs("Pelmora_data");
		prefs.ApplyDefaults();
		prefs.SetInt32(kPrefStartLevel, 3);
	}
	std::vector<char> before = ReadFile();
	ASSERT_FALSE(before.empty());
	// The folder and its file belong to the user who runs the game, who may write the file but
	// not the folder. Root writes anywhere: as root the store runs on a thread whose file rights
	// are nobody's (setfsuid changes the calling thread only), the folder and file given to it.
	const bool root = geteuid() == 0;
	const uid_t nobody = 65534;
	if (root) {
		for (const std::string& path : {fRoot, fConfig, fFile})
			ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0) << path;
	}
	ASSERT_EQ(chmod(fConfig.c_str(), 0500), 0);
	// The store has to be constructed and destroyed inside this thread, because the changed file
	// rights apply nowhere else. An ASSERT that fails in here returns from the lambda only, and
	// the checks after join() still run.
	std::thread([&] {
		if (root) {
			setfsgid(nobody);
			// Moving the file user id from 0 to another value also takes the thread's capabilities
			// to override file permissions out of effect, which is what makes the folder's mode
			// count for root.
			setfsuid(nobody);
			// Each call returns the value before it: nobody's, once the change has held.
			ASSERT_EQ(setfsuid(nobody), (int)nobody);
			ASSERT_EQ(setfsgid(nobody), (int)nobody);
		}
		TPreferences prefs("Pelmora_data");
		ASSERT_EQ(prefs.InitCheck(), B_OK);
		prefs.SetInt32(kPrefStartLevel, 9);
		// The destructor tries once more after this explicit save, so the old file has to survive
		// two failed attempts.
		prefs.Save();
	}).join();
	EXPECT_EQ(ReadFile(), before);
	chmod(fConfig.c_str(), 0700);
	EXPECT_EQ(ConfigEntries(), 1);	// no temporary file left behind
}

TEST_F(TPreferencesTest, FullDiskKeepsTheOldFile)
{
	{
		TPreferences prefs("Pelmora_data");
		prefs.ApplyDefaults();
	}
	std::vector<char> before = ReadFile();
	ASSERT_FALSE(before.empty());

	// A file size limit makes every write past 16 bytes fail, as a full disk would.
	struct rlimit old;
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
	// By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
	// error that the store can handle.
	void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
	struct rlimit tiny = old;
	// Only the soft limit is lowered; the hard limit stays as it was, so the old value can be
	// restored without privileges.
	tiny.rlim_cur = 16;
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
	{
		TPreferences prefs("Pelmora_data");
		ASSERT_EQ(prefs.InitCheck(), B_OK);
		prefs.SetInt32(kPrefStartLevel, 9);
		prefs.Save();
		// The save under the limit failed but the store still holds 9 in memory, so with the limit
		// lifted the next save puts 9 into the file.
		setrlimit(RLIMIT_FSIZE, &old);
		prefs.Save();	// the destructor's save, with room again, succeeds
		prefs.SetInt32(kPrefStartLevel, 4);
		// The limit is tight again when the scope ends, so the destructor's attempt to save 4
		// fails and the file keeps the 9.
		setrlimit(RLIMIT_FSIZE, &tiny);
	}
	// The limit and the signal handler belong to the whole process, so both are put back before
	// anything else runs.
	setrlimit(RLIMIT_FSIZE, &old);
	signal(SIGXFSZ, oldHandler);

	TPreferences prefs("Pelmora_data");
	EXPECT_EQ(prefs.InitCheck(), B_OK);
	EXPECT_EQ(prefs.GetInt32(kPrefStartLevel), 9);	// the failed saves changed nothing
	EXPECT_EQ(ConfigEntries(), 1);	// no temporary file left behind
}

TEST_F(TPreferencesTest, SmallerStoreSavedOverALargerFileLoadsExactly)
{
	{
		TPreferences prefs("Pelmora_data");
		prefs.ApplyDefaults();
		prefs.SetString(kPrefVersion, std::string(500, 'v').c_str());
	}
	size_t large = ReadFile().size();
	{
		TPreferences prefs("Pelmora_data");
		// The other keys came from the loaded file, so shortening the version from 500 characters
		// to 3 makes the store equal to the defaults again.
		prefs.SetString(kPrefVersion, "2.0");
	}
	EXPECT_LT(ReadFile().size(), large);
	TPreferences prefs("Pelmora_data");
	EXPECT_EQ(prefs.InitCheck(), B_OK);
	ExpectDefaults(prefs);
}

TEST_F(TPreferencesTest, TwoThreadsReadAndWriteTheStore)
{
	TPreferences prefs("Pelmora_data");
	prefs.ApplyDefaults();
	std::thread writer([&] {
		for (int32 i = 0; i < 300; i++) {
			// Stays within 1 to 15, and the default of 1 lies in that range too, so the reader's
			// bounds hold even before the first write.
			prefs.SetInt32(kPrefStartLevel, i % 15 + 1);
			prefs.SetNameAt(i % 10, (i % 2) != 0 ? "ODD" : "EVEN");
			if (i % 50 == 0)
				prefs.Save();
		}
	});
	std::thread reader([&] {
		for (int32 i = 0; i < 300; i++) {
			int32 level = prefs.GetInt32(kPrefStartLevel);
			EXPECT_GE(level, 1);
			EXPECT_LE(level, 15);
			std::string name = prefs.NameAt(i % 10);
			EXPECT_TRUE(name == "--" || name == "ODD" || name == "EVEN") << name;
			// Inserting shifts names between rows while the writer sets them, so the reader may
			// find any of the three names in any row. No prompt is set, so the new entries keep
			// the names already there.
			prefs.InsertNewScore(nullptr, i);
		}
	});
	writer.join();
	reader.join();
	std::vector<int32> scores = Scores(prefs);
	for (int32 i = 1; i < 10; i++)
		EXPECT_GE(scores[i - 1], scores[i]);
	// The scores rise with each call: 0 only ties with the fresh table and stays out, and every
	// later one goes to the top, which leaves 299 first.
	EXPECT_EQ(scores[0], 299);
}

TEST_F(TPreferencesTest, RankingCases)
{
	TPreferences::SetNamePrompt(Prompt);
	TPreferences prefs("Pelmora_data");
	prefs.ApplyDefaults();

	// A score goes below the entries equal to it and the last entry drops out. With 400 into {500,
	// 400, 400, 300, ...} the first three entries are not lower, so it takes index 3 and 300 moves
	// to 4. The position of -1 in rows that do not enter is never compared.
	struct Case {
		const char* what;
		std::vector<int32> table;
		long score;
		bool enters;
		std::vector<int32> after;
		int position;
	} cases[] = {
		{"zero into a fresh table", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, false,
			{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
		{"one into a fresh table", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, true,
			{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
		{"below equal scores", {500, 400, 400, 300, 0, 0, 0, 0, 0, 0}, 400, true,
			{500, 400, 400, 400, 300, 0, 0, 0, 0, 0}, 3},
		{"equal to entry 9", {90, 80, 70, 60, 50, 40, 30, 20, 10, 5}, 5, false,
			{90, 80, 70, 60, 50, 40, 30, 20, 10, 5}, -1},
		{"above entry 9 only", {90, 80, 70, 60, 50, 40, 30, 20, 10, 5}, 7, true,
			{90, 80, 70, 60, 50, 40, 30, 20, 10, 7}, 9},
		{"best of all", {90, 80, 70, 60, 50, 40, 30, 20, 10, 5}, 1000, true,
			{1000, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 0},
		{"negative scores", {0, 0, 0, 0, 0, 0, 0, 0, -5, -10}, -7, true,
			{0, 0, 0, 0, 0, 0, 0, 0, -5, -7}, 9},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// All cases share one store, so each one overwrites the ten scores and names that the case
		// before it left.
		SetScores(prefs, c.table);
		sPrompts.clear();
		EXPECT_EQ(prefs.InsertNewScore(nullptr, c.score), c.enters);
		EXPECT_EQ(Scores(prefs), c.after);
		if (c.enters)
			EXPECT_EQ(sPrompts, std::vector<int>{c.position});
		else
			EXPECT_TRUE(sPrompts.empty());
	}

	// Names move with their scores; the new entry keeps the name that was there.
	SetScores(prefs, {500, 400, 400, 300, 0, 0, 0, 0, 0, 0});
	// Lands at index 3: P3 to P8 each move down one row, P9 drops out, and P3 shows twice until
	// the new entry is given its own name.
	prefs.InsertNewScore(nullptr, 400);
	EXPECT_EQ(Names(prefs), (std::vector<std::string>{"P0", "P1", "P2", "P3", "P3", "P4", "P5",
		"P6", "P7", "P8"}));
	// The name typed for the new entry is the one a save writes for it.
	prefs.SetNameAt(3, "NEW");
	EXPECT_EQ(prefs.NameAt(3), "NEW");
	ASSERT_TRUE(prefs.Save());
	{
		TPreferences saved("Pelmora_data");
		EXPECT_EQ(Names(saved), (std::vector<std::string>{"P0", "P1", "P2", "NEW", "P3", "P4",
			"P5", "P6", "P7", "P8"}));
	}
	SetScores(prefs, {90, 80, 70, 60, 50, 40, 30, 20, 10, 5});
	// At the last index nothing moves down: 5 is overwritten by 7, and the name P9 stays in place.
	prefs.InsertNewScore(nullptr, 7);
	EXPECT_EQ(prefs.NameAt(9), "P9");
}

TEST_F(TPreferencesTest, ShortOrMistypedArraysArePaddedBeforeRanking)
{
	BMessage file(kPreferencesWhat);
	file.AddInt32(kPrefScore, 300);
	file.AddInt32(kPrefScore, 100);
	file.AddString(kPrefName, "ONE");
	WriteFile(Flat(file));
	TPreferences::SetNamePrompt(Prompt);
	{
		TPreferences prefs("Pelmora_data");
		ASSERT_EQ(prefs.InitCheck(), B_OK);
		EXPECT_TRUE(prefs.InsertNewScore(nullptr, 200));
		EXPECT_EQ(Scores(prefs), (std::vector<int32>{300, 200, 100, 0, 0, 0, 0, 0, 0, 0}));
		EXPECT_EQ(Names(prefs), (std::vector<std::string>{"ONE", "--", "--", "--", "--", "--",
			"--", "--", "--", "--"}));
		EXPECT_EQ(sPrompts, std::vector<int>{1});
		// Asks for the stored entries themselves, because ScoreAt(9) and NameAt(9) would give the
		// defaults even if the arrays had not been padded.
		EXPECT_TRUE(prefs.HasInt32(kPrefScore, 9));
		EXPECT_TRUE(prefs.HasString(kPrefName, 9));
	}

	// Written only after the first store's scope has ended; a store still alive would save over
	// this file when destroyed.
	BMessage mistyped(kPreferencesWhat);
	mistyped.AddString(kPrefScore, "not a number");
	mistyped.AddInt8(kPrefName, 1);
	WriteFile(Flat(mistyped));
	TPreferences prefs("Pelmora_data");
	ASSERT_EQ(prefs.InitCheck(), B_OK);
	// Neither array has the right type, so ranking starts from ten zeros and ten "--" names, and 5
	// takes the first place.
	EXPECT_TRUE(prefs.InsertNewScore(nullptr, 5));
	EXPECT_EQ(prefs.ScoreAt(0), 5);
	EXPECT_EQ(prefs.NameAt(0), "--");
	// The name reaches the file, in the string array that took the place of the mistyped one.
	prefs.SetNameAt(0, "ZED");
	EXPECT_EQ(prefs.NameAt(0), "ZED");
	ASSERT_TRUE(prefs.Save());
	TPreferences saved("Pelmora_data");
	ASSERT_EQ(saved.InitCheck(), B_OK);
	EXPECT_EQ(saved.ScoreAt(0), 5);
	EXPECT_EQ(saved.NameAt(0), "ZED");
	EXPECT_TRUE(saved.HasString(kPrefName, 9));
}

TEST_F(TPreferencesTest, PromptRunsWithoutTheStoresLock)
{
	// Static so that the prompt can use it without a capture; a lambda with captures would not
	// convert to a plain function pointer.
	static std::string seen;
	TPreferences::SetNamePrompt([](TPreferences* prefs, TWindow*, int index, uint32) {
		// Another thread must be able to use the store while the prompt runs.
		std::thread([&] { seen = prefs->NameAt(index) + std::to_string(prefs->ScoreAt(index)); })
			.join();
	});
	TPreferences prefs("Pelmora_data");
	prefs.ApplyDefaults();
	// If the store's lock were held during the prompt, the inner thread would wait for it while
	// the prompt waits in join(), so a failure shows as a hang rather than a failed check.
	EXPECT_TRUE(prefs.InsertNewScore(nullptr, 42));
	// The new entry is already in the table when the prompt runs: its score 42 follows the "--"
	// kept from the row it took.
	EXPECT_EQ(seen, "--42");
}
