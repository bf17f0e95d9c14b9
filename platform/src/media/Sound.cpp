// Sounds from files through libsndfile, or from memory.
#include <Sound.h>

#include "audio/AudioConvert.h"

#include <sndfile.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace BPrivate {

// More than this is refused when a sound is loaded into memory; a damaged header can claim any length.
static const size_t kMaxLoadedBytes = 64 * 1024 * 1024;

// Holds the frames in one of two ways: memory points at them (the caller's buffer or loaded), or
// file stays open and they are decoded on request.
class SoundData {
public:
	~SoundData()
	{
		if (file != nullptr)
			sf_close(file);
		// The buffer goes to free(), so a caller that hands it over must have got it from malloc.
		if (freeMemory)
			free(const_cast<uint8*>(memory));
	}

	status_t status = B_NO_INIT;
	media_raw_audio_format format = {};
	size_t frames = 0;
	size_t frameBytes = 0;
	bool swapBytes = false;

	bool hasRef = false;
	entry_ref ref;

	// In memory: given by the caller, or read from the file.
	const uint8* memory = nullptr;
	bool freeMemory = false;
	std::vector<uint8> loaded;

	// Streamed.
	std::mutex fileLock;
	SNDFILE* file = nullptr;

	// Takes format and frame count from the header, then either decodes the whole file and closes
	// it, or leaves it open for ReadFromFile. On failure the file may still be open; the BSound
	// constructor closes it.
	status_t OpenFile(const char* path, bool loadIntoMemory);
	size_t ReadFromFile(size_t frame, void* buffer, size_t count);
};

// Picks the sample type that frames are decoded to, not the one stored: 24-bit samples are widened
// to 32-bit integers and doubles narrowed to floats.
static uint32
sample_type_for(int subtype)
{
	switch (subtype) {
		case SF_FORMAT_PCM_S8:
			return media_raw_audio_format::B_AUDIO_CHAR;
		case SF_FORMAT_PCM_U8:
			return media_raw_audio_format::B_AUDIO_UCHAR;
		case SF_FORMAT_PCM_24:
		case SF_FORMAT_PCM_32:
			return media_raw_audio_format::B_AUDIO_INT;
		case SF_FORMAT_FLOAT:
		case SF_FORMAT_DOUBLE:
			return media_raw_audio_format::B_AUDIO_FLOAT;
		default:
			// 16-bit, and whatever libsndfile decodes for us (u-law, ADPCM, ...).
			return media_raw_audio_format::B_AUDIO_SHORT;
	}
}

static status_t
status_for_errno(int error)
{
	switch (error) {
		case ENOENT:
		case ENOTDIR:
			return B_ENTRY_NOT_FOUND;
		case EACCES:
		case EPERM:
			return B_PERMISSION_DENIED;
		case ENOMEM:
			return B_NO_MEMORY;
		default:
			return B_IO_ERROR;
	}
}

