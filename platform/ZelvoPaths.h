#pragma once
// Where every file the system touches at run time lives. With ZELVO_ROOT set, everything is below
// it and nothing outside is touched; otherwise the XDG locations (and /etc, /var/lib for machine
// parts) are used.
#include <string>

#include <sys/types.h>

namespace ZelvoPaths {

enum class Hive { LocalMachine, CurrentUser };

// Value of $ZELVO_ROOT, or empty when unset.
std::string Root();

std::string HiveFile(Hive hive);
// Folder of the trace files Zelvo.txt and wmapp.txt.
std::string TraceDir();
// Client library data: profile store, PAC stores, the simulated world.
std::string ZelcoreDataDir();
// Certificate stores of one location ("CurrentUser" or "LocalMachine").
std::string CertsDir(const std::string& location);
// Sockets and lock files.
std::string RunDir();
// Folder of the running program, or $ZELVO_APPDIR when set. No trailing separator.
std::string AppDir();
// File name of the running program, without its folder (never taken from $ZELVO_APPDIR).
std::string ExecutableBaseName();

// Whether a folder may hold what only its user may reach (sockets, locks).
enum class PrivateDir { Ok, CannotCreate, NotADirectory, NotOwned, OpenToOthers };
// Creates dir with mode 0700 when missing (its parents as MakeDirs does), then checks it: a real
// folder (not a link), owned by owner, with no access for group or others. A folder someone else
// made first, or one others may use, is refused rather than repaired.
PrivateDir MakePrivateDir(const std::string& dir, uid_t owner);
// Makes RunDir() ready for owner: the run folder, and the shared fallback below /tmp that holds it
// when there is no runtime folder, each checked as MakePrivateDir does. On refusal, *failedDir
// names the folder that was refused.
PrivateDir PrepareRunDir(uid_t owner, std::string* failedDir = nullptr);

// Creates the folder and its parents (mode 0700 for new folders); true when it exists afterwards.
bool MakeDirs(const std::string& dir);

}  // namespace ZelvoPaths
