// A settings file of any content: the store loads it (or falls back to the defaults), the game's
// reads and the game over work on whatever it holds (the ranking, then the name the player types
// stored as the high-score window stores it), and the next save writes a file that loads again,
// with a table of ten scores and ten names.
#include <TPreferences.h>

#include <Message.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static std::string sFile;
static std::string sName;
static int sPrompted;

static void
SetUp()
{
	char folder[] = "/tmp/pelmora-fuzz-XXXXXX";
	const char* shm = "/dev/shm/pelmora-fuzz-XXXXXX";
	char shmFolder[64];
	snprintf(shmFolder, sizeof(shmFolder), "%s", shm);
	const char* made = mkdtemp(shmFolder);
	if (made == nullptr)
		made = mkdtemp(folder);
	if (made == nullptr)
		abort();
	setenv("XDG_CONFIG_HOME", made, 1);
	sFile = std::string(made) + "/Pelmora_data";
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (sFile.empty())
		SetUp();

	FILE* file = fopen(sFile.c_str(), "wb");
	if (file == nullptr)
		abort();
	fwrite(data, 1, size, file);
	fclose(file);
	// The name typed at the game over: a few of the input's last bytes, of the characters the name
	// entry takes.
	sName.clear();
	for (size_t i = size > 8 ? size - 8 : 0; i < size; i++) {
		char c = (char)data[i];
		if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ' ')
			sName += c;
	}
	sPrompted = -1;
	TPreferences::SetNamePrompt([](TPreferences* prefs, TWindow*, int index, uint32 entry) {
		sPrompted = index;
		prefs->SetEntryName(entry, sName.c_str());
	});

	{
		TPreferences prefs("Pelmora_data");
		if (prefs.InitCheck() != B_OK)
			prefs.ApplyDefaults();
		static const char* const kKeys[] = {kPrefLeft, kPrefRight, kPrefFast, kPrefDrop, kPrefCcw,
			kPrefCw};
		for (const char* key : kKeys)
			(void)prefs.GetInt8(key);
		(void)prefs.GetInt32(kPrefStartLevel);
		(void)prefs.GetInt32(kPrefRowsOfDebris);
		(void)prefs.GetBool(kPrefShowNext);
		(void)prefs.GetBool(kPrefSoundsOn);
		for (int32 i = 0; i < 10; i++) {
			(void)prefs.ScoreAt(i);
			(void)prefs.NameAt(i);
		}
		bool entered = prefs.InsertNewScore(nullptr, size * 37);
		if (entered != (sPrompted >= 0) || (entered && prefs.NameAt(sPrompted) != sName))
			abort();
		prefs.Save();
	}

	// What was saved must load, with the whole table.
	TPreferences reloaded("Pelmora_data");
	if (reloaded.InitCheck() != B_OK)
		abort();
	static const struct { const char* name; type_code type; } kTable[] = {
		{kPrefScore, B_INT32_TYPE}, {kPrefName, B_STRING_TYPE}};
	for (const auto& array : kTable) {
		type_code type;
		int32 count = 0;
		if (reloaded.Snapshot().GetInfo(array.name, &type, &count) != B_OK || type != array.type
				|| count != 10)
			abort();
	}
	if (sPrompted >= 0 && (reloaded.NameAt(sPrompted) != sName || reloaded.ScoreAt(sPrompted)
			!= (int32)(size * 37)))
		abort();
	return 0;
}
