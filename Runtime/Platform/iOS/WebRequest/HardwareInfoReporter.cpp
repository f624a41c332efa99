/*
 * Posts two forms to the statistics host: a hardware report, sent once and remembered in the
 * StatsDone preference, and a usage report, sent on resume when its due time has passed.
 * SendHardwareReport also registers the pause callback that drives the usage reports, so it has to
 * be called even when the hardware report is already done. Values are collected, encoded into a
 * body and posted, and the reporter holds one request of each kind until it is replaced or shut
 * down.
 */
#include "Runtime/Platform/iOS/WebRequest/HardwareInfoReporter.h"

#include "Platform/System/Digest.h"
#include "Platform/System/PhysicalMemory.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/CoreServices/CommandLine/EngineFolders.h"
#include "Runtime/CoreServices/Hashing/HexText.h"
#include "Runtime/CoreServices/Version.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Platform/iOS/ApplicationFolders.h"
#include "Runtime/Platform/iOS/DeviceInfo.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialization/WWW/WWW.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/ScreenManager.h"

#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <string_view>

namespace
{
HardwareReportSettings gHardwareReportSettings;
// Not owned. Non-null also means that the pause callback is registered, so the first reporter
// passed in stays in use until shutdown.
HardwareInfoReporter* gRegisteredReporter = nullptr;
// At 0 the first resume sends at once, unless an earlier pause callback has already moved it.
double gUsageReportDueTime = 0.0;
double (*gUsageReportClock)() = nullptr;

constexpr double kUsageReportInterval = 1800.0;
constexpr int kRuntimePlatformiOS = 8;

// Parts given as char pointers must not be null, since string_view measures their length.
CoreString JoinReportText(std::initializer_list<std::string_view> parts)
{
    CoreString text;
    for (std::string_view part : parts)
        text.append(part.data(), part.size());
    return text;
}

// "&<name>=<value>" onto the body. Every value is encoded: one read from a file or the system
// holding '&' or '=' would otherwise add fields of its own.
void AppendField(CoreString& body, const char* name, const CoreString& value)
{
    body += name;
    body += UrlEncodeFormValue(value);
}

// Seconds from the installed clock, or system time without one. A replacement clock must count in
// seconds too, because kUsageReportInterval is added to its result.
double UsageReportNow()
{
    return gUsageReportClock != nullptr ? gUsageReportClock() : double(std::time(nullptr));
}

// Missing player settings count as no consent to send.
bool SubmitsAnalytics()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetSubmitAnalytics();
}

// Adds no separator between host and path, so the path must bring its own leading slash.
CoreString StatisticsUrl(const char* path)
{
    return JoinReportText({"https://", gHardwareReportSettings.statisticsHost.c_str(), path});
}

// The caller keeps the returned request and gives it up with Release.
WWW* PostStatisticsForm(const char* path, const CoreString& body)
{
    WWWHeaders headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    const CoreString url = StatisticsUrl(path);
    return WWW::Create(url.c_str(), body.c_str(), int(body.size()), headers);
}

// The two-letter code of an engine language number; "" when it has none.
const char* SystemLanguageToCode(int language)
{
    static constexpr const char* kCodes[] = {"af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et",
        "fo", "fi", "fr", "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",
        "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh", "zh"};
    // The table is indexed by the language number: 10 gives "en", while -1 or 42, one past the
    // last entry, gives "".
    if (language < 0 || language >= int(sizeof(kCodes) / sizeof(kCodes[0])))
        return "";
    return kCodes[language];
}

void AppendNumber(CoreString& body, const char* name, long long value)
{
    // The longest long long takes 20 characters with its sign, plus the terminator, so 32 is
    // enough. Digits and a minus sign need no encoding.
    char text[32];
    std::snprintf(text, sizeof(text), "%lld", value);
    body += name;
    body += text;
}
} // namespace

void SetHardwareReportSettings(const HardwareReportSettings& settings)
{
    // While the host is empty neither sender posts, and StatsDone is not set, so a host configured
    // later still gets the hardware report on the next call.
    gHardwareReportSettings = settings;
}

const HardwareReportSettings& GetHardwareReportSettings()
{
    return gHardwareReportSettings;
}

HardwareInfoReporter& GetHardwareInfoReporter()
{
    static HardwareInfoReporter reporter;
    return reporter;
}

void SetUsageReportClock(double (*clock)())
{
    gUsageReportClock = clock;
}

CoreString StripDriverFromVersion(const CoreString& version, const CoreString& driver)
{
    if (driver.empty())
        return version;
    const size_t at = version.find(driver);
    if (at == CoreString::npos || at < 2)
        return version;
    CoreString stripped = version;
    stripped.erase(at - 1, driver.size() + 1);
    return stripped;
}

