#pragma once

#include <string>

namespace tvx {

// Where a program of this user keeps things. Every directory returned ends in "/"; an empty text
// means the place could not be found.

// $XDG_CONFIG_HOME when it is an absolute path, else the home directory + "/.config/".
std::string ConfigHome();
// $XDG_CACHE_HOME when it is an absolute path, else the home directory + "/.cache/".
std::string CacheHome();
// The running program file, as the "Load on Startup" entry names it.
std::string ProgramFile();
// The directory of the running program file (where Tarvex, Manager and tvx are installed).
std::string ProgramDirectory();

// The user's temporary directory (TempDir): the per-user cache directory, created private (0700)
// when missing; when that cannot be had, a private directory of this user in the system's
// temporary path ($TMPDIR or /tmp, "tvx-" + user id, accepted only when it is a real directory
// that this user owns and nobody else can enter); when that fails too, programDirectory. Nothing
// ever goes to a shared, guessable name in the temporary path itself.
std::string FindTempDir(const std::string& programDirectory);

// The text with a "/" appended unless it already ends in one (or is empty).
std::string WithTrailingSeparator(std::string path);

} // namespace tvx
