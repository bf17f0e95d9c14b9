// The names of the settings store's keys and the code of its message. They are the settings file's
// format: a name changed here no longer reads the files written before.
#ifndef SETTINGS_KEYS_H
#define SETTINGS_KEYS_H

#include <SupportDefs.h>

const uint32 kPreferencesWhat = 'pref';

// The high-score table: two arrays of ten, best first.
inline constexpr const char* kPrefScore = "score";
inline constexpr const char* kPrefName = "name";
inline constexpr const char* kPrefNumberOfScores = "number_of_scores";

// The six key bindings, one character code each.
inline constexpr const char* kPrefLeft = "left";
inline constexpr const char* kPrefRight = "right";
inline constexpr const char* kPrefFast = "fast";
inline constexpr const char* kPrefDrop = "drop";
inline constexpr const char* kPrefCcw = "ccw";
inline constexpr const char* kPrefCw = "cw";

inline constexpr const char* kPrefShowNext = "show_next";
inline constexpr const char* kPrefSoundsOn = "sounds_on";
inline constexpr const char* kPrefStartLevel = "start_level";
inline constexpr const char* kPrefRowsOfDebris = "rows_of_debris";
inline constexpr const char* kPrefVersion = "version";

#endif
