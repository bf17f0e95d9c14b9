#include "Catalog.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <climits>
#include <mutex>
#include <string>

namespace {

// gettext's separator between a message's context and its text (msgctxt).
constexpr char kContextSeparator = '\004';

std::mutex sLock;
std::string sDomain;

bool
IsDirectory(const std::string& path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}


// The build tree keeps the compiled catalogues in locale/ beside the executable; an install keeps
// the executable in lib/pelmora and the catalogues in share/locale.
std::string
DefaultDirectory()
{
	char path[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return std::string();
	std::string executable(path, (size_t)length);
	std::string folder = executable.substr(0, executable.rfind('/') + 1);
	for (const char* candidate : {"locale", "../../share/locale"}) {
		if (IsDirectory(folder + candidate))
			return folder + candidate;
	}
	return std::string();
}

}	// namespace


status_t
BCatalog::SetUp(const char* domain, const char* directory)
{
	std::lock_guard<std::mutex> locker(sLock);
	sDomain.clear();
	// Only the messages' category follows the environment: numbers and character classes keep
	// the C locale that the settings file and the key bindings are read and written in.
	setlocale(LC_MESSAGES, "");
	// The system's own messages (strerror's reasons, which alerts show) in UTF-8 too: under the
	// C character set gettext would spell them in ASCII.
	bind_textdomain_codeset("libc", "UTF-8");
	if (domain == nullptr || domain[0] == '\0')
		return B_OK;

	std::string folder = directory != nullptr ? std::string(directory) : DefaultDirectory();
	if (folder.empty() || !IsDirectory(folder))
		return B_ENTRY_NOT_FOUND;
	if (bindtextdomain(domain, folder.c_str()) == nullptr
		|| bind_textdomain_codeset(domain, "UTF-8") == nullptr)
		return B_ERROR;
	sDomain = domain;
	return B_OK;
}


const char*
BCatalog::GetString(const char* string, const char* context)
{
	if (string == nullptr || string[0] == '\0')
		return string;
	std::string key;
	std::lock_guard<std::mutex> locker(sLock);
	if (sDomain.empty())
		return string;
	if (context != nullptr && context[0] != '\0') {
		key = context;
		key += kContextSeparator;
	}
	key += string;
	const char* found = dgettext(sDomain.c_str(), key.c_str());
	// gettext answers with the key itself when no catalogue has it.
	return found == key.c_str() ? string : found;
}
