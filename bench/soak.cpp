// The soak: many whole games in one process, played by the autoplay bot through the real
// application on the headless display with the virtual clock on. Every landing is checked against
// the well's rules, every score that enters the table gets a name typed into its window, and now
// and then the secondary windows are opened and closed. The heap in use and resident memory are
// read after game 10 and after the last; the program fails when any check failed or when the heap
// in use grew by more than 1 MB (a leak).
//
//   pelmora_soak [--games N] [--thoughtful N] [--seed N] [--every N] [--resident-goal]
//
// --every N prints resident memory, the heap and the thread count after every N games.
// --resident-goal also fails when resident memory grew by more than 1 MB. That is the memory goal
// of a long run; over a short one the allocator's free lists, which grow with how the threads
// happened to interleave, can move resident memory by more than a megabyte without a leak.
#include "AutoPlayer.h"
#include "GameMessages.h"
#include "GameView.h"
#include "TApplication.h"
#include "TWindow.h"

#include <Autolock.h>
#include <HeadlessDisplay.h>
#include <OS.h>
#include <TPreferences.h>
#include <TestApp.h>
#include <TestHelpers.h>
#include <VirtualClock.h>
#include <Window.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SOAK_SANITIZED 1
#endif
#endif
#ifndef SOAK_SANITIZED
#define SOAK_SANITIZED 0
#endif

namespace {

const int64 kGrowthLimitKB = 1024;
const int32 kFirstReading = 10;
const int32 kWindowRound = 100;	// every so many games the secondary windows open and close
// A first round before the first reading: opening the secondary windows once leaves the allocator
// holding their freed buffers for reuse, which is no growth of the kind the soak looks for.
const int32 kFirstWindowRound = 5;
const int32 kMaxReports = 20;

struct Options {
	int32 games = 1000;
	bool residentGoal = false;
	int32 thoughtful = 60;
	uint32 seed = 1;
	int32 every = 0;
};

// A number from /proc/self/status, such as "VmRSS" (kB) or "Threads".
int64
status_value(const char* key)
{
	std::ifstream status("/proc/self/status");
	std::string line;
	const size_t length = strlen(key);
	while (std::getline(status, line)) {
		if (line.compare(0, length, key) == 0 && line.size() > length && line[length] == ':')
			return std::atoll(line.c_str() + length + 1);
	}
	return -1;
}


int64
resident_kb()
{
	return status_value("VmRSS");
}

int64
heap_in_use_kb()
{
	return (int64)(mallinfo2().uordblks / 1024);
}


// Freed memory the allocator keeps in its arenas rather than giving it back.
int64
heap_kept_kb()
{
	return (int64)(mallinfo2().fordblks / 1024);
}

// The sanitizer builds are slow: a window has 20 s to do what it is asked.
bool
wait_long(BPrivate::HeadlessDisplay* display, const std::function<bool()>& done)
{
	return wait_until(display, done, 20000000);
}

class Soak {
public:
	explicit Soak(const Options& options) : fOptions(options) {}

	int Run();

private:
	void Fail(int32 game, const std::string& what);
	bool CheckGame(int32 game, int32 startLevel, const autoplay::GameRecord& record);
	bool CheckTable(int32 game, int32 score);
	void EnterName(int32 game);
	void OpenAndCloseWindows(int32 game);

	TWindow* Main() const { return static_cast<TApplication*>(fApp->App())->MainWindow(); }
	TPreferences* Prefs() const { return static_cast<TApplication*>(fApp->App())->GetPrefs(); }
	BPrivate::HeadlessDisplay* Display() const { return fApp->Display(); }

