/*
 * Runs BSound over three sources: the cue files of the source tree, files written into a temporary
 * folder, and samples in memory. The helpers turn a path into an entry_ref for the constructor; a
 * test then asks InitCheck, compares format, length and samples, and gives up its reference with
 * ReleaseRef instead of delete. Most file tests build the sound with the second constructor
 * argument both false and true, and hold both to the same expectations. The destruction counter is
 * shared state, so the test that uses it resets it first.
 */
#include <Sound.h>

#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kCues[] = {"drop.aiff", "fullrow.aiff", "level.aiff", "woohoo.aiff"};

std::string
CuePath(const char* name)
{
	return std::string(PELMORA_SOURCE_DIR "/sounds/") + name;
}

// Expects B_OK even for a path where no file exists; the missing-file case needs that, so that the
// error comes from BSound and not from here. It uses EXPECT because ASSERT can't be used in a
// function that returns a value.
entry_ref
RefFor(const std::string& path)
{
	entry_ref ref;
	EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK) << path;
	return ref;
}

class TempFolder {
public:
	TempFolder()
	{
		// mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
		// pointer to a literal.
		char pattern[] = "/tmp/pelmora-sound-XXXXXX";
		fPath = mkdtemp(pattern);
	}
	~TempFolder()
	{
		// With an error_code remove_all reports a failed removal there instead of throwing, which
		// in a destructor would end the program.
		std::error_code error;
		std::filesystem::remove_all(fPath, error);
	}

	std::string Write(const char* name, const std::string& bytes) const
	{
		std::string path = fPath + "/" + name;
		// The stream is a temporary: it is flushed and closed at the end of this statement, so the
		// file is complete before its path is returned.
		std::ofstream(path, std::ios::binary) << bytes;
		return path;
	}
	std::string Path(const char* name) const { return fPath + "/" + name; }
	std::string Folder(const char* name) const
	{
		std::string path = Path(name);
		mkdir(path.c_str(), 0755);
		return path;
	}

private:
	std::string fPath;
};

// A file that can't be opened gives an empty string, not an error.
std::string
ReadAll(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts how many sounds were destroyed.
int sDestroyed = 0;

// The destructor is protected, so a test can neither delete the sound directly nor put it on the
// stack; it has to go through ReleaseRef.
class CountedSound : public BSound {
public:
	using BSound::BSound;

protected:
	~CountedSound() override { sDestroyed++; }
};

}	// namespace

TEST(SoundTest, EachCueFileReadsAsAShortQuietClip)
{
	for (const char* name : kCues) {
		SCOPED_TRACE(name);
		entry_ref ref = RefFor(CuePath(name));
		for (bool load : {false, true}) {
			BSound* sound = new BSound(&ref, load);
			ASSERT_EQ(sound->InitCheck(), B_OK);
			const media_raw_audio_format& format = sound->Format();
			EXPECT_EQ(format.frame_rate, 44100.0f);
			EXPECT_EQ(format.channel_count, 1u);
			EXPECT_EQ(format.format, uint32(media_raw_audio_format::B_AUDIO_SHORT));
			EXPECT_EQ(format.byte_order, uint32(B_MEDIA_HOST_ENDIAN));
			ASSERT_NE(sound->SoundFile(), nullptr);
			EXPECT_STREQ(sound->SoundFile()->name, name);

			const size_t frames = sound->CountFrames();
			// 4410 frames at 44100 Hz are a tenth of a second; the duration below is in
			// microseconds, so its limit is one second.
			EXPECT_GT(frames, 4410u);
			EXPECT_LT(sound->Duration(), 1000000);
			// The cast cuts off the fraction: 10000 frames would give 226757, from 226757.37.
			EXPECT_EQ(sound->Duration(), bigtime_t(frames * 1000000.0 / 44100));

			std::vector<int16> samples(frames + 10);
			// Asks for ten frames more than there are; the count returned must stop at the end.
			// The resize then drops the unread tail, so that back() is the last real sample.
			ASSERT_EQ(sound->ReadFrames(0, samples.data(), frames + 10), frames);
			samples.resize(frames);
			int peak = 0;
			double sum = 0;
			for (int16 sample : samples) {
				peak = std::max(peak, std::abs(int(sample)));
				sum += sample;
			}
			// Below -1 dBFS, no offset, and quiet at both ends (no click).
			EXPECT_LT(peak, int(32768 * std::pow(10.0, -1.0 / 20)));
			// A silent clip would pass the other level checks; this one catches it.
			EXPECT_GT(peak, 3000);
			EXPECT_LT(std::fabs(sum / frames), 0.002 * 32768);
			EXPECT_LT(std::abs(int(samples.front())), 100);
			EXPECT_LT(std::abs(int(samples.back())), 100);

			// Reading from the middle gives the same frames.
			std::vector<int16> part(100);
			ASSERT_EQ(sound->ReadFrames(frames / 2, part.data(), 100), 100u);
			EXPECT_TRUE(std::equal(part.begin(), part.end(), samples.begin() + frames / 2));
			EXPECT_EQ(sound->ReadFrames(frames, part.data(), 100), 0u);
			// False means that this was the last reference.
			EXPECT_FALSE(sound->ReleaseRef());
		}
	}
}

