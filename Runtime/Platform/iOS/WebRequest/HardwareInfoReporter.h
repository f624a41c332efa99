#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>

class WWW;

// Where the statistics go. Both empty by default: without a host nothing is sent; the digest
// prefix leads the text the report's hash is taken over. Set by the program before start-up.
struct HardwareReportSettings
{
    CoreString statisticsHost; // "https://<statisticsHost>/HWStats.cgi"
    CoreString digestPrefix;
};
void SetHardwareReportSettings(const HardwareReportSettings& settings);
const HardwareReportSettings& GetHardwareReportSettings();

// The process's one reporter: the hardware report's request and the usage report's request.
// Main thread.
class HardwareInfoReporter
{
public:
    virtual ~HardwareInfoReporter() = default;
    // An advertising-identifier answer; this platform never asks for one.
    virtual void OnAdsIdAnswer(const char* /*identifier*/, bool /*trackingEnabled*/) { }

    WWW* hardwareRequest = nullptr;
    WWW* usageRequest = nullptr;
};
HardwareInfoReporter& GetHardwareInfoReporter();

// The values the hardware report lists.
struct HardwareReportValues
{
    CoreString os, cpu, gfxName, gfxVendor, gfxVersion, gfxDriver;
    int gfxShader = 0;
    bool hasGfxDevice = false;
    int gfxApi = 0;
    uint32_t gfxTex = 1, gfxRT = 1, gfxFlags = 1;
    int cpuCount = 0, cpuFreq = 0, ram = 0, vram = 0;
    CoreString screen;
    int dpi = 0;
    int platform = 8;
    uint32_t flags = 0;
    CoreString uuid, model, appId, projectId, build;
};
HardwareReportValues CollectHardwareReportValues();
// The version text without the driver text and the one character before it, when the driver
// text occurs at position 2 or later.
CoreString StripDriverFromVersion(const CoreString& version, const CoreString& driver);
// Form escaping: a space becomes "+"; control bytes, bytes above 0x7E and @&;:<>=?"'/\!#%+
// become "%" and two lower-case hex digits.
CoreString UrlEncodeFormValue(const CoreString& text);
// "os=...&cpu=...", the fields in their order, every value form-escaped.
CoreString BuildHardwareReportBody(const HardwareReportValues& values, const CoreString& digestPrefix);
CoreString BuildUsageReportBody(
    const CoreString& projectId, const char* language, const CoreString& os, const CoreString& appId, const CoreString& uuid);

// At the graphics start-up, every launch: registers the pause callback the first time, then
// posts the hardware report once per installation ("StatsDone").
void SendHardwareReport(HardwareInfoReporter& reporter);
void UsageReportPauseCallback(bool paused);
void SendUsageReport(HardwareInfoReporter& reporter);
// The player's last shut-down step: releases both requests and removes the pause callback.
void ShutdownHardwareInfoReporter(HardwareInfoReporter& reporter);

// Seconds since 1970 for the usage report's due time; tests replace it (null restores).
void SetUsageReportClock(double (*clock)());
