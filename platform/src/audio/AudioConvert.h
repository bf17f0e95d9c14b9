// Turns a sound's frames into the device's float frames: any rate, any sample type, any channels.
#ifndef _AUDIO_CONVERT_H
#define _AUDIO_CONVERT_H

#include <MediaDefs.h>

#include <cstddef>
#include <vector>

namespace BPrivate {

// Bytes of one sample in a raw format (0 for a type we do not know).
size_t audio_sample_size(uint32 format);
// True when the format describes sound we can read: a known sample type, 1 to 8 channels, a rate
// from 1,000 to 384,000 Hz.
bool audio_format_is_valid(const media_raw_audio_format& format);

// Interleaved samples of `format` (host byte order) to floats in [-1, 1], channel for channel.
// Samples that are not finite become silence.
void audio_to_float(const void* source, const media_raw_audio_format& format, size_t frames,
	float* destination);

// Maps `frames` interleaved float frames of `sourceChannels` to `destChannels` (1 or 2): mono is
// copied into both sides, stereo is averaged for a mono device, channels past the second are dropped.
void audio_map_channels(const float* source, uint32 sourceChannels, size_t frames,
	float* destination, uint32 destChannels);

// Frames that `frames` at `sourceRate` take at `destRate`.
size_t audio_resampled_length(size_t frames, double sourceRate, double destRate);

// Linear resampling of interleaved float frames; `destination` gets audio_resampled_length frames.
void audio_resample(const float* source, size_t frames, uint32 channels, double sourceRate,
	double destRate, std::vector<float>& destination);

}	// namespace BPrivate

#endif
