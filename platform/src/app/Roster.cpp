/*
 * Answers roster queries for the calling process alone, so any other team id or signature is an
 * error. GetAppInfo matches the signature against be_app, ignoring case, and leaves the filling to
 * GetRunningAppInfo, which reads the executable's path from the /proc/self/exe link. Lookups by
 * signature need be_app to exist, while the lookup by team works without it and reports thread -1.
 */
#include <Roster.h>

#include <Application.h>

#include <climits>
#include <cstring>
#include <strings.h>
#include <unistd.h>

app_info::app_info()
	:
	thread(-1),
	team(-1),
	port(-1),
	flags(0)
{
	signature[0] = '\0';
}


app_info::~app_info()
{
}


static const BRoster sRoster;
const BRoster* be_roster = &sRoster;


BRoster::BRoster()
{
}


BRoster::~BRoster()
{
}


status_t
BRoster::GetRunningAppInfo(team_id team, app_info* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	if (team != getpid())
		return B_BAD_TEAM_ID;

	char path[PATH_MAX];
	// readlink adds no terminating NUL, so one byte is kept back for it.
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return B_ENTRY_NOT_FOUND;
	path[length] = '\0';
	status_t status = get_ref_for_path(path, &info->ref);
	if (status != B_OK)
		return status;

	info->team = team;
	info->port = -1;
	info->flags = 0;
	info->thread = be_app != nullptr ? be_app->Thread() : -1;
	const char* signature = be_app != nullptr ? be_app->Signature() : "";
	strncpy(info->signature, signature, sizeof(info->signature) - 1);
	info->signature[sizeof(info->signature) - 1] = '\0';
	return B_OK;
}


status_t
BRoster::GetAppInfo(const char* signature, app_info* info) const
{
	if (signature == nullptr || info == nullptr)
		return B_BAD_VALUE;
	if (be_app == nullptr || strcasecmp(signature, be_app->Signature()) != 0)
		return B_ERROR;
	return GetRunningAppInfo(getpid(), info);
}


team_id
BRoster::TeamFor(const char* signature) const
{
	if (signature == nullptr || be_app == nullptr
		|| strcasecmp(signature, be_app->Signature()) != 0)
		return B_ERROR;
	return getpid();
}
