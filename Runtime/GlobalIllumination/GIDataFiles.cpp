/*
 * Turns a block's hash and tag into a file path and opens that file for reading. The extension and
 * the hash give a relative name, which is joined to the base folder and made absolute if the base
 * is not. Opening tries that path first and, for archive bases only, a second folder.
 */
#include "Runtime/GlobalIllumination/GIDataFiles.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileSystem.h"

namespace
{
constexpr uint32_t kGIFileOpenFlags = 3;
constexpr std::string_view kArchivePrefix = "archive:/";
} // namespace

const char* GetEnlightenPlatformName(int platform)
{
    switch (platform)
    {
    case -1:
    case 5:
        return "neo";
    case 0:
        return "ref";
    case 1:
        return "sse";
    case 3:
        return "ps3";
    default:
        // Other indices still get a suffix, so a name can always be built.
        return "nil";
    }
}

CoreString GetGIFileExtension(std::string_view tag, int platform)
{
    if (tag == "iws" || tag == "rsc" || tag == "rpc")
        return AppendPathExtension(tag, GetEnlightenPlatformName(platform));
    return CoreString(tag);
}

CoreString MakeGIFileName(const Hash128& hash, std::string_view extension)
{
    // Kept in a local because the view taken from it below must not outlive the text. A hash
    // starting with "3f" goes into the folder "3f".
    const CoreString text = Hash128ToString(hash);
    return AppendPathExtension(AppendPathComponent(std::string_view(text).substr(0, 2), text), extension);
}

CoreString JoinGIPath(std::string_view base, std::string_view relativeName)
{
    const CoreString joined = AppendPathComponent(base, relativeName);
    FileSystem* fileSystem = GetFileSystem();
    // Only a relative base is resolved; an absolute one, or a missing file system, leaves the
    // joined path as it is.
    if (fileSystem == nullptr || fileSystem->IsAbsolutePath(CoreString(base).c_str()))
        return joined;
    return fileSystem->ToAbsolutePath(joined.c_str());
}

bool OpenGIFile(FileAccessor& file, std::string_view base, std::string_view relativeName, bool silent)
{
    FileEntry entry(JoinGIPath(base, relativeName).c_str());
    bool opened = file.Open(entry, kFileOpenRead, kGIFileOpenFlags);
    if (!opened && base.starts_with(kArchivePrefix))
    {
        // Two levels up, then down again: "archive:/x/y/z" becomes "archive:/x/Lightmaps".
        const CoreString sceneFolder = RemoveLastPathComponent(RemoveLastPathComponent(base));
        entry.Set(JoinGIPath(AppendPathComponent(sceneFolder, "Lightmaps"), relativeName).c_str());
        opened = file.Open(entry, kFileOpenRead, kGIFileOpenFlags);
    }
    // Reported only after both attempts, so a successful fallback logs nothing.
    if (!opened && !silent)
        RADIR_LOG_ERROR(FormatString("Failed opening GI file: '%s'.\n", CoreString(relativeName).c_str()).c_str());
    return opened;
}
