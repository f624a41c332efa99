#include "Tools/SampleDataBuilder/SampleDataCache.h"

#include "Platform/System/Digest.h"
#include "Platform/System/FileBytes.h"
#include "Runtime/CoreServices/Hashing/HexText.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"
#include "Tools/SampleDataBuilder/SampleLevelGeometry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
// Raised whenever the key's layout changes, so that no entry of the old layout is ever taken.
constexpr const char* kKeyLayout = "radir sample data cache 1";

// A new field of the options must join the key (AppendOptions): these sizes fail the build until
// it does.
static_assert(sizeof(SampleSceneCameras) == 72, "every camera field is part of the cache key");
static_assert(sizeof(SampleDataOptions) == 112, "every option is part of the cache key");

size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// The GNU build ID note of the program: the linker's hash of everything linked into it.
int FindProgramBuildId(dl_phdr_info* info, size_t, void* data)
{
    std::string& id = *static_cast<std::string*>(data);
    for (int index = 0; index < info->dlpi_phnum; ++index)
    {
        const ElfW(Phdr)& segment = info->dlpi_phdr[index];
        if (segment.p_type != PT_NOTE)
            continue;
        const size_t alignment = segment.p_align == 8 ? 8 : 4;
        const char* note = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
        const char* end = note + segment.p_memsz;
        while (note + sizeof(ElfW(Nhdr)) <= end)
        {
            const auto* header = reinterpret_cast<const ElfW(Nhdr)*>(note);
            const char* name = note + sizeof(ElfW(Nhdr));
            const char* description = name + AlignUp(header->n_namesz, alignment);
            if (description + header->n_descsz > end)
                break;
            if (header->n_type == NT_GNU_BUILD_ID && header->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0)
            {
                id.assign(description, header->n_descsz);
                return 1;
            }
            note = description + AlignUp(header->n_descsz, alignment);
        }
    }
    // The first object listed is the program; the libraries it loads come after.
    return 1;
}

void AppendBytes(std::string& key, const void* data, size_t size)
{
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(static_cast<const char*>(data), size);
}

void AppendText(std::string& key, const std::string& text)
{
    AppendBytes(key, text.data(), text.size());
}

template<typename Value> void AppendValue(std::string& key, const Value& value)
{
    AppendBytes(key, &value, sizeof value);
}

// The file's name and bytes; a file that cannot be read counts by its name alone.
void AppendFile(std::string& key, const std::filesystem::path& path)
{
    AppendText(key, path.string());
    std::string bytes;
    const bool read = ReadFileBytes(path.string(), bytes);
    AppendValue(key, read);
    if (read)
        AppendText(key, bytes);
}

void AppendOptions(std::string& key, const SampleDataOptions& options)
{
    AppendValue(key, options.packArchive);
    AppendValue(key, options.omitGlobalGameManagers);
    AppendText(key, options.omitManager != nullptr ? options.omitManager : "");
    AppendValue(key, options.emptySceneList);
    AppendValue(key, options.landscape);
    const SampleSceneCameras& cameras = options.cameras;
    AppendValue(key, cameras.mainViewport);
    AppendValue(key, cameras.mainBackground);
    AppendValue(key, cameras.overrideEnemyColor);
    AppendValue(key, cameras.enemyColor);
    AppendValue(key, cameras.sideCamera);
    AppendValue(key, cameras.sideViewport);
    AppendValue(key, options.colorSpace);
    AppendValue(key, options.particleEffect);
    AppendValue(key, options.gameStart);
}

// Every file of the level description folder the build reads from, in name order.
void AppendLevelDescriptions(std::string& key, const SampleDataOptions& options)
{
    const std::string folder = options.levelDescriptions != nullptr && options.levelDescriptions[0] != '\0'
        ? options.levelDescriptions
        : SampleLevelDescriptionFolder();
    AppendText(key, folder);
    std::vector<std::filesystem::path> files;
    std::error_code code;
    for (std::filesystem::directory_iterator it(folder, code), end; !code && it != end; it.increment(code))
    {
        if (it->is_regular_file(code))
            files.push_back(it->path());
    }
    AppendValue(key, bool(code));
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
        AppendFile(key, file);
}

