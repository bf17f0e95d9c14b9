// The raw audio formats the media tests build their sounds and players in.
#ifndef AUDIO_FORMATS_H
#define AUDIO_FORMATS_H

#include <MediaDefs.h>

inline media_raw_audio_format
RawFormat(float rate, uint32 channels, uint32 type)
{
	media_raw_audio_format format = {};
	format.frame_rate = rate;
	format.channel_count = channels;
	format.format = type;
	format.byte_order = B_MEDIA_HOST_ENDIAN;
	return format;
}

#endif