status_t
SoundData::OpenFile(const char* path, bool loadIntoMemory)
{
	struct stat info;
	if (stat(path, &info) != 0)
		return status_for_errno(errno);
	// Only plain files: a FIFO or a device could block the reader for ever.
	if (S_ISDIR(info.st_mode))
		return B_IS_A_DIRECTORY;
	if (!S_ISREG(info.st_mode))
		return B_BAD_DATA;

	SF_INFO sfInfo = {};
	file = sf_open(path, SFM_READ, &sfInfo);
	// access() sets errno anew, so an unreadable file reports the system's reason, while a
	// readable one that libsndfile rejects counts as bad data.
	if (file == nullptr)
		return access(path, R_OK) != 0 ? status_for_errno(errno) : B_BAD_DATA;

	format.frame_rate = float(sfInfo.samplerate);
	// Clamped before the cast, which would turn a channel count of -1 into 4294967295.
	format.channel_count = uint32(std::max(sfInfo.channels, 0));
	format.format = sample_type_for(sfInfo.format & SF_FORMAT_SUBMASK);
	format.byte_order = B_MEDIA_HOST_ENDIAN;
	if (!audio_format_is_valid(format))
		return B_BAD_DATA;
	frameBytes = audio_sample_size(format.format) * format.channel_count;
	format.buffer_size = frameBytes * 1024;
	frames = sfInfo.frames > 0 ? size_t(sfInfo.frames) : 0;

	if (loadIntoMemory) {
		// Read in pieces: the header's frame count may be wrong.
		const size_t chunk = 16384;
		size_t read = 0;
		while (true) {
			// Counts the whole next piece before knowing how much of it exists. At 4 bytes a frame
			// a piece is 65536 bytes and 1024 pieces reach the limit exactly; a sound that fills
			// them all is refused on the next round.
			if ((read + chunk) * frameBytes > kMaxLoadedBytes)
				return B_NO_MEMORY;
			loaded.resize((read + chunk) * frameBytes);
			size_t got = ReadFromFile(read, loaded.data() + read * frameBytes, chunk);
			read += got;
			if (got < chunk)
				break;
		}
		loaded.resize(read * frameBytes);
		loaded.shrink_to_fit();
		frames = read;
		// Taken only after the last resize and shrink, either of which may move the data. It may
		// be null for an empty sound; ReadFrames then stops because frames is 0.
		memory = loaded.data();
		sf_close(file);
		file = nullptr;
	}
	return B_OK;
}

// Decodes up to count frames from the given frame on and returns how many it got, 0 on failure.
// The file has one read position, so seek and read share the lock; otherwise two readers could
// move it under each other. The buffer must hold count * frameBytes bytes.
size_t
SoundData::ReadFromFile(size_t frame, void* buffer, size_t count)
{
	std::lock_guard<std::mutex> lock(fileLock);
	if (file == nullptr || count == 0)
		return 0;
	if (sf_seek(file, sf_count_t(frame), SEEK_SET) < 0)
		return 0;

	const uint32 channels = format.channel_count;
	sf_count_t got = 0;
	switch (format.format) {
		case media_raw_audio_format::B_AUDIO_FLOAT:
			got = sf_readf_float(file, static_cast<float*>(buffer), sf_count_t(count));
			break;
		case media_raw_audio_format::B_AUDIO_INT:
			got = sf_readf_int(file, static_cast<int*>(buffer), sf_count_t(count));
			break;
		case media_raw_audio_format::B_AUDIO_SHORT:
			got = sf_readf_short(file, static_cast<short*>(buffer), sf_count_t(count));
			break;
		default: {
			// libsndfile reads 8-bit data as 16-bit: take the high byte.
			std::vector<short> wide(count * channels);
			got = sf_readf_short(file, wide.data(), sf_count_t(count));
			if (got < 0)
				got = 0;
			uint8* out = static_cast<uint8*>(buffer);
			const bool isUnsigned = format.format == media_raw_audio_format::B_AUDIO_UCHAR;
			for (size_t i = 0; i < size_t(got) * channels; i++) {
				// For example -32768 becomes -128 and 32767 becomes 127; the unsigned type shifts
				// these to 0 and 255, with silence at 128.
				int value = wide[i] >> 8;
				out[i] = uint8(isUnsigned ? value + 128 : value);
			}
			break;
		}
	}
	return got > 0 ? size_t(got) : 0;
}

}	// namespace BPrivate

using BPrivate::SoundData;

