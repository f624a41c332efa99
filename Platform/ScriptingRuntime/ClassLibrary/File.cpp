/*
 * Implements file and folder operations for scripts on top of POSIX calls and std::filesystem. The
 * two Exists methods answer false for null paths and failed lookups; the other methods raise, with
 * RaiseIO carrying the system's error text into an IOException. Reading gathers the contents in
 * native memory before making the managed array at its final size, and writing is handed whole to
 * WritePrivateFileDurably.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/File.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/System/PrivateFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace managed
{
namespace
{
std::string PathOf(String* path, const char* parameter)
{
    if (path == nullptr)
        RaiseArgumentNull(parameter);
    return path->ToUTF8();
}

// The error number is a parameter because cleanup such as close may overwrite errno before the
// message is built. ENOENT for save.dat gives "Could not open 'save.dat': No such file or
// directory".
[[noreturn]] void RaiseIO(const std::string& what, const std::string& path, int error)
{
    Raise(ClassOf<IOException>(), (what + " '" + path + "': " + std::strerror(error)).c_str());
}
} // namespace

bool File::Exists(String* path)
{
    if (path == nullptr)
        return false;
    struct stat info;
    // stat follows symbolic links, so a link to a regular file counts, while a folder does not.
    return stat(path->ToUTF8().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void File::Delete(String* path)
{
    const std::string name = PathOf(path, "path");
    if (unlink(name.c_str()) != 0 && errno != ENOENT)
        RaiseIO("Could not delete", name, errno);
}

ArrayOf<uint8_t>* File::ReadAllBytes(String* path)
{
    const std::string name = PathOf(path, "path");
    const int descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        RaiseIO("Could not open", name, errno);
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxReadBytes)
    {
        close(descriptor);
        RaiseIO("Could not read", name, EFBIG);
    }
    std::string contents;
    char buffer[8192];
    for (ssize_t count; (count = read(descriptor, buffer, sizeof(buffer))) != 0;)
    {
        // A signal interrupted the read before any data came, so nothing is lost by trying again.
        if (count < 0 && errno == EINTR)
            continue;
        // The size is checked again while reading, as the file may have grown since fstat. A file
        // of exactly 67108864 bytes still passes.
        if (count < 0 || static_cast<int64_t>(contents.size()) + count > kMaxReadBytes)
        {
            // Taken before close, which can change errno.
            const int error = count < 0 ? errno : EFBIG;
            close(descriptor);
            RaiseIO("Could not read", name, error);
        }
        contents.append(buffer, static_cast<size_t>(count));
    }
    close(descriptor);
    auto* bytes = ArrayOf<uint8_t>::New(static_cast<int64_t>(contents.size()));
    if (!contents.empty())
        std::memcpy(bytes->Data(), contents.data(), contents.size());
    return bytes;
}

void File::WriteAllBytes(String* path, ArrayOf<uint8_t>* bytes)
{
    const std::string name = PathOf(path, "path");
    if (bytes == nullptr)
        RaiseArgumentNull("bytes");
    if (!WritePrivateFileDurably(name, bytes->Data(), bytes->GetLength()))
        RaiseIO("Could not write", name, errno);
}

void File::Move(String* source, String* destination)
{
    const std::string from = PathOf(source, "sourceFileName");
    const std::string to = PathOf(destination, "destFileName");
    // A hard link fails when the destination exists, where a rename would replace it.
    if (link(from.c_str(), to.c_str()) != 0)
        RaiseIO("Could not move", from, errno);
    // The old name goes only once the new one exists, so the file has at least one name
    // throughout.
    if (unlink(from.c_str()) != 0)
        RaiseIO("Could not move", from, errno);
}

RADIR_MANAGED_CLASS(IOException, SystemException, "System.IO", "IOException") { }

RADIR_MANAGED_CLASS(File, Object, "System.IO", "File")
{
    RADIR_METHOD(Exists);
    RADIR_METHOD(Delete);
    RADIR_METHOD(ReadAllBytes);
    RADIR_METHOD(WriteAllBytes);
    RADIR_METHOD(Move);
}
bool Directory::Exists(String* path)
{
    if (path == nullptr)
        return false;
    struct stat info;
    return stat(path->ToUTF8().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Directory::CreateDirectory(String* path)
{
    const std::string name = PathOf(path, "path");
    std::error_code error;
    std::filesystem::create_directories(name, error);
    // The folder is looked for again afterwards, so a normal return means it was there; with no
    // error code to show, the message uses ENOTDIR.
    if (error || !Exists(path))
        RaiseIO("Could not create the folder", name, error ? error.value() : ENOTDIR);
}

RADIR_MANAGED_CLASS(Directory, Object, "System.IO", "Directory")
{
    RADIR_METHOD(Exists);
    RADIR_METHOD(CreateDirectory);
}

} // namespace managed