// Works byte by byte: "a b&c" becomes "a+b%26c", and a two-byte UTF-8 character becomes two
// escapes. A literal '+' or '%' is escaped as well, so it cannot be read back as a space or as the
// start of an escape.
CoreString UrlEncodeFormValue(const CoreString& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    CoreString encoded;
    encoded.reserve(text.size());
    for (char c : text)
    {
        // Where char is signed, bytes above 0x7F would be negative and break both the range test
        // and the index into kHex.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            encoded += '+';
        else if (byte < 0x20 || byte > 0x7E || CoreString("@&;:<>=?\"'/\\!#%+").find(c) != CoreString::npos)
        {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
        else
            encoded += c;
    }
    return encoded;
}

HardwareReportValues CollectHardwareReportValues()
{
    HardwareReportValues values;
    const GraphicsCaps& caps = GetGraphicsCaps();
    values.os = HostApiGetOSDescription();
    values.cpu = HostApiGetCPUName();
    values.gfxName = caps.rendererName;
    values.gfxVendor = caps.vendorName;
    values.gfxDriver = caps.driverVersionText;
    // The digest uses gfxVersion but not gfxDriver, so when the cut succeeds the driver text does
    // not affect the hash through this field.
    values.gfxVersion = StripDriverFromVersion(caps.fullVersionText, caps.driverVersionText);
    values.gfxShader = caps.shaderLevel;
    values.hasGfxDevice = HasGfxDevice();
    // The renderer is asked for only when a device exists; the body leaves out gfxapi otherwise.
    if (values.hasGfxDevice)
        values.gfxApi = GetGfxDevice()->GetRenderer();
    // Format i sets bit i + 1, so bit 0 stays clear and format 3 adds 16. The limit of 31 keeps
    // the shift inside 32 bits.
    for (int i = 0; i < GraphicsCaps::kTextureFormatSlots && i < 31; ++i)
        values.gfxTex |= caps.supportsTextureFormat[i] ? (1u << (i + 1)) : 0u;
    for (int i = 0; i < GraphicsCaps::kRenderTextureFormatSlots; ++i)
        values.gfxRT |= caps.supportsRenderTextureFormat[i] ? (1u << (i + 1)) : 0u;
    const bool flagBits[] = {caps.supportsRenderTextures, caps.supportsRenderToCubemap, caps.supportsShadowSamplers,
        caps.supportsDepthRenderTexture, caps.supportsInstancing, caps.supportsComputeShaders, caps.supports3DTextures,
        caps.supportsRenderTextureMSAA};
    // sizeof gives the number of entries because a bool takes one byte on this platform. The eight
    // flags fill bits 1 to 8, so all of them set gives 510; reordering the array changes what each
    // bit reports.
    for (size_t i = 0; i < sizeof(flagBits); ++i)
        values.gfxFlags |= flagBits[i] ? (1u << (i + 1)) : 0u;
    values.cpuCount = QueryProcessorCount();
    values.cpuFreq = 0;
    values.ram = GetPhysicalMemoryMB();
    values.vram = int(caps.videoMemoryMB);
    // Without a screen manager, screen and dpi keep their initial values.
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        char text[48];
        std::snprintf(text, sizeof(text), "%u x %u", unsigned(screen->GetWidth()), unsigned(screen->GetHeight()));
        values.screen = text;
        values.dpi = int(screen->GetDPI());
    }
    values.platform = kRuntimePlatformiOS;
    values.flags = (1u << 6) | (1u << 11) | (1u << 30) | (1u << 31);
    const char* identifier = GetDeviceIdentifier();
    // A string must not be built from a null pointer, so a missing identifier, like a missing
    // model below, becomes empty.
    values.uuid = identifier != nullptr ? identifier : "";
    const char* model = GetDeviceModel();
    values.model = model != nullptr ? model : "";
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
    {
        values.appId = settings->bundleIdentifier;
        values.projectId = settings->cloudProjectId;
    }
    if (const BuildSettings* build = GetBuildSettingsPtr())
        values.build = build->m_Version;
    return values;
}

CoreString BuildHardwareReportBody(const HardwareReportValues& values, const CoreString& digestPrefix)
{
    // The digest covers the raw values, before form encoding, joined without separators. Changing
    // the order or the set of parts changes the hash for the same device.
    const CoreString digestText = JoinReportText({digestPrefix.c_str(), values.uuid.c_str(), values.os.c_str(),
        values.cpu.c_str(), values.gfxName.c_str(), values.gfxVendor.c_str(), values.gfxVersion.c_str()});
    uint8_t digest[kMD5DigestLength];
    ComputeMD5Digest(digestText.data(), digestText.size(), digest);

    CoreString body;
    body.reserve(1024);
    // The first field has no '&'; the names that follow bring their own.
    AppendField(body, "os=", values.os);
    AppendField(body, "&cpu=", values.cpu);
    AppendField(body, "&gfxname=", values.gfxName);
    AppendField(body, "&gfxvendor=", values.gfxVendor);
    AppendField(body, "&gfxversion=", values.gfxVersion);
    AppendField(body, "&gfxdriver=", values.gfxDriver);
    AppendNumber(body, "&gfxshader=", values.gfxShader);
    if (values.hasGfxDevice)
        AppendNumber(body, "&gfxapi=", values.gfxApi);
    AppendNumber(body, "&gfxtex=", values.gfxTex);
    AppendNumber(body, "&gfxrt=", values.gfxRT);
    AppendNumber(body, "&gfxflags=", values.gfxFlags);
    AppendNumber(body, "&cpucount=", values.cpuCount);
    AppendNumber(body, "&cpufreq=", values.cpuFreq);
    AppendNumber(body, "&ram=", values.ram);
    AppendNumber(body, "&vram=", values.vram);
    AppendField(body, "&screen=", values.screen);
    AppendNumber(body, "&dpi=", values.dpi);
    AppendNumber(body, "&platform=", values.platform);
    AppendNumber(body, "&flags=", values.flags);
    // The 16 digest bytes become 32 hex characters.
    AppendField(body, "&hash=", BytesToHexString(digest, sizeof(digest)));
    AppendField(body, "&appId=", values.appId);
    AppendField(body, "&uuid=", values.uuid);
    AppendField(body, "&model=", values.model);
    AppendField(body, "&radir=", kRadirVersion);
    AppendField(body, "&build=", values.build);
    if (!values.projectId.empty())
        AppendField(body, "&projectId=", values.projectId);
    return body;
}

