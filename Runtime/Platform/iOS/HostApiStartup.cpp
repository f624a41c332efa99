/*
 * Takes the engine through its life in stages the host calls in turn: runtime start, engine
 * without graphics, graphics device, first scene, shutdown. Each stage builds on state left by the
 * one before, so the order matters. Failures detected along the way print a line and end the
 * process instead of returning an error to the host. The engine reaches back to the host through
 * the service tables filled in here and through the present hook set before the device is created.
 */
#include "Runtime/Platform/iOS/HostApi.h"

#include "Platform/AppKit/Application.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Utilities/PlayerPrefs.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Platform/iOS/ApplicationFolders.h"
#include "Runtime/Platform/iOS/AssetCatalogFileSystemHandler.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostEvents.h"
#include "Runtime/Platform/iOS/HostKeyboard.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Platform/iOS/WebRequest/HardwareInfoReporter.h"
#include "Runtime/Player/PlayerHostServices.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/Screenshots.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// The engine's threads (job workers, the loading thread) may be running: static destructors must
// not run under them, so the process ends without them once the line is out.
[[noreturn]] void ExitWithStartupFailure(const char* message)
{
    PrintToConsole("   %s\n", message);
    // _Exit need not write out buffered stdio output, so every open output stream is flushed by
    // hand first; otherwise the message could be lost.
    std::fflush(nullptr);
    std::_Exit(1);
}

void NotifyHostOfFrameRate()
{
    // The service slot takes a function without arguments, so the target rate is fetched here at
    // the moment of the notification.
    NotifyFrameRateChange(GetTargetFrameRate());
}

void SendProcessHardwareReport()
{
    SendHardwareReport(GetHardwareInfoReporter());
}

void ShutdownProcessHardwareReport()
{
    ShutdownHardwareInfoReporter(GetHardwareInfoReporter());
}

void InstallHostLoopServices()
{
    // Both service tables are read, changed and written back whole, so entries installed earlier
    // by other code survive. Building a fresh table here would drop them.
    PlayerLoopServices services = GetPlayerLoopServices();
    services.deliverHostEvents = &DeliverHostEvents;
    services.targetFrameRateChanged = &NotifyHostOfFrameRate;
    SetPlayerLoopServices(services);
    PlayerHostServices host = GetPlayerHostServices();
    host.savePlayerPreferences = &PlayerPrefs::Sync;
    host.resetTouchState = &ShutdownInput;
    host.initializeHardwareReport = &SendProcessHardwareReport;
    host.shutdownHardwareReport = &ShutdownProcessHardwareReport;
    host.hideOnScreenKeyboard = &HostApiHideKeyboard;
    SetPlayerHostServices(host);
    InstallScreenManagerServices();
}

void ApplyOrientationSettings()
{
    // Without loaded settings neither the orientation mask nor the requested orientation is
    // touched.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    ScreenManagerIPhone::SetEnabledOrientationMask(OrientationMaskFromSettings(settings->allowedAutorotateToPortrait,
        settings->allowedAutorotateToPortraitUpsideDown, settings->allowedAutorotateToLandscapeRight,
        settings->allowedAutorotateToLandscapeLeft));
    ScreenManagerIPhone::RequestHostOrientation(RequestedOrientationFromDefault(settings->defaultScreenOrientation));
}
} // namespace

void HostApiStartRuntime(int argumentCount, const char* const* arguments)
{
    // Installed ahead of StartRuntime, so the services are already in place for whatever the
    // runtime does while starting.
    InstallLocalFileSystemHostServices();
    StartRuntime(argumentCount, arguments);
    SetupCommandLineArguments(argumentCount, arguments);
}

