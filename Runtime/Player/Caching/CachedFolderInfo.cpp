#include "Runtime/Player/Caching/CachedFolderInfo.h"

#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileStream.h"
#include "Runtime/Serialization/Files/FileTypes.h"

#include <charconv>
#include <ctime>

namespace
{
// Splits at "\n" dropping empty lines; only views into the text, so a long file costs no copies.
class CacheInfoLines
{
public:
    explicit CacheInfoLines(std::string_view text)
        : m_Rest(text)
    {
    }

    bool Next(std::string_view& line)
    {
        while (!m_Rest.empty())
        {
            size_t end = m_Rest.find('\n');
            line = m_Rest.substr(0, end);
            m_Rest = end == std::string_view::npos ? std::string_view() : m_Rest.substr(end + 1);
            if (!line.empty())
                return true;
        }
        return false;
    }

private:
    std::string_view m_Rest;
};

// A whole line as a signed 64-bit decimal; anything else, overflow included, is refused.
bool ParseCacheInfoNumber(std::string_view line, int64_t& value)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const char* end = line.data() + line.size();
    auto [next, error] = std::from_chars(line.data(), end, value);
    return error == std::errc() && next == end && next != line.data();
}

constexpr uint32_t kCacheInfoFileFlags = kFileFlagCarried | kFileFlagExcludeFromBackupForced;
} // namespace

bool IsSafeCacheEntryName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

bool ParseCacheInfo(std::string_view text, int64_t& expiry, int64_t& oldestTime)
{
    CacheInfoLines lines(text);
    std::string_view line;
    if (!lines.Next(line) || !ParseCacheInfoNumber(line, expiry))
        return false;
    if (!lines.Next(line))
        return true;
    int64_t version = 0;
    if (!ParseCacheInfoNumber(line, version) || version <= 0 || !lines.Next(line))
        return false;
    return ParseCacheInfoNumber(line, oldestTime);
}

bool ParseCachedFolderInfo(std::string_view text, int64_t* lastUseTime, std::vector<CoreString>* names)
{
    CacheInfoLines lines(text);
    std::string_view line;
    int64_t marker = 0, time = 0;
    if (!lines.Next(line) || !ParseCacheInfoNumber(line, marker) || marker >= 0)
        return false;
    if (!lines.Next(line) || !ParseCacheInfoNumber(line, time))
        return false;
    if (!lines.Next(line))
        return false;
    if (lastUseTime != nullptr)
        *lastUseTime = time;
    if (names == nullptr)
        return true;

    int64_t count = 0;
    if (!ParseCacheInfoNumber(line, count) || count < 0)
        return false;
    std::string_view name;
    if (!lines.Next(name))
        return false;
    // The count is only trusted as far as names actually follow.
    names->clear();
    for (int64_t i = 0; i < count; ++i)
    {
        if (i > 0 && !lines.Next(name))
            return false;
        if (!IsSafeCacheEntryName(name))
            return false;
        names->emplace_back(name);
    }
    return true;
}

bool ReadCachedFolderInfo(const char* folder, int64_t* lastUseTime, std::vector<CoreString>* names)
{
    CoreString contents;
    CoreString path = AppendPathComponent(folder, kCacheInfoFileName);
    if (!ReadCacheInfoText(path.c_str(), contents))
        return false;
    return ParseCachedFolderInfo(std::string_view(contents.c_str(), contents.size()), lastUseTime, names);
}

bool ReadCacheInfoText(const char* path, CoreString& contents)
{
    // A damaged or hostile file must not make the reader allocate its whole size.
    if (GetFileLength(path) > kMaxCacheInfoFileSize)
        return false;
    return ReadFileToString(contents, path);
}

bool WriteCacheTextFile(const char* path, const CoreString& text)
{
    FileStream stream;
    if (!stream.Open(path, kFileOpenWrite, FileStream::kRetryOpen))
        return false;
    SetFileFlags(path, kCacheInfoFileFlags, kCacheInfoFileFlags);
    bool written = stream.Write(text.c_str(), text.size());
    return stream.Close() && written;
}

uint64_t WriteCachedFolderInfo(const char* folder, const std::vector<CoreString>& names, int64_t time)
{
    CoreString text = FormatString("-1\n%lld\n%zu\n", static_cast<long long>(time), names.size());
    for (const CoreString& name : names)
    {
        text += name;
        text += "\n";
    }
    CoreString path = AppendPathComponent(folder, kCacheInfoFileName);
    return WriteCacheTextFile(path.c_str(), text) ? text.size() : 0;
}

uint64_t WriteCachedFolderInfo(const char* folder, const std::vector<CoreString>& names)
{
    return WriteCachedFolderInfo(folder, names, static_cast<int64_t>(time(nullptr)));
}