CoreString BuildUsageReportBody(
    const CoreString& projectId, const char* language, const CoreString& os, const CoreString& appId, const CoreString& uuid)
{
    CoreString body;
    // The project id is left out when empty, whereas the other text fields are sent even without a
    // value.
    if (!projectId.empty())
        AppendField(body, "&projectId=", projectId);
    AppendField(body, "&lang=", language);
    AppendField(body, "&radir=", kRadirVersion);
    AppendField(body, "&os=", os);
    AppendField(body, "&appId=", appId);
    AppendField(body, "&uuid=", uuid);
    AppendNumber(body, "&platform=", kRuntimePlatformiOS);
    return body;
}

void SendHardwareReport(HardwareInfoReporter& reporter)
{
    // Comes before the checks below, so usage reports keep working when the hardware report was
    // sent in an earlier run. The null test keeps a second call from registering the callback
    // again.
    if (gRegisteredReporter == nullptr)
    {
        gRegisteredReporter = &reporter;
        GetGlobalCallbacks().playerPauseChanged.Register(&UsageReportPauseCallback);
    }
    // No statistics host configured: there is nowhere to send to.
    if (gHardwareReportSettings.statisticsHost.empty())
        return;
    if (!IsInteractiveSession() || !SubmitsAnalytics() || GetBoolPreference("StatsDone", false))
        return;
    // Marked first: a failed post is not retried.
    SetBoolPreference("StatsDone", true);
    const CoreString body = BuildHardwareReportBody(CollectHardwareReportValues(), gHardwareReportSettings.digestPrefix);
    // Releases the previous request before its pointer is overwritten, since the reporter holds
    // only one of this kind.
    if (reporter.hardwareRequest != nullptr)
        reporter.hardwareRequest->Release();
    reporter.hardwareRequest = PostStatisticsForm("/HWStats.cgi", body);
}

// Pause and resume both push the due time to 1800 seconds from now, but only a resume sends. After
// a pause at 1000 the due time is 2800: a resume at 2000 sends nothing and moves it to 3800, while
// a resume at 3000 sends and moves it to 4800. With analytics off, the due time is not touched.
void UsageReportPauseCallback(bool paused)
{
    if (!SubmitsAnalytics())
        return;
    const double now = UsageReportNow();
    if (gRegisteredReporter != nullptr && !paused && now >= gUsageReportDueTime)
        SendUsageReport(*gRegisteredReporter);
    gUsageReportDueTime = now + kUsageReportInterval;
}

// Does not check the analytics setting itself; the pause callback does that before calling.
// Missing player settings leave the project and app ids empty, and the report is still sent.
void SendUsageReport(HardwareInfoReporter& reporter)
{
    if (gHardwareReportSettings.statisticsHost.empty())
        return;
    CoreString projectId, appId;
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
    {
        projectId = settings->cloudProjectId;
        appId = settings->bundleIdentifier;
    }
    const char* uuid = GetDeviceIdentifier();
    const CoreString body = BuildUsageReportBody(projectId, SystemLanguageToCode(GetSystemLanguage()),
        HostApiGetOSDescription(), appId, uuid != nullptr ? uuid : "");
    if (reporter.usageRequest != nullptr)
        reporter.usageRequest->Release();
    reporter.usageRequest = PostStatisticsForm("/HWStatsUpdate.cgi", body);
}

// Pointers are cleared after Release, so a second call does not release them again. Clearing
// gRegisteredReporter lets a later SendHardwareReport register the callback anew.
void ShutdownHardwareInfoReporter(HardwareInfoReporter& reporter)
{
    if (reporter.hardwareRequest != nullptr)
    {
        reporter.hardwareRequest->Release();
        reporter.hardwareRequest = nullptr;
    }
    if (reporter.usageRequest != nullptr)
    {
        reporter.usageRequest->Release();
        reporter.usageRequest = nullptr;
    }
    GetGlobalCallbacks().playerPauseChanged.Unregister(&UsageReportPauseCallback);
    gRegisteredReporter = nullptr;
}
