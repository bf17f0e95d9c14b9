/*
 * Converts interleaved sound in separate steps that a caller chains: decoding to float, mapping to
 * one or two channels, then changing the rate. The functions share no state and check no buffer
 * sizes. The caller sizes the destination of the first two steps, while audio_resample sizes its
 * own vector with audio_resampled_length.
 */
#include "audio/AudioConvert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace BPrivate {

size_t
audio_sample_size(uint32 format)
{
	switch (format) {
		case media_raw_audio_format::B_AUDIO_FLOAT:
			return sizeof(float);
		case media_raw_audio_format::B_AUDIO_INT:
			return sizeof(int32);
		case media_raw_audio_format::B_AUDIO_SHORT:
			return sizeof(int16);
		case media_raw_audio_format::B_AUDIO_CHAR:
		case media_raw_audio_format::B_AUDIO_UCHAR:
			return 1;
	}
	return 0;
}

bool
audio_format_is_valid(const media_raw_audio_format& format)
{
	// Written as a positive test so that a NaN rate fails it.
	return audio_sample_size(format.format) != 0 && format.channel_count >= 1
		&& format.channel_count <= 8 && format.frame_rate >= 1000.0f
		&& format.frame_rate <= 384000.0f;
}

void
audio_to_float(const void* source, const media_raw_audio_format& format, size_t frames,
	float* destination)
{
	const size_t count = frames * format.channel_count;
	switch (format.format) {
		case media_raw_audio_format::B_AUDIO_FLOAT: {
			const float* in = static_cast<const float*>(source);
			for (size_t i = 0; i < count; i++) {
				float value = in[i];
				destination[i] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
			}
			break;
		}
		// Each integer type is divided by the magnitude of its lowest value, so that value gives
		// exactly -1. The division is done in double because a float cannot hold every int32.
		case media_raw_audio_format::B_AUDIO_INT: {
			const int32* in = static_cast<const int32*>(source);
			for (size_t i = 0; i < count; i++)
				destination[i] = float(double(in[i]) / 2147483648.0);
			break;
		}
		case media_raw_audio_format::B_AUDIO_SHORT: {
			const int16* in = static_cast<const int16*>(source);
			for (size_t i = 0; i < count; i++)
				destination[i] = float(in[i]) / 32768.0f;
			break;
		}
		case media_raw_audio_format::B_AUDIO_CHAR: {
			const int8* in = static_cast<const int8*>(source);
			for (size_t i = 0; i < count; i++)
				destination[i] = float(in[i]) / 128.0f;
			break;
		}
		// Unsigned bytes are centred on 128: 0 gives -1, 128 gives 0 and 255 gives about 0.992.
		case media_raw_audio_format::B_AUDIO_UCHAR: {
			const uint8* in = static_cast<const uint8*>(source);
			for (size_t i = 0; i < count; i++)
				destination[i] = (float(in[i]) - 128.0f) / 128.0f;
			break;
		}
		default:
			std::fill(destination, destination + count, 0.0f);
			break;
	}
}

void
audio_map_channels(const float* source, uint32 sourceChannels, size_t frames,
	float* destination, uint32 destChannels)
{
	for (size_t i = 0; i < frames; i++) {
		const float* in = source + i * sourceChannels;
		float left = in[0];
		// A mono source has no in[1]; reading it would take the next frame's sample, or run past
		// the end at the last frame.
		float right = sourceChannels > 1 ? in[1] : in[0];
		if (destChannels == 1)
			destination[i] = sourceChannels > 1 ? (left + right) * 0.5f : left;
		else {
			destination[2 * i] = left;
			destination[2 * i + 1] = right;
		}
	}
}

size_t
audio_resampled_length(size_t frames, double sourceRate, double destRate)
{
	// The negated comparisons also turn away NaN rates, which a plain test for zero or less would
	// let through.
	if (frames == 0 || !(sourceRate > 0) || !(destRate > 0))
		return 0;
	if (sourceRate == destRate)
		return frames;
	// Rounded to the nearest frame, so doubling the rate gives exactly twice the frames.
	return size_t(std::llround(double(frames) * destRate / sourceRate));
}

void
audio_resample(const float* source, size_t frames, uint32 channels, double sourceRate,
	double destRate, std::vector<float>& destination)
{
	const size_t length = audio_resampled_length(frames, sourceRate, destRate);
	destination.resize(length * channels);
	if (length == 0)
		return;
	// Equal lengths are copied unchanged. This covers equal rates, and also rates so close that
	// the rounded length comes out the same.
	if (length == frames) {
		std::memcpy(destination.data(), source, length * channels * sizeof(float));
		return;
	}
	const double step = sourceRate / destRate;
	for (size_t i = 0; i < length; i++) {
		// Each output frame is placed in the source and blended from its two neighbours. With 4
		// frames from 22050 to 44100 Hz, step is 0.5: frame 3 lies at 1.5, halfway between frames
		// 1 and 2. Frame 7 lies at 3.5, where second is held at 3, so the last frame repeats and
		// nothing past the source is read.
		double position = double(i) * step;
		size_t first = std::min(size_t(position), frames - 1);
		size_t second = std::min(first + 1, frames - 1);
		float fraction = float(position - double(first));
		if (fraction > 1.0f)
			fraction = 1.0f;
		const float* a = source + first * channels;
		const float* b = source + second * channels;
		float* out = destination.data() + i * channels;
		for (uint32 c = 0; c < channels; c++)
			out[c] = a[c] + (b[c] - a[c]) * fraction;
	}
}

}	// namespace BPrivate
