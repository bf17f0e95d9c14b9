// Fixed-width integer types and the basic definitions every kit shares.
#ifndef _SUPPORT_DEFS_H
#define _SUPPORT_DEFS_H

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

#include <Errors.h>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

// volatile makes nothing atomic and orders nothing between threads, so these do not replace a lock
// or std::atomic.
typedef volatile int8 vint8;
typedef volatile int32 vint32;

typedef unsigned char uchar;
typedef unsigned short unichar;

typedef int32 status_t;
// BLooper takes its timeouts as microseconds, of which a signed 32-bit value would hold only about
// 36 minutes.
typedef int64 bigtime_t;
typedef int64 nanotime_t;
typedef uint32 type_code;
typedef uint32 perform_code;

#ifndef B_TRUE_FALSE_DEFINED
#define B_TRUE_FALSE_DEFINED
#endif

#define B_EMPTY_STRING ""

#endif
