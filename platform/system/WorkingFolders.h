#pragma once
// Where the programs find their files on Linux.
//
// - Program folder: the folder of the running executable (help file, shipped
//   data).
// - Data root: the per-user data folder, <XDG data home>/YRLA, shared by both
//   programs; the data-library folders default to a tree under it.
// - Bin: the private per-user working folder, <data root>/Bin, mode 0700.
//   Never beside the program and never shared between users.
// - Config folder: where the settings store keeps its INI files
//   (<XDG config home>).
//
// For tests, UseRoot(path) or the environment variable YRLA_ROOT (an absolute
// path; a relative one is ignored) points all of them at one folder: program
// folder = data root = path, Bin = path/Bin, config = path/config. The call
// wins over the variable.
#include "platform/base/Files.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace sys {

inline constexpr const char* kRootVariable = "YRLA_ROOT";

class WorkingFolders {
public:
    // Points every folder at `root`; an empty path returns to the variable or
    // the normal folders. Also points QSettings' user INI path at root/config.
    static void UseRoot(const std::filesystem::path& root);

    static std::filesystem::path ProgramFolder();
    static std::filesystem::path DataRoot();
    static std::filesystem::path ConfigFolder();

    // The Bin folder, created with mode 0700 when missing and tightened to
    // 0700 when its mode is looser. Throws base::Exception when it cannot be
    // created, is not a directory (a symbolic link counts as none) or belongs
    // to another user.
    static std::filesystem::path BinFolder();
};

// A path stored in the Windows manner with every "\" turned into "/"; a path
// of this system stays as it is.
using base::FromWindowsPath;

// `folder` followed by a stored sub-path such as "\Data library\EMP\":
// separators converted and leading ones dropped, so the sub-path never
// replaces the folder. A trailing separator stays.
std::filesystem::path SubPath(const std::filesystem::path& folder, std::string_view subPath);

} // namespace sys
