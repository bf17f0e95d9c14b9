/*
 * Carries signals out of handler context through a pipe: _Handler writes a quit byte, and the
 * _Watch thread reads it and posts to the target, which must stay valid until the destructor has
 * joined that thread. The static handler finds the pipe through sWriteEnd, which holds one
 * descriptor at a time. The pipe and the thread are ready before the handlers go in, and the old
 * handlers are back before the thread is stopped.
 */
#include "app/SessionSignals.h"

#include <AppDefs.h>
#include <Looper.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace BPrivate {

namespace {

const int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};
const char kQuitByte = 'q';
const char kStopByte = 's';

std::atomic<int> sWriteEnd{-1};

}	// namespace


SessionSignals::SessionSignals(BLooper* target)
	:
	fTarget(target),
	fPipe{-1, -1},
	fInstalled(false)
{
	if (pipe2(fPipe, O_CLOEXEC) != 0)
		return;
	// A handler never blocks: signals past what the pipe holds change nothing.
	fcntl(fPipe[1], F_SETFL, O_NONBLOCK);
	sWriteEnd = fPipe[1];
	fWatcher = std::thread(&SessionSignals::_Watch, this);

	struct sigaction action = {};
	action.sa_handler = &SessionSignals::_Handler;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	for (int i = 0; i < 3; i++)
		sigaction(kSignals[i], &action, &fOld[i]);
	fInstalled = true;
}


SessionSignals::~SessionSignals()
{
	if (fInstalled) {
		for (int i = 0; i < 3; i++)
			sigaction(kSignals[i], &fOld[i], nullptr);
	}
	sWriteEnd = -1;
	if (fWatcher.joinable()) {
		// Blocking: the stop byte must arrive even when signals filled the pipe.
		int flags = fcntl(fPipe[1], F_GETFL);
		fcntl(fPipe[1], F_SETFL, flags & ~O_NONBLOCK);
		while (write(fPipe[1], &kStopByte, 1) < 0 && errno == EINTR) {
		}
		// The pipe keeps its order, so quit bytes ahead of the stop byte are still posted. The
		// descriptors may close only after the join, as the thread reads from them.
		fWatcher.join();
	}
	for (int fd : fPipe) {
		if (fd >= 0)
			close(fd);
	}
}


void
SessionSignals::_Handler(int signal)
{
	// write may change errno, which the interrupted code may be about to read.
	int savedErrno = errno;
	int fd = sWriteEnd;
	if (fd >= 0) {
		ssize_t written = write(fd, &kQuitByte, 1);
		(void)written;
	}
	errno = savedErrno;
}


void
SessionSignals::_Watch()
{
	for (;;) {
		char byte;
		ssize_t count = read(fPipe[0], &byte, 1);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0 || byte == kStopByte)
			return;
		fTarget->PostMessage(B_QUIT_REQUESTED);
	}
}

}	// namespace BPrivate
