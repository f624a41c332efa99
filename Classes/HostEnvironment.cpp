#include "Classes/HostEnvironment.h"

#include "Classes/DisplayManager.h"
#include "Classes/HostState.h"
#include "Classes/MetalHelper.h"
#include "Classes/RadirAppController.h"
#include "Classes/UI/RadirView.h"
#include "Game/GameRegistration.h"
#include "Game/Services/AnalyticsLogClient.h"
#include "Game/Services/Kit/CachedLeaderboardSource.h"
#include "Game/Services/Kit/GameCenterServiceClient.h"
#include "Game/Services/Kit/KitGameServiceViews.h"
#include "Game/Services/News/KitNewsClient.h"
#include "Game/Services/Recording/RecorderGameplayRecording.h"
#include "NativeKits/NativeKitHost.h"
#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/GameService/GameService.h"
#include "Platform/System/PrivateFiles.h"
#include "Runtime/Animator/AnimationRegistration.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/Cameras/Drawing/DrawUtil.h"
#include "Runtime/Canvas/CanvasRegistration.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceStats.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Device/Metal/MetalHostHooks.h"
#include "Runtime/Device/ScreenshotDeviceServices.h"
#include "Runtime/Fonts/FontsRegistration.h"
#include "Runtime/GlobalIllumination/GlobalIlluminationModule.h"
#include "Runtime/IMGUI/IMGUIRegistration.h"
#include "Runtime/LegacyNetwork/LegacyNetworkRegistration.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Particles/ParticlesRegistration.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Physics3D/Physics3DRegistration.h"
#include "Runtime/Platform/iOS/AdBindings.h"
#include "Runtime/Platform/iOS/DeviceInfo.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostQueryBindings.h"
#include "Runtime/Platform/iOS/PlayerPrefsBindings.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterBindings.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterState.h"
#include "Runtime/Platform/iOS/Services/Notifications/NotificationBindings.h"
#include "Runtime/Platform/iOS/SystemFontLookup.h"
#include "Runtime/Platform/iOS/TouchScreenKeyboardBindings.h"
#include "Runtime/Platform/iOS/WebRequest/WWWBindings.h"
#include "Runtime/RenderLoops/RenderLoopsRegistration.h"
#include "Runtime/Texturing/TexturingRegistration.h"
#include "ScriptApi/ImmediateGUI/ImmediateGUIRegistration.h"
#include "ScriptApi/ScriptApiRegistration.h"
#include "ScriptApi/Widgets/InputField/GUIEventTextInput.h"
#include "ScriptApi/Widgets/WidgetsRegistration.h"
#include "Tools/SampleDataBuilder/SampleScripts/SampleScripts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <string>
#include <sys/stat.h>
#include <typeinfo>
#include <unistd.h>

namespace
{
std::terminate_handler gPreviousTerminateHandler = nullptr;

std::string CurrentExceptionTypeName()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr)
        return "unknown";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type->name();
    std::free(demangled);
    return name;
}

std::string CurrentExceptionReason()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return "";
    try
    {
        std::rethrow_exception(current);
    }
    catch (const std::exception& exception)
    {
        return exception.what();
    }
    catch (...)
    {
        return "";
    }
}

std::string CallStackSymbols()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    for (int i = 0; symbols != nullptr && i < count; ++i)
    {
        text += symbols[i];
        text += '\n';
    }
    std::free(symbols);
    return text;
}
} // namespace

void InstallUncaughtExceptionHandler()
{
    gPreviousTerminateHandler = std::set_terminate(&HandleUncaughtException);
}

void HandleUncaughtException()
{
    SystemLog("Uncaught exception: %s: %s\n%s", CurrentExceptionTypeName().c_str(), CurrentExceptionReason().c_str(),
        CallStackSymbols().c_str());
    if (gPreviousTerminateHandler != nullptr)
        gPreviousTerminateHandler();
    std::abort();
}

