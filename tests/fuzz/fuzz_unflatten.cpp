// Any bytes handed to BMessage::Unflatten (platform/src/app/MessageFormats.cpp), through a buffer
// and through a stream, must be refused or read cleanly, and alike by both: both read or both
// refuse, and what they read is the same message. What is read must flatten and read back to the
// same message.
#include <DataIO.h>
#include <Message.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The message's flattened bytes; empty when it cannot be flattened.
std::vector<char>
Flat(const BMessage& message)
{
	ssize_t size = message.FlattenedSize();
	std::vector<char> flat(size > 0 ? size : 0);
	if (size <= 0 || message.Flatten(flat.data(), size) != B_OK)
		flat.clear();
	return flat;
}

}	// namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage fromBuffer;
	status_t bufferStatus = fromBuffer.Unflatten((const char*)data, (ssize_t)size);

	BMemoryIO stream(data, size);
	BMessage fromStream;
	status_t streamStatus = fromStream.Unflatten(&stream);

	if ((bufferStatus == B_OK) != (streamStatus == B_OK))
		abort();
	if (bufferStatus == B_OK) {
		std::vector<char> streamFlat = Flat(fromStream);
		if (streamFlat.empty() || streamFlat != Flat(fromBuffer))
			abort();
		ssize_t flatSize = fromBuffer.FlattenedSize();
		std::vector<char> flat(flatSize > 0 ? flatSize : 1);
		if (fromBuffer.Flatten(flat.data(), flatSize) != B_OK)
			abort();
		BMessage again;
		if (again.Unflatten(flat.data(), flatSize) != B_OK || again.FlattenedSize() != flatSize)
			abort();
		std::vector<char> flatAgain(flatSize);
		again.Flatten(flatAgain.data(), flatSize);
		if (memcmp(flat.data(), flatAgain.data(), flatSize) != 0)
			abort();
	}
	return 0;
}
