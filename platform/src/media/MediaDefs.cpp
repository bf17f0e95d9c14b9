#include <MediaDefs.h>

// Every field zero: "any" for each.
const media_raw_audio_format media_raw_audio_format::wildcard = {};
