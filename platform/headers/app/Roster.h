// What the system knows of running applications.
#ifndef _ROSTER_H
#define _ROSTER_H

#include <Entry.h>
#include <OS.h>

#define B_MIME_TYPE_LENGTH 256

struct app_info {
	app_info();
	~app_info();

	thread_id thread;
	team_id team;
	port_id port;
	uint32 flags;
	entry_ref ref;	// the executable
	char signature[B_MIME_TYPE_LENGTH];
};

class BRoster {
public:
	BRoster();
	~BRoster();

	// team is `be_app->Team()`; the ref is the program's own file (the target of /proc/self/exe).
	status_t GetRunningAppInfo(team_id team, app_info* info) const;
	status_t GetAppInfo(const char* signature, app_info* info) const;
	team_id TeamFor(const char* signature) const;
};

extern const BRoster* be_roster;

#endif
