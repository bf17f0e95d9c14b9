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

}	// namespace BPrivate
