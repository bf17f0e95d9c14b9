/*
 * Keeps two process-wide settings, the chosen backends and the display scale, as atomics, so
 * threads may set and read them without a lock.
 */
#include <Backends.h>

#include <atomic>

namespace BPrivate {

static std::atomic<backend_kind> sBackends{B_SDL_BACKENDS};

void
select_backends(backend_kind kind)
{
	sBackends = kind;
}

backend_kind
selected_backends()
{
	return sBackends;
}

static std::atomic<int32> sDisplayScale{0};

void
select_display_scale(int32 scale)
{
	sDisplayScale = scale;
}

int32
selected_display_scale()
{
	return sDisplayScale;
}

}	// namespace BPrivate