TEST(SoundTest, FilesThatCannotBeReadGiveAnError)
{
	TempFolder folder;
	std::string drop = ReadAll(CuePath("drop.aiff"));
	ASSERT_GT(drop.size(), 1000u);
	std::string noHeader = drop;
	noHeader.replace(0, 4, "JUNK");
	// The initializers write the files while the array is built. Twelve bytes hold just the form's
	// id, size and type, with no chunk after them. /dev/zero opens but never ends, so a reader
	// that went on to the end of the file would hang.
	struct Case {
		const char* what;
		std::string path;
	} cases[] = {
		{"missing", folder.Path("missing.aiff")},
		{"garbage", folder.Write("garbage.aiff", std::string(3000, '\x5a'))},
		{"empty", folder.Write("empty.aiff", "")},
		{"header only", folder.Write("short.aiff", drop.substr(0, 12))},
		{"not a form", folder.Write("junk.aiff", noHeader)},
		{"a folder", folder.Folder("sub.aiff")},
		{"a device", "/dev/zero"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		entry_ref ref = RefFor(c.path);
		for (bool load : {false, true}) {
			BSound* sound = new BSound(&ref, load);
			EXPECT_NE(sound->InitCheck(), B_OK);
			int16 buffer[64];
			EXPECT_EQ(sound->ReadFrames(0, buffer, 64), 0u);
			EXPECT_EQ(sound->CountFrames(), 0u);
			EXPECT_EQ(sound->Duration(), 0);
			sound->ReleaseRef();
		}
	}
	// Only a missing file is held to a particular error code; the cases above need just some
	// error.
	entry_ref ref = RefFor(folder.Path("missing.aiff"));
	BSound* missing = new BSound(&ref);
	EXPECT_EQ(missing->InitCheck(), B_ENTRY_NOT_FOUND);
	missing->ReleaseRef();

	BSound* none = new BSound(static_cast<const entry_ref*>(nullptr));
	EXPECT_EQ(none->InitCheck(), B_BAD_VALUE);
	none->ReleaseRef();
}

TEST(SoundTest, ATruncatedFileReadsWhatIsThere)
{
	TempFolder folder;
	std::string drop = ReadAll(CuePath("drop.aiff"));
	entry_ref ref = RefFor(folder.Write("cut.aiff", drop.substr(0, drop.size() / 2)));
	for (bool load : {false, true}) {
		BSound* sound = new BSound(&ref, load);
		// The cut file may be refused or accepted. If accepted, it must give some frames, but no
		// more than its bytes can hold: at two bytes a frame, 10000 bytes allow at most 5000.
		if (sound->InitCheck() == B_OK) {
			std::vector<int16> samples(20000);
			size_t read = sound->ReadFrames(0, samples.data(), samples.size());
			EXPECT_LE(read * 2, drop.size() / 2);
			EXPECT_GT(read, 0u);
		}
		sound->ReleaseRef();
	}
}

TEST(SoundTest, OtherFormatsComeInTheirOwnSampleType)
{
	TempFolder folder;
	struct Case {
		int sfFormat;
		uint32 type;
		// Bytes of a sample as BSound hands it out, not as the file stores it: a 24-bit sample
		// takes three bytes in the file and four here.
		size_t sampleSize;
	} cases[] = {
		{SF_FORMAT_WAV | SF_FORMAT_PCM_U8, media_raw_audio_format::B_AUDIO_UCHAR, 1},
		{SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, media_raw_audio_format::B_AUDIO_CHAR, 1},
		{SF_FORMAT_WAV | SF_FORMAT_PCM_16, media_raw_audio_format::B_AUDIO_SHORT, 2},
		{SF_FORMAT_AIFF | SF_FORMAT_PCM_24, media_raw_audio_format::B_AUDIO_INT, 4},
		{SF_FORMAT_WAV | SF_FORMAT_FLOAT, media_raw_audio_format::B_AUDIO_FLOAT, 4},
	};
	// 100 stereo frames at 22050 Hz: left at half scale, right at minus a quarter.
	std::vector<float> frames;
	for (int i = 0; i < 100; i++) {
		frames.push_back(0.5f);
		frames.push_back(-0.25f);
	}
	int index = 0;
	for (const Case& c : cases) {
		SCOPED_TRACE(index);
		// The name has no extension, so the format has to be found from the content.
		std::string path = folder.Path(("sound" + std::to_string(index++)).c_str());
		SF_INFO info = {};
		info.samplerate = 22050;
		info.channels = 2;
		info.format = c.sfFormat;
		SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
		ASSERT_NE(file, nullptr);
		ASSERT_EQ(sf_writef_float(file, frames.data(), 100), 100);
		// Closing completes the file, so it must come before the sound opens it.
		sf_close(file);

		entry_ref ref = RefFor(path);
		BSound* sound = new BSound(&ref);
		ASSERT_EQ(sound->InitCheck(), B_OK);
		EXPECT_EQ(sound->Format().format, c.type);
		EXPECT_EQ(sound->Format().channel_count, 2u);
		EXPECT_EQ(sound->Format().frame_rate, 22050.0f);
		EXPECT_EQ(sound->CountFrames(), 100u);
		std::vector<uint8> data(100 * 2 * c.sampleSize);
		ASSERT_EQ(sound->ReadFrames(0, data.data(), 100), 100u);
		double left = 0, right = 0;
		switch (c.type) {
			case media_raw_audio_format::B_AUDIO_UCHAR:
				// Unsigned samples have their zero at 128: 192 gives 0.5 and 96 gives -0.25. One
				// 8-bit step is about 0.008, which the tolerance of 0.01 below covers.
				left = (data[0] - 128) / 128.0;
				right = (data[1] - 128) / 128.0;
				break;
			case media_raw_audio_format::B_AUDIO_CHAR:
				// The bytes are held unsigned, so the cast brings back the sign: 224 becomes -32,
				// which is -0.25.
				left = int8(data[0]) / 128.0;
				right = int8(data[1]) / 128.0;
				break;
			case media_raw_audio_format::B_AUDIO_SHORT:
				left = reinterpret_cast<int16*>(data.data())[0] / 32768.0;
				right = reinterpret_cast<int16*>(data.data())[1] / 32768.0;
				break;
			case media_raw_audio_format::B_AUDIO_INT:
				// The 24-bit value is expected in the upper bits of the int32, so full scale is
				// 2^31.
				left = reinterpret_cast<int32*>(data.data())[0] / 2147483648.0;
				right = reinterpret_cast<int32*>(data.data())[1] / 2147483648.0;
				break;
			default:
				left = reinterpret_cast<float*>(data.data())[0];
				right = reinterpret_cast<float*>(data.data())[1];
		}
		EXPECT_NEAR(left, 0.5, 0.01);
		EXPECT_NEAR(right, -0.25, 0.01);
		sound->ReleaseRef();
	}
}

TEST(SoundTest, SoundsFromMemory)
{
	media_raw_audio_format format = {};
	format.frame_rate = 8000;
	format.channel_count = 2;
	format.format = media_raw_audio_format::B_AUDIO_SHORT;
	format.byte_order = B_MEDIA_HOST_ENDIAN == B_MEDIA_LITTLE_ENDIAN ? B_MEDIA_BIG_ENDIAN
		: B_MEDIA_LITTLE_ENDIAN;

	// Frames in the other byte order are read in the host's.
	int16* data = static_cast<int16*>(malloc(4000 * sizeof(int16)));
	for (int i = 0; i < 4000; i++)
		data[i] = int16(__builtin_bswap16(uint16(i)));
	// A frame is two channels of two bytes, so 8003 bytes make 2000 frames and the odd three bytes
	// don't count. At 8000 Hz that is 250000 microseconds.
	BSound* sound = new BSound(data, 4000 * sizeof(int16) + 3, format, true);
	ASSERT_EQ(sound->InitCheck(), B_OK);
	EXPECT_EQ(sound->CountFrames(), 2000u);
	EXPECT_EQ(sound->Duration(), 250000);
	EXPECT_EQ(sound->SoundFile(), nullptr);
	EXPECT_EQ(sound->Format().byte_order, uint32(B_MEDIA_HOST_ENDIAN));
	int16 frames[6];
	// Only frames 1998 and 1999 are left of the three asked for. Frame 1998 starts at sample 3996,
	// and the right sample of frame 1999 is 3999.
	EXPECT_EQ(sound->ReadFrames(1998, frames, 3), 2u);
	EXPECT_EQ(frames[0], 3996);
	EXPECT_EQ(frames[3], 3999);
	sound->ReleaseRef();	// frees the data (ASan checks it)

	struct Case {
		const char* what;
		float rate;
		uint32 channels;
		uint32 type;
	} bad[] = {
		{"no channels", 8000, 0, media_raw_audio_format::B_AUDIO_SHORT},
		{"no rate", 0, 1, media_raw_audio_format::B_AUDIO_SHORT},
		{"unknown type", 8000, 1, 0x99},
	};
	int16 none[4] = {};
	for (const Case& c : bad) {
		media_raw_audio_format f = format;
		f.frame_rate = c.rate;
		f.channel_count = c.channels;
		f.format = c.type;
		// The samples are an array on the stack, so the argument that hands the data over is left
		// out here.
		BSound* s = new BSound(none, sizeof(none), f);
		EXPECT_EQ(s->InitCheck(), B_BAD_VALUE) << c.what;
		EXPECT_EQ(s->ReadFrames(0, frames, 1), 0u) << c.what;
		s->ReleaseRef();
	}
}

TEST(SoundTest, TheLastReferenceDeletesTheSound)
{
	sDestroyed = 0;
	int16 data[16] = {};
	media_raw_audio_format format = {};
	format.frame_rate = 44100;
	format.channel_count = 1;
	format.format = media_raw_audio_format::B_AUDIO_SHORT;
	BSound* sound = new CountedSound(data, sizeof(data), format);
	EXPECT_EQ(sound->RefCount(), 1);
	EXPECT_EQ(sound->AcquireRef(), sound);
	EXPECT_EQ(sound->RefCount(), 2);
	// True means that the sound lives on with the reference that remains. After the false below
	// the pointer is dead, so only the counter is looked at.
	EXPECT_TRUE(sound->ReleaseRef());
	EXPECT_EQ(sDestroyed, 0);
	EXPECT_FALSE(sound->ReleaseRef());
	EXPECT_EQ(sDestroyed, 1);
}
