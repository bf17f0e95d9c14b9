// The signals that end a session (SIGTERM, SIGINT, SIGHUP) reach the application as
// B_QUIT_REQUESTED, so the program ends as at a normal quit and its settings are written. A
// signal may come at any time, a second one during the quit too: the handler only writes a
// byte to a pipe, and a thread of ours turns it into the message.
#ifndef _SESSION_SIGNALS_H
#define _SESSION_SIGNALS_H

#include <csignal>
#include <thread>

class BLooper;

namespace BPrivate {

class SessionSignals {
public:
	explicit SessionSignals(BLooper* target);
	~SessionSignals();

	SessionSignals(const SessionSignals&) = delete;
	SessionSignals& operator=(const SessionSignals&) = delete;

private:
	static void _Handler(int signal);
	void _Watch();

	BLooper* fTarget;
	int fPipe[2];
	std::thread fWatcher;
	struct sigaction fOld[3];
	bool fInstalled;
};

}	// namespace BPrivate

#endif