	Options fOptions;
	std::unique_ptr<TestApp> fApp;
	int32 fFailures = 0;
};


void
Soak::Fail(int32 game, const std::string& what)
{
	if (fFailures < kMaxReports)
		fprintf(stderr, "game %d (seed %u): %s\n", (int)game, fOptions.seed + game, what.c_str());
	fFailures++;
}


bool
Soak::CheckGame(int32 game, int32 startLevel, const autoplay::GameRecord& record)
{
	const int32 before = fFailures;
	if (!record.ended)
		Fail(game, "the game did not come to its end");
	if (record.landings.empty())
		Fail(game, "no piece landed");
	int64 sum = 0;
	int32 lines = 0;
	int32 level = startLevel;
	for (const autoplay::Landing& landing : record.landings) {
		if (!autoplay::AutoPlayer::NoFullRow(landing.after))
			Fail(game, "a full row stayed in the well");
		if (!autoplay::AutoPlayer::BandReachesFloor(landing.after))
			Fail(game, "cells hang above an empty row");
		if (landing.rowsCleared < 0 || landing.rowsCleared > 4)
			Fail(game, "a landing cleared an impossible number of rows");
		if (landing.level != level)
			Fail(game, "the level did not follow the rows cleared");
		if (landing.points != 5 * level + 10 * level * landing.rowsCleared * landing.rowsCleared)
			Fail(game, "a landing scored the wrong points");
		sum += landing.points;
		lines += landing.rowsCleared;
		if (lines >= 10 * (level - startLevel + 1))
			level++;
	}
	if (record.score != sum)
		Fail(game, "the score is not the sum of the landings");
	if (record.lines != lines)
		Fail(game, "the rows shown are not the rows cleared");
	if (record.level != level)
		Fail(game, "the level shown is not the level reached");
	if (record.pieces != (int32)record.landings.size() + 1)
		Fail(game, "pieces came into play without landing");
	return fFailures == before;
}


// The table stays sorted, highest first.
bool
Soak::CheckTable(int32 game, int32 score)
{
	bool found = false;
	for (int32 i = 0; i < TPreferences::kScoreCount; i++) {
		const int32 entry = Prefs()->ScoreAt(i);
		found = found || entry == score;
		if (i > 0 && entry > Prefs()->ScoreAt(i - 1)) {
			Fail(game, "the high-score table is out of order");
			return false;
		}
	}
	if (!found)
		Fail(game, "a score that entered the table is missing from it");
	return found;
}


// The game's score entered the table: its window waits for a name.
void
Soak::EnterName(int32 game)
{
	BWindow* window = nullptr;
	if (!wait_long(Display(), [&]() {
			window = find_shown_window(Display(), "High Scores...");
			return window != nullptr;
		})) {
		Fail(game, "the name entry window did not open");
		return;
	}
	for (const char* key : {"s", "o", "a", "k", "\n"})
		Display()->TypeKey(window, key);
	if (!wait_long(Display(), [&]() { return !BLooper::IsValid(window); })) {
		Fail(game, "the name entry window did not close on Enter");
		return;
	}
	bool named = false;
	for (int32 i = 0; i < TPreferences::kScoreCount; i++)
		named = named || Prefs()->NameAt(i) == "SOAK";
	if (!named)
		Fail(game, "the typed name was not stored");
}


void
Soak::OpenAndCloseWindows(int32 game)
{
	struct Round {
		uint32 command;
		const char* title;
		bool hides;	// the key window hides instead of closing
		bool enter;	// the about box has no close box; Enter dismisses it
	};
	const Round rounds[] = {
		{MSG_HIGH_SCORES, "High Scores...", false, false},
		{MSG_ABOUT, "About Pelmora...", false, true},
		{MSG_CONFIGURE, "Configure Keys...", true, false},
	};
	for (const Round& round : rounds) {
		Main()->PostMessage(round.command);
		BWindow* window = nullptr;
		if (!wait_long(Display(), [&]() {
				window = find_shown_window(Display(), round.title);
				return window != nullptr;
			})) {
			Fail(game, std::string("\"") + round.title + "\" did not open");
			continue;
		}
		if (round.enter)
			Display()->TypeKey(window, "\n");
		else
			Display()->CloseBox(window);
		const bool gone = wait_long(Display(), [&]() {
			return round.hides ? !Display()->IsShown(window) : !BLooper::IsValid(window);
		});
		if (!gone)
			Fail(game, std::string("\"") + round.title + "\" did not close");
	}
}


int
Soak::Run()
{
	char pattern[] = "/tmp/pelmora-soak-XXXXXX";
	const char* folder = mkdtemp(pattern);
	if (folder == nullptr) {
		fprintf(stderr, "cannot make a scratch settings folder\n");
		return 1;
	}
	setenv("XDG_CONFIG_HOME", folder, 1);
	BPrivate::set_virtual_clock(true);

	fApp = std::make_unique<TestApp>([]() { return new TApplication(); });
	if (!wait_long(Display(), [this]() { return Main() != nullptr && Display()->IsShown(Main()); })) {
		fprintf(stderr, "the main window did not show\n");
		return 1;
	}

	autoplay::AutoPlayer player(Main(), Main()->Game(), Prefs());
	autoplay::PlayOptions play;
	play.thoughtfulPieces = fOptions.thoughtful;

	int64 pieces = 0, rows = 0, entered = 0;
	int64 rssFirst = -1, heapFirst = -1;
	const auto start = std::chrono::steady_clock::now();
	for (int32 game = 0; game < fOptions.games; game++) {
		const int32 startLevel = 1 + game % 15;
		Prefs()->SetInt32(kPrefStartLevel, startLevel);
		Prefs()->SetInt32(kPrefRowsOfDebris, (game / 15) % 15);
		const int32 lowest = Prefs()->ScoreAt(TPreferences::kScoreCount - 1);

		const autoplay::GameRecord record = player.PlayGame(fOptions.seed + game, play);
		CheckGame(game, startLevel, record);
		pieces += record.pieces;
		rows += record.lines;

		if (record.score > lowest) {
			entered++;
			EnterName(game);
			CheckTable(game, record.score);
		}
		if ((game + 1) % kWindowRound == 0 || game + 1 == kFirstWindowRound)
			OpenAndCloseWindows(game);
		if (!Display()->WaitForIdle(20000000))
			Fail(game, "the windows did not go idle");

		if (fOptions.every > 0 && (game + 1) % fOptions.every == 0) {
			printf("after game %5d  VmRSS %6lld kB  heap in use %6lld kB  kept free %6lld kB  "
				"threads %lld\n", (int)game + 1, (long long)resident_kb(),
				(long long)heap_in_use_kb(), (long long)heap_kept_kb(),
				(long long)status_value("Threads"));
			fflush(stdout);
		}
		if (game + 1 == kFirstReading) {
			rssFirst = resident_kb();
			heapFirst = heap_in_use_kb();
		}
	}
	const double seconds = std::chrono::duration<double>(
		std::chrono::steady_clock::now() - start).count();
	const int64 rssLast = resident_kb();
	const int64 heapLast = heap_in_use_kb();

	fApp.reset();
	BPrivate::set_virtual_clock(false);
	std::error_code error;
	std::filesystem::remove_all(folder, error);

	printf("games            %d (%lld pieces, %lld rows, %lld high-score entries)\n",
		(int)fOptions.games, (long long)pieces, (long long)rows, (long long)entered);
	printf("time             %.2f s, %.1f games/s\n", seconds,
		seconds > 0 ? fOptions.games / seconds : 0.0);
	bool grew = false;
	if (rssFirst >= 0) {
		const int64 growth = rssLast - rssFirst;
		const int64 heapGrowth = heapLast - heapFirst;
		printf("VmRSS            %lld kB after game %d, %lld kB after game %d: %+lld kB\n",
			(long long)rssFirst, (int)kFirstReading, (long long)rssLast, (int)fOptions.games,
			(long long)growth);
		printf("heap in use      %lld kB after game %d, %lld kB after game %d: %+lld kB\n",
			(long long)heapFirst, (int)kFirstReading, (long long)heapLast, (int)fOptions.games,
			(long long)heapGrowth);
		// The sanitizers' own allocators and shadow memory make the figures meaningless there.
		if (SOAK_SANITIZED)
			printf("memory goal      not checked in a sanitizer build\n");
		else {
			const bool leaked = heapGrowth > kGrowthLimitKB;
			printf("heap goal        growth <= %lld kB: %s\n", (long long)kGrowthLimitKB,
				leaked ? "MISSED" : "met");
			bool residentMissed = false;
			if (fOptions.residentGoal) {
				residentMissed = growth > kGrowthLimitKB;
				printf("memory goal      resident growth <= %lld kB: %s\n",
					(long long)kGrowthLimitKB, residentMissed ? "MISSED" : "met");
			}
			grew = leaked || residentMissed;
		}
	}
	printf("rule violations  %d\n", (int)fFailures);
	return fFailures == 0 && !grew ? 0 : 1;
}


bool
parse_count(const char* text, int64 low, int64* value)
{
	char* end = nullptr;
	const long long parsed = strtoll(text, &end, 10);
	if (end == text || *end != '\0' || parsed < low || parsed > 100000000)
		return false;
	*value = parsed;
	return true;
}

}	// namespace


int
main(int argc, char** argv)
{
	Options options;
	for (int i = 1; i < argc; i++) {
		int64 value = 0;
		const bool hasValue = i + 1 < argc;
		if (strcmp(argv[i], "--resident-goal") == 0) {
			options.residentGoal = true;
			continue;
		}
		if (strcmp(argv[i], "--games") == 0 && hasValue && parse_count(argv[i + 1], 1, &value))
			options.games = (int32)value;
		else if (strcmp(argv[i], "--thoughtful") == 0 && hasValue
			&& parse_count(argv[i + 1], 0, &value))
			options.thoughtful = (int32)value;
		else if (strcmp(argv[i], "--every") == 0 && hasValue && parse_count(argv[i + 1], 0, &value))
			options.every = (int32)value;
		else if (strcmp(argv[i], "--seed") == 0 && hasValue && parse_count(argv[i + 1], 0, &value))
			options.seed = (uint32)value;
		else {
			fprintf(stderr, "usage: %s [--games N] [--thoughtful N] [--seed N] [--every N] "
				"[--resident-goal]\n", argv[0]);
			return 2;
		}
		i++;
	}
	Soak soak(options);
	return soak.Run();
}