static bool IsSameOpenFile(int first, int second)
{
    struct stat a
    {
    };
    struct stat b
    {
    };
    return fstat(first, &a) == 0 && fstat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int LogToSystemConsole(int /*logType*/, const char* format, va_list args)
{
    SystemLogV(format, args);
    return 1;
}

void InitHostEnvironment()
{
    InstallUncaughtExceptionHandler();
    SetSystemVersionFlags(PlatformSystemVersion().c_str());
    // A pipe or a closed standard output has no position: nobody may be reading it, so console
    // lines also go to the system log. Not when the system log is that same file (a terminal,
    // `2>&1`): the reader would get every line twice.
    std::fputc('\n', stdout);
    if (std::ftell(stdout) < 0 && !IsSameOpenFile(STDOUT_FILENO, STDERR_FILENO))
        HostApiSetLogHandler(&LogToSystemConsole);
}

void RegisterScriptingModules() { }

// The device's game service: the stand-in over "GameService" in the Library folder. It lives
// for the process: its worker may still wait when the process ends.
void StartGameService()
{
    if (GetGameCenterService() != nullptr)
        return;
    const std::string library = GetLibraryPath();
    if (library.empty())
        return;
    const std::string folder = library + "/GameService";
    if (!CreatePrivateFolders(folder))
        return;
    GameService* service = new GameService(folder);
    // The game's boards are level times: the fastest ranks first, unless the service's own
    // fixtures give a board another order.
    service->SetDefaultLeaderboardOrder(GameLeaderboardOrder::kLowerFirst);
    SetGameCenterService(service);
}

// The kit's screens pause the player through the host, over the application's root view
// controller, and it shares pictures of the engine's view.
void InstallNativeKitHost()
{
    NativeKitHost host;
    host.setPaused = &HostApiSetPaused;
    host.rootViewController = &GetRootViewController;
    host.engineView = [] { return static_cast<View*>(GetAppRadirView()); };
    host.gameService = &GetGameCenterService;
    SetNativeKitHost(host);
}

void SetHostFeatureFlags()
{
    GetHostState().gyroscopeFeature = false;
    GetHostState().stylusPrecisionFeature = false;
}

void InstallMetalHostHooks()
{
    // The Metal back end sits below the host: it reaches the host's device choice, version flag,
    // main display and frame callbacks through these hooks.
    MetalHostHooks hooks;
    hooks.getMetalDevice = [] { return GetMetalDevice(); };
    hooks.getCommandQueue = [] { return GetMainDisplayCommandQueue(); };
    hooks.getScreenSize = [](uint32_t& width, uint32_t& height) { HostScreenSize(width, height); };
    hooks.startFrameRendering = [] { StartFrameRenderingOnDisplays(); };
    hooks.getMainDisplaySurfaces = [](RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
    {
        color = GetMainDisplayColorSurface();
        depth = GetMainDisplayDepthSurface();
    };
    hooks.isIOS81OrLater = [] { return GetHostState().iOS81OrNewer; };
    hooks.initMainDisplayRendering = [] { InitMainDisplayRendering(); };
    hooks.present = [](const RadirFrameStats& stats) { NotifyPresent(stats); };
    // The device's Clear takes its pass context read-only; the clear pass reads it the same way.
    hooks.drawClearQuad = [](uint32_t flags, const ColorRGBAf& color, const ShaderPassContext& context)
    { DrawClearQuad(flags, color, const_cast<ShaderPassContext&>(context)); };
    SetMetalHostHooks(hooks);
    RegisterGfxDeviceMetal();
}

void RegisterProgramModules()
{
    // Each library above the player adds its registration call here, before the engine starts.
    RegisterScriptApi();
    RegisterImmediateGUI();
    RegisterWidgets();
    // Text entry reads the GUI's event queue and copy buffer, which the player has.
    RadirEngine::UI::GUIEventTextInput::Install();
    RegisterSampleScripts();
    RegisterGame();
    RegisterAnimation();
    RegisterAudio();
    RegisterParticles();
    RegisterPhysics2D();
    RegisterPhysics3D();
    RegisterLegacyNetwork();
    RegisterTexturing();
    RegisterMaterials();
    RegisterCameras();
    RegisterMeshRendering();
    RegisterGlobalIllumination();
    RegisterRenderLoops();
    RegisterCanvas();
    RegisterIMGUI();
    RegisterFonts();
    InstallSystemFontLookup();
    RegisterGfxDeviceGLES();
    InstallMetalHostHooks();
    RegisterDeviceInternalCalls();
    RegisterPlayerPrefsInternalCalls();
    RegisterHostQueryInternalCalls();
    RegisterWWWInternalCalls();
    RegisterNotificationInternalCalls();
    RegisterGameCenterInternalCalls();
    InstallPlatformServiceLoopSteps();
    StartGameService();
    InstallNativeKitHost();
    // The game's scores, achievements and leaderboard screens go through the kit's manager.
    Game::Kit::GameCenterServiceClient::Install();
    Game::Kit::CachedLeaderboardSource::Install();
    Game::Kit::KitGameServiceViews::Install();
    // The device's own clients: the news kit's more-games page, the analytics log, the recorder.
    Game::KitNewsClient::Install();
    Game::AnalyticsLogClient::Install();
    Game::RecorderGameplayRecording::Install();
    RegisterTouchScreenKeyboardInternalCalls();
    RegisterAdInternalCalls();
    InstallScreenshotDeviceServices();
}

bool SetRasteriserThreadCount(int workerCount)
{
    if (std::getenv("LP_NUM_THREADS") != nullptr)
        return false;
    return setenv("LP_NUM_THREADS", std::to_string(std::max(workerCount, 0)).c_str(), 0) == 0;
}