// "<size> <path>" of every file under the data folder, one a line in path order; empty when the
// folder cannot be listed.
std::string ListDataFiles(const std::filesystem::path& data)
{
    std::vector<std::string> lines;
    std::error_code code;
    for (std::filesystem::recursive_directory_iterator it(data, code), end; !code && it != end; it.increment(code))
    {
        if (!it->is_regular_file(code))
            continue;
        const uintmax_t size = it->file_size(code);
        if (code)
            return {};
        lines.push_back(std::to_string(size) + " " + it->path().lexically_relative(data).string());
    }
    if (code)
        return {};
    std::sort(lines.begin(), lines.end());
    std::string list;
    for (const std::string& line : lines)
        list += line + "\n";
    return list;
}

// Whether the entry holds exactly the files its manifest lists, at their sizes.
bool EntryComplete(const std::filesystem::path& entry)
{
    std::string manifest;
    if (!ReadFileBytes((entry / "manifest").string(), manifest))
        return false;
    const std::string files = ListDataFiles(entry / "Data");
    return !files.empty() && manifest == files;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    return bool(file);
}

// An exclusive lock on a file, held until the object goes; the system drops it when the process
// ends, however it ends, so no lock outlives its holder.
class FileLock
{
public:
    explicit FileLock(const std::string& path)
        : m_File(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (m_File < 0)
            return;
        while (flock(m_File, LOCK_EX) != 0)
        {
            if (errno != EINTR)
            {
                close(m_File);
                m_File = -1;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (m_File >= 0)
            close(m_File);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_File >= 0; }

private:
    int m_File;
};
} // namespace

SampleDataCache::SampleDataCache(std::string folder)
    : m_Folder(std::move(folder))
{
}

SampleDataCache SampleDataCache::FromEnvironment()
{
    const char* folder = std::getenv(kSampleDataCacheVariable);
    return SampleDataCache(folder != nullptr ? folder : "");
}

std::string SampleDataCache::Key(const SampleDataOptions& options)
{
    std::string buildId;
    dl_iterate_phdr(&FindProgramBuildId, &buildId);
    if (buildId.empty())
        return {};
    std::string key = kKeyLayout;
    AppendText(key, buildId);
    AppendOptions(key, options);
    AppendLevelDescriptions(key, options);
    AppendFile(key, kSampleDefaultFontFile);

    uint8_t digest[kSHA1DigestLength];
    ComputeSHA1Digest(key.data(), key.size(), digest);
    // Into a plain string: the test process keeps the engine's memory manager untouched.
    std::string hex(2 * kSHA1DigestLength, '0');
    BytesToHexChars(digest, kSHA1DigestLength, hex.data());
    return hex;
}

bool SampleDataCache::Fill(
    const std::string& dataFolder, const SampleDataOptions& options, const Build& build, std::string& error)
{
    const std::string key = m_Folder.empty() ? std::string() : Key(options);
    std::error_code code;
    if (!key.empty())
        std::filesystem::create_directories(m_Folder, code);
    if (key.empty() || code)
    {
        if (build(dataFolder))
            return true;
        error = "the sample data build failed";
        return false;
    }
    {
        FileLock lock(m_Folder + "/" + key + ".lock");
        if (lock.Held() && !Publish(key, build, error))
            return false;
    }
    const std::filesystem::path entry = m_Folder + "/" + key;
    if (!EntryComplete(entry))
    {
        if (build(dataFolder))
            return true;
        error = "the sample data build failed";
        return false;
    }
    if (!RemoveEarlierSampleData(dataFolder, error))
        return false;
    std::filesystem::create_directories(dataFolder, code);
    if (!code)
        std::filesystem::copy(entry / "Data", dataFolder,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, code);
    if (code)
    {
        error
            = "could not copy the cached sample data " + entry.string() + " into " + dataFolder + ": " + code.message();
        return false;
    }
    return true;
}

bool SampleDataCache::Publish(const std::string& key, const Build& build, std::string& error)
{
    const std::filesystem::path entry = m_Folder + "/" + key;
    std::error_code code;
    if (std::filesystem::exists(entry, code) || code)
        return true;
    std::string building = m_Folder + "/building-XXXXXX";
    if (mkdtemp(building.data()) == nullptr)
        return true;
    const std::filesystem::path data = std::filesystem::path(building) / "Data";
    if (!build(data.string()))
    {
        std::filesystem::remove_all(building, code);
        error = "the sample data build failed";
        return false;
    }
    // The manifest last, then one rename: no one sees an entry before it is whole.
    const std::string files = ListDataFiles(data);
    if (files.empty() || !WriteFile(std::filesystem::path(building) / "manifest", files)
        || rename(building.c_str(), entry.c_str()) != 0)
        std::filesystem::remove_all(building, code);
    return true;
}
