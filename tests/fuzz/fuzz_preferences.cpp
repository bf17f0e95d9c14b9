// A settings file of any content: the store loads it (or falls back to the defaults), the game's
// reads and the high-score ranking work on whatever it holds, and the next save writes a file that
// loads again.
#include <TPreferences.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static std::string sFile;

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

	{
		TPreferences prefs("Pelmora_data");
		if (prefs.InitCheck() != B_OK)
			prefs.ApplyDefaults();
		static const char* const kKeys[] = {"left", "right", "fast", "drop", "ccw", "cw"};
		for (const char* key : kKeys)
			(void)prefs.GetInt8(key);
		(void)prefs.GetInt32("start_level");
		(void)prefs.GetInt32("rows_of_debris");
		(void)prefs.GetBool("show_next");
		(void)prefs.GetBool("sounds_on");
		for (int32 i = 0; i < 10; i++) {
			(void)prefs.ScoreAt(i);
			(void)prefs.NameAt(i);
		}
		prefs.InsertNewScore(nullptr, size * 37);
		prefs.Save();
	}

	// What was saved must load.
	TPreferences reloaded("Pelmora_data");
	if (reloaded.InitCheck() != B_OK)
		abort();
	return 0;
}