// Uses the caller's buffer without copying it, so unless freeWhenDone is set the buffer must
// outlive the sound.
BSound::BSound(void* data, size_t size, const media_raw_audio_format& format, bool freeWhenDone)
	:
	fData(new SoundData),
	fRefCount(1)
{
	fData->memory = static_cast<const uint8*>(data);
	// Set before the checks below, so the buffer is freed with the sound even when the format is
	// rejected.
	fData->freeMemory = freeWhenDone && data != nullptr;
	fData->format = format;
	if (!BPrivate::audio_format_is_valid(format) || (data == nullptr && size > 0)) {
		fData->status = B_BAD_VALUE;
		return;
	}
	fData->frameBytes = BPrivate::audio_sample_size(format.format) * format.channel_count;
	// Bytes short of a full frame are dropped: 10 bytes of 4-byte frames give 2 frames.
	fData->frames = size / fData->frameBytes;
	// Frames are always read in host byte order.
	fData->swapBytes = format.byte_order != 0 && format.byte_order != B_MEDIA_HOST_ENDIAN
		&& BPrivate::audio_sample_size(format.format) > 1;
	// The swap was decided above from the caller's order; from here on the format states the order
	// that ReadFrames delivers.
	fData->format.byte_order = B_MEDIA_HOST_ENDIAN;
	fData->status = B_OK;
}

BSound::BSound(const entry_ref* soundFile, bool loadIntoMemory)
	:
	fData(new SoundData),
	fRefCount(1)
{
	if (soundFile == nullptr || soundFile->Path() == nullptr) {
		fData->status = B_BAD_VALUE;
		return;
	}
	fData->ref = *soundFile;
	// Recorded before opening, so SoundFile() still names the file when it cannot be read.
	fData->hasRef = true;
	fData->status = fData->OpenFile(soundFile->Path(), loadIntoMemory);
	if (fData->status != B_OK && fData->file != nullptr) {
		sf_close(fData->file);
		fData->file = nullptr;
	}
}

BSound::~BSound()
{
	delete fData;
}

status_t
BSound::InitCheck()
{
	return fData->status;
}

BSound*
BSound::AcquireRef()
{
	// Relaxed order is enough, since the caller already holds a reference that keeps the object
	// alive.
	fRefCount.fetch_add(1, std::memory_order_relaxed);
	return this;
}

bool
BSound::ReleaseRef()
{
	// fetch_sub gives the count before the decrement, so 1 means this was the last reference. The
	// acquire-release order makes the other holders' use of the sound complete before the delete.
	if (fRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
		delete this;
		return false;
	}
	return true;
}

int32
BSound::RefCount() const
{
	return fRefCount.load(std::memory_order_relaxed);
}

bigtime_t
BSound::Duration() const
{
	if (fData->status != B_OK || fData->format.frame_rate <= 0)
		return 0;
	// 22050 frames at 44100 a second give 500000 microseconds. For a streamed sound the count is
	// the header's claim.
	return bigtime_t(double(fData->frames) * 1000000.0 / fData->format.frame_rate);
}

const media_raw_audio_format&
BSound::Format() const
{
	return fData->format;
}

const entry_ref*
BSound::SoundFile() const
{
	return fData->hasRef ? &fData->ref : nullptr;
}

size_t
BSound::ReadFrames(size_t frame, void* buffer, size_t frameCount)
{
	if (fData->status != B_OK || buffer == nullptr)
		return 0;
	// Not limited by the header's frame count, so a streamed sound can yield more than
	// CountFrames() says; read_whole_sound relies on this.
	if (fData->memory == nullptr && fData->file != nullptr)
		return fData->ReadFromFile(frame, buffer, frameCount);
	if (frame >= fData->frames)
		return 0;
	const size_t count = std::min(frameCount, fData->frames - frame);
	const size_t bytes = count * fData->frameBytes;
	std::memcpy(buffer, fData->memory + frame * fData->frameBytes, bytes);
	// Swaps in the caller's copy and leaves the source as it was: a 16-bit sample stored as 12 34
	// comes out as 34 12.
	if (fData->swapBytes) {
		const size_t sampleSize = BPrivate::audio_sample_size(fData->format.format);
		uint8* data = static_cast<uint8*>(buffer);
		for (size_t i = 0; i < bytes; i += sampleSize)
			std::reverse(data + i, data + i + sampleSize);
	}
	return count;
}

size_t
BSound::CountFrames() const
{
	return fData->status == B_OK ? fData->frames : 0;
}
