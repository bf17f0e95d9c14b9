// Audio formats.
#ifndef _MEDIA_DEFS_H
#define _MEDIA_DEFS_H

#include <SupportDefs.h>

// Describes raw audio: media_format pairs a type tag with a union holding the rate, channels,
// sample format and byte order.
enum {
	B_MEDIA_BIG_ENDIAN = 1,
	B_MEDIA_LITTLE_ENDIAN = 2,
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
	B_MEDIA_HOST_ENDIAN = B_MEDIA_BIG_ENDIAN
#else
	B_MEDIA_HOST_ENDIAN = B_MEDIA_LITTLE_ENDIAN
#endif
};

struct media_raw_audio_format {
	enum {
		B_AUDIO_FLOAT = 0x24,
		B_AUDIO_INT = 0x4,
		B_AUDIO_SHORT = 0x2,
		B_AUDIO_CHAR = 0x11,
		B_AUDIO_UCHAR = 0x1,
		// Masking a format leaves its bytes per sample: 0x24 & 0xf = 4 for float, 0x11 & 0xf = 1
		// for char.
		B_AUDIO_SIZE_MASK = 0xf
	};

	float frame_rate;
	uint32 channel_count;
	uint32 format;
	uint32 byte_order;
	size_t buffer_size;

	static const media_raw_audio_format wildcard;
};

enum media_type {
	B_MEDIA_NO_TYPE = -1,
	B_MEDIA_UNKNOWN_TYPE = 0,
	B_MEDIA_RAW_AUDIO = 1
};

struct media_format {
	media_type type;
	union {
		media_raw_audio_format raw_audio;
	} u;
};

#endif
