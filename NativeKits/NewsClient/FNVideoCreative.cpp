#include "NativeKits/NewsClient/FNVideoCreative.h"

#include "NativeKits/NewsClient/FNHttpDate.h"
#include "NativeKits/NewsClient/FNJsonValues.h"
#include "NativeKits/NewsClient/FNLog.h"
#include "NativeKits/NewsClient/FNUtils.h"
#include "NativeKits/NewsClient/FNVisualCreativeViewController.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/AppKit/PlatformDate.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/UI/ViewPresentation.h"
#include "Platform/Http/URLDataTask.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MoviePlayerController.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/PlayerLayer.h"
#include "Platform/System/PrivateFiles.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace
{
constexpr double kDefaultVideoLifetime = 5184000.0; // 60 days

std::mutex gCacheDirectoryLock;
std::optional<std::string> gCacheDirectory; // guarded by gCacheDirectoryLock

// 64-bit FNV-1a: unlike std::hash, the same text gives the same number in every run.
uint64_t StableHash(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The extension of the address's path. It becomes part of a file name, so only letters and
// digits pass; anything else gives none.
std::string SafePathExtension(const std::string& address)
{
    std::string path = address.substr(0, address.find_first_of("?#"));
    const size_t scheme = path.find("://");
    if (scheme != std::string::npos)
    {
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    const std::string last = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    const size_t dot = last.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == last.size())
        return std::string();
    const std::string extension = last.substr(dot + 1);
    for (const unsigned char c : extension)
    {
        if (!std::isalnum(c))
            return std::string();
    }
    return extension;
}

// The expiry carried by a cached file's name: the number after its last "-" (0 when it is not one).
double ExpiryOfFileName(const std::string& name)
{
    const size_t hyphen = name.find_last_of('-');
    std::string text = hyphen == std::string::npos ? name : name.substr(hyphen + 1);
    const size_t dot = text.find_last_of('.');
    if (dot != std::string::npos)
        text.resize(dot);
    return std::strtod(text.c_str(), nullptr);
}

// The cache folder when it is the user's own, else none (logged): a folder planted as a link, or
// one others may write to, could turn the cache's renames and deletions on other files.
std::optional<std::string> PrivateCacheDirectory()
{
    const std::string directory = FNVideoCreative::videoCacheDirectory();
    std::string reason;
    if (IsPrivateFolder(directory, reason))
        return directory;
    FNLog("[FernNews] Not using the video cache %s -- %s", directory.c_str(), reason.c_str());
    return std::nullopt;
}

const char kPartialSuffix[] = ".partial";

bool IsPartialName(const std::string& name)
{
    const size_t length = sizeof(kPartialSuffix) - 1;
    return name.size() >= length && name.compare(name.size() - length, length, kPartialSuffix) == 0;
}

// A download in progress: a new file beside its place, owner-only; whatever has its name (a file
// left by a killed download, a planted link) is removed first, itself and never what it points at.
class PartialVideoFile
{
public:
    PartialVideoFile(const std::string& directory, const std::string& name)
        : m_Directory(directory)
        , m_Name(name + kPartialSuffix)
    {
        RemoveFromFolder(m_Directory, m_Name);
        m_File = CreatePrivateFile(Path());
    }
    ~PartialVideoFile()
    {
        if (m_File != nullptr)
            std::fclose(m_File);
        if (!m_Kept)
            RemoveFromFolder(m_Directory, m_Name);
    }
    bool IsOpen() const { return m_File != nullptr; }
    bool Write(const char* bytes, size_t length) { return std::fwrite(bytes, 1, length, m_File) == length; }
    // Syncs and moves the whole file to its place.
    bool Keep(const std::string& path)
    {
        FILE* file = std::exchange(m_File, nullptr);
        m_Kept = SyncAndCloseFile(file) && std::rename(Path().c_str(), path.c_str()) == 0;
        return m_Kept;
    }

private:
    std::string Path() const { return m_Directory + "/" + m_Name; }

    std::string m_Directory;
    std::string m_Name;
    FILE* m_File = nullptr;
    bool m_Kept = false;
};
} // namespace

std::shared_ptr<FNVideoCreative> FNVideoCreative::creativeWithDictionary(const nlohmann::json& dictionary)
{
    return makeFromDictionary<FNVideoCreative>(dictionary);
}

void FNVideoCreative::initWithDictionary(const nlohmann::json& dictionary)
{
    FNCreative::initWithDictionary(dictionary);
    _url = FNTextValue(FNMember(dictionary, "video_url"));
    std::shared_ptr<FNVideoCreative> self = std::static_pointer_cast<FNVideoCreative>(shared_from_this());
    DispatchToBackgroundQueue([self] { self->lookUpCachedVideo(); });
}

std::string FNVideoCreative::videoCacheDirectory()
{
    std::lock_guard<std::mutex> lock(gCacheDirectoryLock);
    if (!gCacheDirectory)
    {
        gCacheDirectory = (fs::path(GetCachesPath()) / "__fnvideo").string();
        CreatePrivateFolders(*gCacheDirectory);
    }
    return *gCacheDirectory;
}

void FNVideoCreative::ResetVideoCacheDirectoryForTesting()
{
    std::lock_guard<std::mutex> lock(gCacheDirectoryLock);
    gCacheDirectory.reset();
}

std::string FNVideoCreative::fileNamePrefix() const
{
    return std::to_string(StableHash(_url.value_or("")));
}

std::string FNVideoCreative::fileNameWithExpiry(std::optional<double> expiry) const
{
    char part[64];
    std::snprintf(part, sizeof(part), "-%.0f", expiry.value_or(0.0));
    const std::string extension = SafePathExtension(_url.value_or(""));
    return fileNamePrefix() + part + (extension.empty() ? "" : "." + extension);
}

std::optional<double> FNVideoCreative::getExpiryDateFromResponse(const URLResponse& response)
{
    if (!response.isHttp)
        return PlatformDateNow();
    if (const std::optional<std::string> expires = response.HeaderField("Expires"))
        return FNParseHttpDate(*expires);
    return PlatformDateNow() + kDefaultVideoLifetime;
}

std::optional<std::string> FNVideoCreative::fileUrl() const
{
    std::lock_guard<std::mutex> lock(m_FileLock);
    return _fileUrl;
}

void FNVideoCreative::setCachedFile(std::optional<std::string> path, bool cached)
{
    {
        std::lock_guard<std::mutex> lock(m_FileLock);
        _fileUrl = std::move(path);
    }
    _videoCached = cached;
}

void FNVideoCreative::lookUpCachedVideo()
{
    const std::optional<std::string> directory = PrivateCacheDirectory();
    if (!directory.has_value() || !FNUtils::isWebAddress(_url.value_or("")))
    {
        setCachedFile(std::nullopt, false);
        return;
    }
    // The hyphen ends the prefix: without it one video's prefix could match another's file.
    const std::string key = fileNamePrefix() + "-";
    std::error_code error;
    for (fs::recursive_directory_iterator it(*directory, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.rfind(key, 0) == 0 && !IsPartialName(name))
        {
            updateExpiryDateForVideoWithName(fs::relative(it->path(), *directory, error).string());
            return;
        }
    }
    downloadVideo();
}

void FNVideoCreative::updateExpiryDateForVideoWithName(const std::string& name)
{
    const URLDataTaskResult result = RunURLDataTask("HEAD", _url.value_or(""));
    if (!result.error.empty())
        return;
    const fs::path directory = videoCacheDirectory();
    const std::string path = (directory / fileNameWithExpiry(getExpiryDateFromResponse(result.response))).string();
    std::error_code ignored;
    fs::rename(directory / name, path, ignored);
    setCachedFile(path, true);
}

void FNVideoCreative::downloadVideo()
{
    setCachedFile(std::nullopt, false);
    const std::optional<std::string> directory = PrivateCacheDirectory();
    if (!directory.has_value() || !FNUtils::isWebAddress(_url.value_or("")))
        return;
    // Named after the address alone: the expiry is known only once the answer is in.
    PartialVideoFile partial(*directory, fileNameWithExpiry(std::nullopt));
    if (!partial.IsOpen())
        return;
    URLDataTaskBody body;
    body.maxBytes = kMaxVideoBytes;
    body.sink = [&partial](const char* bytes, size_t length) { return partial.Write(bytes, length); };
    const URLDataTaskResult result = RunURLDataTask("GET", _url.value_or(""), body);
    // An error page is no video: only a 2xx answer is stored.
    const int64_t status = result.response.statusCode;
    const bool failedStatus = result.response.isHttp && (status < 200 || status > 299);
    if (!result.error.empty() || failedStatus)
        return;
    const std::string path
        = (fs::path(*directory) / fileNameWithExpiry(getExpiryDateFromResponse(result.response))).string();
    // A video whose file could not be written is not ready: there would be nothing to play.
    if (partial.Keep(path))
        setCachedFile(path, true);
}

void FNVideoCreative::tidyVideoCacheDirectory()
{
    const std::optional<std::string> directory = PrivateCacheDirectory();
    std::vector<PrivateFolderEntry> entries;
    std::string reason;
    if (!directory.has_value() || !ListPrivateFolder(*directory, entries, reason))
        return;
    const double now = PlatformDateNow();
    for (const PrivateFolderEntry& entry : entries)
    {
        if (ExpiryOfFileName(entry.name) > now)
            continue;
        // Through the folder's descriptor: a link is removed itself, never what it points at.
        if (!RemoveFromFolder(*directory, entry.name))
        {
            const std::string failure = std::strerror(errno);
            FNLog("[FernNews] Error cleaning file %s from video cache -- %s", entry.name.c_str(), failure.c_str());
        }
    }
}

FNVideoCreative::~FNVideoCreative() = default;

void FNVideoCreative::show()
{
    FNCreative::show();
    auto controller = std::make_shared<FNVisualCreativeViewController>();
    controller->initWithNibName("VisualCreative", FNUtils::newsBundle());
    controller->setCreative(shared_from_this());
    preparePlayer();
    controller->viewDidLoad();
    PresentViewController(FernNewsClient::internal().viewController(), std::move(controller), true);
}

void FNVideoCreative::preparePlayer()
{
    const std::string url = "file://" + fileUrl().value_or("");
    if (std::atoi(PlatformSystemVersion().c_str()) < 8)
    {
        _videoPlayerLayer = nullptr;
        _moviePlayer = MoviePlayerController::CreateWithContentURL(url);
        if (_moviePlayer == nullptr)
            return;
        _moviePlayer->SetMovieSourceType(kMovieSourceTypeFile);
        _moviePlayer->SetScalingMode(kMovieScalingModeAspectFit);
        _moviePlayer->PrepareToPlay();
        _moviePlayer->SetControlStyle(kMovieControlStyleNone);
        return;
    }
    _moviePlayer = nullptr;
    auto asset = MediaAsset::CreateWithURL(url);
    if (asset == nullptr)
    {
        _videoPlayerLayer = nullptr;
        return;
    }
    // The screen sizes itself to the video track: have it known by then.
    asset->LoadValuesAsynchronously({"tracks"}, [] {});
    auto player = std::make_shared<Player>(std::make_shared<PlayerItem>(std::move(asset)));
    _videoPlayerLayer = std::make_shared<PlayerLayer>(std::move(player));
    _videoPlayerLayer->SetVideoGravity(kLayerVideoGravityResizeAspect);
}
