// The flattened forms of a message, as the app kit's own code uses them.
#ifndef _MESSAGE_FORMATS_H
#define _MESSAGE_FORMATS_H

#include <Message.h>

#include <vector>

namespace BPrivate {

// Flattens `message` in the R5 form into `buffer`, sized to fit.
status_t flatten_message(const BMessage& message, std::vector<char>* buffer);

}	// namespace BPrivate

#endif