void HostApiInitEngineNoGraphics(const char* bundlePath)
{
    const CoreString dataFolder = AppendPathComponent(bundlePath, "Data");
    // Managed lies inside Data, which lies inside the bundle. The same folder serves as both
    // directory arguments of the scripting runtime below.
    const CoreString managedFolder = AppendPathComponent(dataFolder, "Managed");
    const char* const runtimeArguments[] = {""};
    if (!InitScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), 1, runtimeArguments))
        ExitWithStartupFailure("RI2ZIZ intialization failed");
    MountAssetCatalogFileSystem();
    if (!PlayerInitEngineNoGraphics(dataFolder.c_str(), bundlePath))
        ExitWithStartupFailure("engine intialization failed");
    // These two follow the engine initialisation: the orientation step reads the player settings
    // and silently does nothing while there are none.
    InstallHostLoopServices();
    ApplyOrientationSettings();
}

namespace
{
// The host presents its displays and takes a pending screenshot from the main one as it does;
// a request no display took (none built, or the present suppressed) is read from the current
// target, where the frame still is.
void PresentThroughHost()
{
    HostApiReportFrameStats();
    CaptureScreenshotIfRequested();
}
} // namespace

void HostApiInitEngineGraphics()
{
    // Each present of the device reports to the host, unless a stand-in was installed first.
    if (GetGraphicsPresentHook() == nullptr)
        SetGraphicsPresentHook(&PresentThroughHost);
    // The host's choice must be recorded before InitializeGfxDevice creates a device. With no
    // selection callback installed, the value passed is 0.
    SetHostRenderingApi(RadirSelectedRenderingAPI());
    if (InitializeGfxDevice(0) == nullptr)
        ExitWithStartupFailure("gfx device intialization failed");
    // A host without a notifyGfxInited callback passes this test; only a callback that returns
    // false ends the process here.
    if (!NotifyGfxInited())
        ExitWithStartupFailure("gfx device intialization failed");
    if (!PlayerInitEngineGraphics())
        ExitWithStartupFailure("gfx intialization failed");
    StartMotionSensors();
    ResetInput();
}

void HostApiLoadFirstScene()
{
    if (!LoadStartupScene())
        ExitWithStartupFailure("first scene load failed");
    // A player without a graphics device still loads its scene and just skips the frame
    // statistics.
    if (HasGfxDevice())
        GetGfxDevice()->BeginFrameStats();
}

void HostApiShutdown()
{
    // Teardown runs from the dependants down: the player goes before the graphics device it draws
    // with, the device before the master context its GL objects live in, and the runtime last.
    UnmountAssetCatalogFileSystem();
    ShutdownPlayer(true);
    ShutdownGfxDevice();
    DestroyMasterGraphicsContext();
    StopRuntime();
}

int OrientationMaskFromSettings(bool portrait, bool portraitUpsideDown, bool landscapeRight, bool landscapeLeft)
{
    // Landscape right is the third parameter but has bit 8, while landscape left, the fourth, has
    // bit 4. Portrait with landscape left gives 1 | 4 = 5, and all four give 15.
    return (portrait ? 1 : 0) | (portraitUpsideDown ? 2 : 0) | (landscapeRight ? 8 : 0) | (landscapeLeft ? 4 : 0);
}

int RequestedOrientationFromDefault(int defaultScreenOrientation)
{
    // The result is not simply the setting plus one, because the middle values cross over: 2 gives
    // 4 and 3 gives 3, while 0, 1 and 4 give 1, 2 and 5. Anything outside 0 to 4 returns 0 before
    // the table is read.
    static constexpr int kRequested[] = {1, 2, 4, 3, 5};
    if (defaultScreenOrientation < 0 || defaultScreenOrientation > 4)
        return 0;
    return kRequested[defaultScreenOrientation];
}

int HostApiGetBackgroundBehavior()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Until the player settings exist the host is told 0.
    return settings != nullptr ? settings->iosAppInBackgroundBehavior : 0;
}

void HostApiSetLogHandler(ConsoleHandler handler)
{
    SetConsoleHandler(handler);
}

bool HostApiOpenURL(const char* url)
{
    return PlatformOpenURL(url);
}

int HostApiAlwaysTrue()
{
    return 1;
}
