#include "Classes/HostEnvironment.h"
#include "Classes/RadirMain.h"
#include "Classes/Tests/ChildProcess.h"
#include "Classes/Tests/PlayerRunTest.h"
#include "Classes/Tests/SampleFramePixels.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/System/MonotonicClock.h"
#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Module/AnimRuntimeAnimation.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GlobalIlluminationModule.h"
#include "Runtime/GlobalIllumination/HLRTManager.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Skinning/AnimatedPoseSkinning.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostKeyboard.h"
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/Texture2D.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Controls/SelectableColors.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/Physics2DRaycaster.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleScene.h"
#include "Tools/SampleDataBuilder/SampleTexture.h"
#include <gtest/gtest-spi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

// A script of the host's tests: prints each pointer press event it gets, with the frame.
namespace HostTests
{
struct TapRecorder : RadirEngine::MonoBehaviour
{
    static void Print(const char* event)
    {
        std::printf("tap: %s in frame %d\n", event, GetTimeManager().GetFrameCount());
    }
    void HandlePointerDown(RadirEngine::UI::PointerEventRecord*) { Print("down"); }
    void HandlePointerUp(RadirEngine::UI::PointerEventRecord*) { Print("up"); }
    void HandlePointerClick(RadirEngine::UI::PointerEventRecord* eventData)
    {
        Print(("click " + std::to_string(eventData->GetClickCount())).c_str());
    }
};
RADIR_MANAGED_TYPE(TapRecorder);

RADIR_MANAGED_CLASS(TapRecorder, RadirEngine::MonoBehaviour, "", "TapRecorder")
{
    builder.AddInterface<RadirEngine::UI::PointerDownHandler>();
    builder.AddInterface<RadirEngine::UI::PointerUpHandler>();
    builder.AddInterface<RadirEngine::UI::PointerClickHandler>();
    RADIR_METHOD(HandlePointerDown);
    RADIR_METHOD(HandlePointerUp);
    RADIR_METHOD(HandlePointerClick);
}

// Listens to a button's click.
struct ClickRecorder : RadirEngine::MonoBehaviour
{
    void OnClick() { TapRecorder::Print("button click"); }
};
RADIR_MANAGED_TYPE(ClickRecorder);

RADIR_MANAGED_CLASS(ClickRecorder, RadirEngine::MonoBehaviour, "", "ClickRecorder")
{
    RADIR_METHOD(OnClick);
}
} // namespace HostTests

namespace
{
// Codes a child returns for the check that failed; 0 is success.
enum ChildFailure : int
{
    kNoSceneLoaded = 10,
    kFramesNotRun,
    kManagersOutOfOrder,
    kObjectsLeft,
    kRuntimeGuardBroken,
    kFirstSceneLoadStarted,
    kCrateNotOnItsBody,
    kCrateDidNotFall,
    kFrameTimeNotStarted,
};

// The engine's clock run ahead by one 60 Hz frame per reading, so frames that take far less
// than that still advance game time as the player's fast-forwarded run loop does.
double CrateFrameClock()
{
    static double ahead = 0.0;
    ahead += 1.0 / 60.0;
    return GetMonotonicSeconds() + ahead;
}

// Records the slots of the managers in the order they go during shut-down.
std::vector<int>& DestroyedManagerSlots()
{
    static std::vector<int> slots;
    return slots;
}

void RecordManagerDestroyed(void* slot, Object*, int eventType)
{
    if (eventType == kObjectEventWillDestroy)
        DestroyedManagerSlots().push_back(int(reinterpret_cast<intptr_t>(slot)));
}

// Slots from the highest down, PlayerSettings' slot 0 last.
bool ManagersWentInReverseSlotOrder()
{
    const std::vector<int>& slots = DestroyedManagerSlots();
    if (slots.size() < 2 || slots.back() != kPlayerSettingsSlot)
        return false;
    for (size_t i = 1; i < slots.size(); ++i)
    {
        if (slots[i] >= slots[i - 1])
            return false;
    }
    return true;
}

int CountLiveObjects(int classID)
{
    dynamic_array<InstanceID> instanceIDs(kMemTempAlloc);
    Object::FindInstanceIDsOfType(classID, instanceIDs, false);
    return int(instanceIDs.size());
}

// The phone's own portrait screen and a small landscape one, with the back buffer each gives.
struct ScreenCase
{
    const char* name;
    PlatformScreen screen;
    bool landscape;
    int width;
    int height;
};
std::vector<ScreenCase> SampleScreens()
{
    return {
        {"portrait", PlatformMainScreen(), false, 750, 1334},
        {"640x360", PlatformScreen {640.0f, 360.0f, 1.0f}, true, 640, 360},
    };
}

using HostStartupTests = PlayerRunTest;

TEST_F(HostStartupTests, LaunchRunsTheLifeCycleInOrderAndEndsWithStatusZero)
{
    BuildData(SampleDataOptions {});
    const ChildResult run = RunPlayer({"--frames", "6"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(OccurInOrder(run.output,
        {"-> applicationDidFinishLaunching()\n", "-> applicationDidBecomeActive()\n",
            "Initialize engine version: 5.3.4p5 (83b1f50dd5b8)\n", "-> applicationWillTerminate()\n",
            "RadirPlayer: start-up ", "RadirPlayer: memory peak: engine ", " MiB (ALLOC_", "), resident ",
            " MiB anonymous (engine, GL driver, C library), ", "; GL rasteriser threads "}))
        << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Initialize engine version:"), 1u) << run.output;
    // Two frames from the first showing, then one per tick.
    EXPECT_NE(run.output.find(" 6 frames (+2 start-up) in "), std::string::npos) << run.output;
    // Quiet by default: plain log lines without their file block, no extension list.
    EXPECT_EQ(CountOccurrences(run.output, "(Filename:"), 0u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "GL_EXT_"), 0u) << run.output;
}

// A touch script alone says how long its run lasts: without --frames the run goes on past the 300
// frames until a second after its last line (at 12 s: more than 300 frames at either rate the
// sample data runs at); --frames still ends it where it says.
TEST_F(HostStartupTests, ATouchScriptRunWithoutFramesLastsUntilItsLastLine)
{
    BuildData(SampleDataOptions {});
    const std::string script = m_Bundle + "/late.txt";
    FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("0.5 0 began 100 200\n0.6 0 ended 100 200\n12.0 1 cancelled 660 5\n", file);
    std::fclose(file);
    const ChildResult whole = RunPlayer({"--touches", script});
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    const size_t at = whole.output.find("RadirPlayer: start-up ");
    ASSERT_NE(at, std::string::npos) << whole.output;
    const size_t frames = whole.output.find(" ms, ", at);
    ASSERT_NE(frames, std::string::npos);
    EXPECT_GT(std::atoi(whole.output.c_str() + frames + 5), 300) << whole.output.substr(at);
    const ChildResult counted = RunPlayer({"--touches", script, "--frames", "6"});
    EXPECT_NE(counted.output.find(" 6 frames (+2 start-up) in "), std::string::npos) << counted.output;
}

TEST_F(HostStartupTests, HelpListsTheOptionsAndVerboseAddsTheDeveloperLines)
{
    const ChildResult help = RunPlayer({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_TRUE(OccurInOrder(
        help.output, {"usage: RadirPlayer", "--frames N", "--touches FILE", "--sensors FILE", "--verbose", "--help"}))
        << help.output;
    EXPECT_EQ(CountOccurrences(help.output, "Initialize engine version:"), 0u) << help.output;

    BuildData(SampleDataOptions {});
    const ChildResult verbose = RunPlayer({"--frames", "2", "--verbose"});
    EXPECT_EQ(verbose.exitCode, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("(Filename: "), std::string::npos) << verbose.output;
    EXPECT_NE(verbose.output.find("GL_EXT_"), std::string::npos) << verbose.output;
    // The extension list, between the version lines and the device line, comes in whole names:
    // a name cut in two would leave a word that does not start with "GL_".
    const size_t listStart = verbose.output.find('\n', verbose.output.find("GLES:")) + 1;
    const size_t listEnd = verbose.output.find("OPENGL LOG:", listStart);
    ASSERT_NE(listEnd, std::string::npos) << verbose.output;
    std::istringstream words(verbose.output.substr(listStart, listEnd - listStart));
    for (std::string word; words >> word;)
        EXPECT_EQ(word.rfind("GL_", 0), 0u) << word;
}

TEST_F(HostStartupTests, StartupFailuresEndWithTheirLineAndStatusOne)
{
    struct Case
    {
        const char* name;
        SampleDataOptions options;
        bool removeMetadata;
        std::vector<const char*> lines;
        bool noGLDriver = false; // EGL finds no driver, so no context can be made
        // A screen past GL's largest renderbuffer: the context is made, the display's surface not.
        bool hugeScreen = false;
    };
    const PlatformScreen huge {9000.0f, 9000.0f, 2.0f};
    SampleDataOptions noManagers;
    noManagers.omitGlobalGameManagers = true;
    SampleDataOptions noQuality;
    noQuality.omitManager = "QualitySettings";
    SampleDataOptions noScenes;
    noScenes.emptySceneList = true;
    const Case cases[] = {
        {"missing globalgamemanagers", noManagers, false,
            {"No GlobalGameManagers file was found, quitting player!\n", "   engine intialization failed\n"}},
        {"missing manager object", noQuality, false,
            {"PlayerInitEngineNoGraphics settings: Failed to load QualitySettings (internal index #11).\r\nMost "
             "likely data file is corrupted, or built with mismatching\r\neditor and platform support versions.\n",
                "   engine intialization failed\n"}},
        {"no scripting metadata", SampleDataOptions {}, true, {"   RI2ZIZ intialization failed\n"}},
        {"empty scene list", noScenes, false,
            {"The build settings list no scenes, so there is no first scene to load.", "   first scene load failed\n"}},
        {"no GL context", SampleDataOptions {}, false,
            {"OpenGL ES context could not be created: ", "   gfx device intialization failed\n"}, true},
        {"no display surface", SampleDataOptions {}, false, {"   gfx device intialization failed\n"}, false, true},
    };
    for (const Case& entry : cases)
    {
        BuildData(entry.options);
        if (entry.removeMetadata)
            std::filesystem::remove_all(m_DataFolder + "/Managed");
        if (entry.noGLDriver)
            setenv("LIBGL_DRIVERS_PATH", "/nonexistent", 1);
        const ChildResult run = entry.noGLDriver ? RunPlayerProgram({"--frames", "3"})
                                                 : RunPlayer({"--frames", "3"}, entry.hugeScreen ? &huge : nullptr);
        unsetenv("LIBGL_DRIVERS_PATH");
        if (entry.hugeScreen)
        {
            EXPECT_EQ(run.output.find("OpenGL ES context could not be created"), std::string::npos) << run.output;
        }
        EXPECT_EQ(run.exitCode, 1) << entry.name << "\n" << run.output;
        for (const char* line : entry.lines)
            EXPECT_NE(run.output.find(line), std::string::npos) << entry.name << ": " << line << "\n" << run.output;
        EXPECT_EQ(run.output.find("-> applicationWillTerminate()"), std::string::npos) << entry.name;
        std::filesystem::remove_all(m_DataFolder);
    }
}

// A first scene that cannot be read is a failed start-up, not a run of empty frames.
TEST_F(HostStartupTests, MissingOrDamagedFirstSceneEndsWithStatusOne)
{
    for (const char* file : {"level0", "sharedassets0.assets"})
    {
        for (const bool damaged : {false, true})
        {
            BuildData(SampleDataOptions {});
            const std::string path = m_DataFolder + "/" + file;
            if (damaged)
                std::filesystem::resize_file(path, 40);
            else
                std::filesystem::remove(path);
            const ChildResult run = RunPlayer({"--frames", "3"});
            EXPECT_EQ(run.exitCode, 1) << file << " damaged " << damaged << "\n" << run.output;
            EXPECT_NE(run.output.find("   first scene load failed\n"), std::string::npos) << file << "\n" << run.output;
            EXPECT_EQ(run.output.find("-> applicationWillTerminate()"), std::string::npos) << file;
            std::filesystem::remove_all(m_DataFolder);
        }
    }
}

// A game object stored without its Transform (a damaged "level0") is refused by name, file and
// path id instead of taking its components down with it.
TEST_F(HostStartupTests, SceneWithAGameObjectWithoutTransformEndsWithStatusOne)
{
    BuildData(SampleDataOptions {});
    std::filesystem::copy_file(RADIR_SERIALIZED_FILE_CORPUS "/player-level0-missing-transform",
        m_DataFolder + "/level0", std::filesystem::copy_options::overwrite_existing);
    const ChildResult run = RunPlayer({"--frames", "3"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("' (path id "), std::string::npos) << run.output;
    EXPECT_NE(
        run.output.find(" of 'level0') has no Transform: it is not loaded, nor are its components."), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("   first scene load failed\n"), std::string::npos) << run.output;
}

// Whatever goes wrong during a run shows in its status and in the error log, not in the console
// alone: the run goes on to its end and then ends with status 1.
TEST_F(HostStartupTests, ErrorsDuringTheRunEndWithStatusOneAndReachTheErrorLog)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::string& data)> damage;
        std::vector<std::string> arguments;
        const char* logged; // a part of the error log's text
    };
    const std::string touches = m_Bundle + "/touches.txt";
    const Case cases[] = {
        {"undamaged", [](const std::string&) {}, {}, nullptr},
        {"zeroed sound banks",
            [](const std::string& data)
            {
                const std::string path = data + "/sharedassets0.resource";
                const auto size = std::filesystem::file_size(path);
                std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size_t(size), '\0');
            },
            {}, "for resource sharedassets0.resource"},
        {"sprite shader text replaced",
            [](const std::string& data)
            {
                const std::string path = data + "/radir default resources";
                std::ifstream in(path, std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                in.close();
                const size_t at = bytes.find("Shader \"Sprites/Default\"");
                ASSERT_NE(at, std::string::npos);
                bytes.replace(at, 8, "%%%%%%%%");
                std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
            },
            {}, "Parse error"},
        {"stale touch",
            [touches](const std::string&)
            {
                // The same finger pressed again without lifting: the first touch goes stale.
                std::ofstream(touches) << "0.0 0 began 100 100\n0.1 0 began 120 120\n0.2 0 ended 120 120\n";
            },
            {"--touches", touches}, "Stale touch detected!"},
    };
    for (const Case& entry : cases)
    {
        BuildData(SampleDataOptions {});
        entry.damage(m_DataFolder);
        const std::string errorLog = m_Bundle + "/errors.log";
        std::vector<std::string> arguments = {"--frames", "20"};
        arguments.insert(arguments.end(), entry.arguments.begin(), entry.arguments.end());
        setenv("RADIR_ERROR_LOG", errorLog.c_str(), 1);
        const ChildResult run = RunPlayer(arguments);
        unsetenv("RADIR_ERROR_LOG");
        std::ifstream file(errorLog);
        const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        file.close();
        EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << entry.name << "\n"
                                                                                       << run.output;
        if (entry.logged == nullptr)
        {
            EXPECT_EQ(run.exitCode, 0) << entry.name << "\n" << run.output;
            // As the smoke run of scripts/test allows: the start-up lookups of script classes the
            // script API does not have yet, and the allocator's note under the sanitizer.
            std::istringstream lines(logged);
            for (std::string line; std::getline(lines, line);)
                EXPECT_TRUE(line.rfind("Unable to find ", 0) == 0 || line.rfind("  ", 0) == 0
                    || line == "Using memoryadresses from more that 16GB of memory")
                    << entry.name << ": " << line;
        }
        else
        {
            EXPECT_EQ(run.exitCode, 1) << entry.name << "\n" << run.output;
            EXPECT_NE(logged.find(entry.logged), std::string::npos) << entry.name << "\n" << logged;
        }
        std::filesystem::remove_all(m_DataFolder);
        std::filesystem::remove(errorLog);
    }
}

// Every library the player registers hands its script calls in once: a name claimed twice would
// leave scripts with whichever library registered first.
TEST_F(HostStartupTests, ThePlayerRegistersNoInternalCallTwice)
{
    BuildData(SampleDataOptions {});
    const ChildResult run = RunPlayer({"--frames", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("registered twice"), std::string::npos) << run.output;
}

// The animation module is published before the class initialisers run, so the renderers (slots
// and material properties), the sprite renderer, the script behaviours and the lights all
// register their curve bindings with it; skinned renderers get its pose job.
TEST_F(HostStartupTests, ThePlayerPublishesTheAnimationModuleAndTheBindingsRegisterWithIt)
{
    BuildData(SampleDataOptions {});
    const ChildResult run = RunPlayer({"--frames", "1"}, nullptr,
        []
        {
            GetGlobalCallbacks().engineCleanupStarted.Register(
                []
                {
                    const AnimationBindingCache* cache = GetAnimationBindingCache();
                    std::string found
                        = dynamic_cast<AnimRuntimeAnimation*>(GetIAnimation()) != nullptr ? "module" : "no module";
                    for (int type = 21; type <= 25 && cache != nullptr; ++type)
                        found += cache->GetBinding(type) != nullptr ? " " + std::to_string(type) : " -";
                    found += GetAnimatedPoseSkinningCallback() != nullptr ? " skinning" : " -";
                    std::printf("animation: %s\n", found.c_str());
                    std::fflush(stdout);
                });
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("animation: module 21 22 23 24 25 skinning"), std::string::npos) << run.output;
}

// The GI module is there from start-up to player shutdown (this check is registered before the
// module's own shutdown) and the scene load gave it a kit, but a scene without GI systems or
// probe sets starts no kit thread.
TEST_F(HostStartupTests, ThePlayerPublishesTheGIModuleWhoseKitStartsNoThreadsWithoutGIData)
{
    BuildData(SampleDataOptions {});
    const ChildResult run = RunPlayer({"--frames", "3"}, nullptr,
        []
        {
            GetGlobalCallbacks().playerShutdown.Register(
                []
                {
                    const EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
                    std::string found = manager != nullptr && GetIEnlighten() == manager ? "module" : "no module";
                    found += GetPlayerLoopHooks().GlobalIlluminationUpdate == &EnlightenRuntimeManagerUpdate ? " hook"
                                                                                                             : " -";
                    HLRTManager* kit = manager != nullptr ? manager->GetUpdateManager() : nullptr;
                    found += kit != nullptr ? (kit->HasStarted() ? " threads" : " kit") : " -";
                    std::printf("gi: %s\n", found.c_str());
                    std::fflush(stdout);
                });
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("gi: module hook kit\n"), std::string::npos) << run.output;
}

// The game's Animator calls reach the animation module's natives in the player: on the sample's
// "Swing" a trigger by a name its controller lacks is reported with the name, and the hash of a
// name is the CRC-32 of its bytes.
TEST_F(HostStartupTests, ScriptAnimatorCallsAnswerFromTheAnimationModule)
{
    BuildData(SampleDataOptions {});
    const ChildResult run = RunPlayer({"--frames", "1"}, nullptr,
        []
        {
            GetGlobalCallbacks().engineCleanupStarted.Register(
                []
                {
                    Transform* swing = FindGameObjectByPath("/World/Swing");
                    Object* animator
                        = swing != nullptr ? swing->GetGameObject().GetComponentByClass(Animator::kClassID) : nullptr;
                    if (animator == nullptr)
                        return;
                    auto* script = reinterpret_cast<RadirEngine::Animator*>(GetManagedWrapper(animator));
                    script->SetTrigger(managed::String::NewFromUTF8("NoSuchTrigger"));
                    std::printf(
                        "hash: %d\n", RadirEngine::Animator::StringToHash(managed::String::NewFromUTF8("Jump")));
                    std::fflush(stdout);
                });
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Parameter 'NoSuchTrigger' does not exist."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("hash: 125937960"), std::string::npos) << run.output;
}

// Scripts and the render targets read one screen: while a camera renders, Screen.width and
// Screen.height are the back buffer's size, on the default portrait screen and on a 640 x 360
// landscape one.
TEST_F(HostStartupTests, ScriptScreenSizeIsTheBackBuffersOnEachScreen)
{
    for (const ScreenCase& screen : SampleScreens())
    {
        SCOPED_TRACE(screen.name);
        SampleDataOptions options;
        options.landscape = screen.landscape;
        BuildData(options);
        std::vector<std::string> argumentList = {"RadirPlayer", "--data", m_DataFolder, "--frames", "1"};
        const ChildResult run = RunInChild(
            [&]
            {
                static int sizes[4] = {-1, -1, -1, -1}; // script width, height; back buffer width, height
                GetGlobalCallbacks().cameraRenderedOnRequest.Register(
                    [](Camera&)
                    {
                        using SizeCall = int32_t (*)();
                        auto width = reinterpret_cast<SizeCall>(
                            managed::InternalCalls::Resolve("RadirEngine.Screen::get_width"));
                        auto height = reinterpret_cast<SizeCall>(
                            managed::InternalCalls::Resolve("RadirEngine.Screen::get_height"));
                        const RenderSurfaceBase* backBuffer = GetRealGfxDevice()->GetBackBufferColorSurface();
                        if (width == nullptr || height == nullptr || backBuffer == nullptr)
                            return;
                        sizes[0] = width();
                        sizes[1] = height();
                        sizes[2] = int(backBuffer->width);
                        sizes[3] = int(backBuffer->height);
                    });
                SetPlatformMainScreen(screen.screen);
                std::vector<char*> argv;
                for (std::string& argument : argumentList)
                    argv.push_back(argument.data());
                const int status = RadirMain(int(argv.size()), argv.data());
                std::printf("script %dx%d, back buffer %dx%d\n", sizes[0], sizes[1], sizes[2], sizes[3]);
                std::fflush(stdout);
                const bool same = sizes[0] == screen.width && sizes[1] == screen.height && sizes[2] == screen.width
                    && sizes[3] == screen.height;
                return status != 0 ? status : same ? 0 : 100;
            });
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::filesystem::remove_all(m_DataFolder);
    }
}

// The keyboard a script left up goes before the old level does.
TEST_F(HostStartupTests, ALevelLoadHidesTheKeyboardBeforeItUnloads)
{
    BuildData(SampleDataOptions {});
    const std::string bundle = m_Bundle;
    const ChildResult run = RunInChild(
        [&]
        {
            static std::vector<std::string> steps;
            HostKeyboardHooks keyboard;
            keyboard.isActive = [] { return true; };
            keyboard.hide = [] { steps.push_back("hide keyboard"); };
            SetHostKeyboardHooks(keyboard);
            StartEngineThroughTheHost(bundle);
            GetGlobalCallbacks().earlierScenesUnloadedForSingleLoad.Register([] { steps.push_back("unloaded"); });
            LoadLevelZero(false);
            for (const std::string& step : steps)
                std::printf("step: %s\n", step.c_str());
            std::fflush(stdout);
            return steps == std::vector<std::string> {"hide keyboard", "unloaded"} ? 0 : 1;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(HostStartupTests, BadOptionsAndDataFoldersEndWithOneLineAndStatusTwo)
{
    BuildData(SampleDataOptions {});
    std::filesystem::create_directories(m_Bundle + "/Other");
    // A folder cannot be made below a plain file.
    {
        std::ofstream(m_Bundle + "/plain") << "x";
    }
    const std::vector<std::vector<std::string>> cases = {
        {"RadirPlayer", "--data", m_DataFolder, "--screenshot-every", "2", "--screenshot-dir",
            m_Bundle + "/plain/shots"},
        {"RadirPlayer", "--data", m_DataFolder, "--audio-wav", m_Bundle + "/Missing/mix.wav"},
        {"RadirPlayer", "--data", m_DataFolder, "--audio-wav", m_Bundle + "/Other"},
        {"RadirPlayer", "--frames", "x"},
        {"RadirPlayer", "--bogus"},
        {"RadirPlayer", "--data", m_Bundle + "/Missing/Data"},
        {"RadirPlayer", "--data", m_Bundle + "/Other"},
    };
    for (std::vector<std::string> arguments : cases)
    {
        const ChildResult run = RunInChild(
            [&]
            {
                std::vector<char*> argv;
                for (std::string& argument : arguments)
                    argv.push_back(argument.data());
                return RadirMain(int(argv.size()), argv.data());
            });
        EXPECT_EQ(run.exitCode, 2) << arguments.back();
        EXPECT_EQ(run.output, "") << "nothing starts: " << arguments.back();
    }
    // An error log that cannot be written would leave a check of it nothing to find.
    const ChildResult unwritable = RunInChild(
        [&]
        {
            setenv("RADIR_ERROR_LOG", (m_Bundle + "/Missing/errors.log").c_str(), 1);
            std::string data = m_DataFolder;
            char* argv[] = {const_cast<char*>("RadirPlayer"), const_cast<char*>("--data"), data.data()};
            return RadirMain(3, argv);
        });
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_EQ(unwritable.output, "") << "nothing starts";
}

// A touch script that is a folder would read as no touches, and a screenshot folder that takes no
// file would fail only frame by frame: both stop the run at once with the path in their line.
TEST_F(HostStartupTests, AFolderForTouchesOrAScreenshotFolderWithoutFilesEndsWithStatusTwo)
{
    BuildData(SampleDataOptions {});
    std::filesystem::create_directories(m_Bundle + "/Other");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--touches", m_Bundle + "/Other"}, "RadirPlayer: the touch script '" + m_Bundle + "/Other' is a folder\n"},
        // Even the super-user makes no file there.
        {{"--screenshot-every", "2", "--screenshot-dir", "/proc"},
            "RadirPlayer: the screenshot folder '/proc' takes no files: cannot write '/proc/frame-000000.png': "},
    };
    for (const auto& [options, line] : cases)
    {
        std::vector<std::string> arguments = {"RadirPlayer", "--data", m_DataFolder};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ChildResult run = RunInChild(
            [&]
            {
                dup2(STDOUT_FILENO, STDERR_FILENO);
                std::vector<char*> argv;
                for (std::string& argument : arguments)
                    argv.push_back(argument.data());
                return RadirMain(int(argv.size()), argv.data());
            });
        EXPECT_EQ(run.exitCode, 2) << options.back();
        EXPECT_EQ(run.output.rfind(line, 0), 0u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "\n"), 1u) << run.output;
    }
}

TEST_F(HostStartupTests, DataArchiveServesTheManagerFiles)
{
    SampleDataOptions options;
    options.packArchive = true;
    BuildData(options);
    ASSERT_FALSE(std::filesystem::exists(m_DataFolder + "/globalgamemanagers"));
    const ChildResult run = RunPlayer({"--frames", "3"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
}

TEST_F(HostStartupTests, AudioMixKeepsPaceWithTheFrames)
{
    BuildData(SampleDataOptions {});
    const std::string wav = m_Bundle + "/mix.wav";
    const ChildResult run = RunPlayer({"--frames", "30", "--audio-wav", wav});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // 30 frames at the default 30 a second on a 60 Hz display, the first at refresh 1: the run
    // ends at refresh 59, so 59/60 s of stereo 16-bit samples at the sample data's 44.1 kHz.
    EXPECT_EQ(std::filesystem::file_size(wav), 44u + 43365u * 2u * 2u);
}

// The sample scene's camera plays its looping stereo clip (a 440 Hz sine at half scale) at volume
// 0.5 from the first audio update on; past the clip's one second the loop goes on seamlessly.
TEST_F(HostStartupTests, SampleSceneMixIsTheLoopingSineAtTheSourceVolume)
{
    BuildData(SampleDataOptions {});
    const std::string wav = m_Bundle + "/mix.wav";
    const ChildResult run = RunPlayer({"--frames", "45", "--audio-wav", wav});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream file(wav, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u);
    const auto read16 = [&](size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); };
    ASSERT_EQ(read16(22), 2u); // channels
    const uint32_t rate = uint32_t(read16(24)) | uint32_t(read16(26)) << 16;
    ASSERT_EQ(rate, 44100u);
    const size_t frames = (bytes.size() - 44) / 4;
    ASSERT_GT(frames, size_t(rate) + size_t(rate) / 4);
    for (size_t i = 0; i < frames; ++i)
    {
        const double expected = 0.25 * std::sin(2.0 * 3.14159265358979323846 * 440.0 * double(i) / rate) * 32768.0;
        for (size_t c = 0; c < 2; ++c)
        {
            const int16_t sample = int16_t(read16(44 + i * 4 + c * 2));
            ASSERT_NEAR(expected, double(sample), 1.0) << "frame " << i << ", channel " << c;
        }
    }
}

TEST_F(HostStartupTests, EngineRunsFramesAndShutsDownWithPlayerSettingsLast)
{
    BuildData(SampleDataOptions {});
    const std::string bundle = m_Bundle;
    const ChildResult run = RunInChild(
        [&]
        {
            StartEngineThroughTheHost(bundle);
            HostApiLoadFirstScene();
            const RuntimeScene* scene = GetRuntimeSceneManager().GetActiveScene();
            if (scene == nullptr || scene->GetRootCount() == 0 || CountLiveObjects(Radir::GameObject::kClassID) == 0)
                return int(kNoSceneLoaded);
            // The first frame's time is measured from the end of the first scene's load.
            if (!GetGfxDevice()->GetFrameStats().timing)
                return int(kFrameTimeNotStarted);
            for (int frame = 0; frame < 12; ++frame)
                RunPlayerLoopOrQuit(0);
            if (GetTimeManager().GetFrameCount() < 12)
                return int(kFramesNotRun);
            // A second graphics start is a no-op and prints nothing.
            InitializeEngineGraphics();

            for (int slot = 0; slot < kManagerSlotCount; ++slot)
            {
                if (GameManager* manager = GetGameManagerPtr(slot))
                    manager->AddEvent(&RecordManagerDestroyed, reinterpret_cast<void*>(intptr_t(slot)));
            }
            ShutdownPlayer(true);
            if (!ManagersWentInReverseSlotOrder())
                return int(kManagersOutOfOrder);
            if (CountLiveObjects(Object::kClassID) != 0)
                return int(kObjectsLeft);
            StopRuntime();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Initialize engine version: 5.3.4p5 (83b1f50dd5b8)\n"), 1u) << run.output;
}

TEST_F(HostStartupTests, SampleCratesLoadOntoTheirBodiesFallAndTellTheirScriptsTheyLanded)
{
    BuildData(SampleDataOptions {});
    const std::string bundle = m_Bundle;
    const ChildResult run = RunInChild(
        [&]
        {
            StartEngineThroughTheHost(bundle);
            HostApiLoadFirstScene();
            Transform* crate = FindGameObjectByPath("/World/Crate A");
            Transform* ground = FindGameObjectByPath("/World/Ground");
            if (crate == nullptr || ground == nullptr)
                return int(kNoSceneLoaded);
            auto* body = static_cast<Rigidbody2D*>(crate->GetGameObject().GetComponentByClass(Rigidbody2D::kClassID));
            auto* box
                = static_cast<BoxCollider2D*>(crate->GetGameObject().GetComponentByClass(BoxCollider2D::kClassID));
            auto* floor
                = static_cast<BoxCollider2D*>(ground->GetGameObject().GetComponentByClass(BoxCollider2D::kClassID));
            if (body == nullptr || box == nullptr || floor == nullptr || body->GetBody() == nullptr
                || box->GetBody() != body->GetBody() || floor->GetBody() != GetGroundBody())
                return int(kCrateNotOnItsBody);
            const float start = crate->GetPosition().y;
            // Crate A lands on the ground after about 0.64 s.
            GetTimeManager().SetMonotonicClock(&CrateFrameClock);
            for (int frame = 0; frame < 5000 && GetTimeManager().GetFixedTime() < 1.0; ++frame)
                RunPlayerLoopOrQuit(0);
            if (!(crate->GetPosition().y < start))
                return int(kCrateDidNotFall);
            ShutdownPlayer(true);
            StopRuntime();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("CrateBehaviour: Crate A touches Ground"), std::string::npos)
        << "the crates' scripts hear their collisions\n"
        << run.output;
}

TEST_F(HostStartupTests, EmptySceneListStartsNoLoadWhenAskedDirectly)
{
    SampleDataOptions options;
    options.emptySceneList = true;
    BuildData(options);
    const std::string bundle = m_Bundle;
    const ChildResult run = RunInChild(
        [&]
        {
            StartEngineThroughTheHost(bundle);
            if (LoadStartupScene())
                return int(kFirstSceneLoadStarted);
            if (LoadLevelZero(true) != nullptr || GetRuntimeSceneManager().GetSceneCount() != 1)
                return int(kFirstSceneLoadStarted);
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(EngineRuntime, StartsOnceAndStopsOnlyWhenStarted)
{
    const ChildResult run = RunInChild(
        []
        {
            // Before any start, a stop changes nothing.
            StopRuntime();
            if (GetFileSystem() != nullptr)
                return int(kRuntimeGuardBroken);
            const char* const arguments[] = {""};
            StartRuntime(1, arguments);
            FileSystem* fileSystem = GetFileSystem();
            FileSystem::SetCurrentDirectory("/tmp");
            StartRuntime(1, arguments);
            if (fileSystem == nullptr || GetFileSystem() != fileSystem || FileSystem::GetCurrentDirectory() != "/tmp")
                return int(kRuntimeGuardBroken);
            if (GetRuntimePlatform() != 8)
                return int(kRuntimeGuardBroken);
            StopRuntime();
            if (GetFileSystem() != nullptr || !FileSystem::GetCurrentDirectory().empty())
                return int(kRuntimeGuardBroken);
            StopRuntime();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(BuiltinResourcePaths, ResolveAgainstTheBundleAndTheDataFolder)
{
    const ChildResult run = RunInChild(
        []
        {
            const char* const arguments[] = {""};
            StartRuntime(1, arguments);
            FileSystem::SetCurrentDirectory("/bundle/Data");
            CreatePersistentManager();
            RegisterBuiltinResources("/bundle");
            PersistentManager& manager = *GetPersistentManager();
            const bool resolved
                = manager.GetRealPath("Library/radir default resources") == "/bundle/Data/radir default resources"
                && manager.GetRealPath("Resources/radir_builtin_extra") == "/bundle/Data/Resources/radir_builtin_extra";
            DestroyPersistentManager();
            StopRuntime();
            return resolved ? 0 : 1;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
} // namespace

// The first frame of the sample scene, presented on Mesa and written as a PNG, shows what the
// scene says: the background, each sprite's texels tinted where the orthographic camera puts
// them, the higher sorting order on top though it lies farther away, the half-transparent sprite
// blended, and edges within a pixel. On the default portrait screen and on a 640 x 360 landscape
// one (36 pixels per unit).
TEST_F(HostStartupTests, SampleSceneFrameShowsItsSpritesSortedTintedAndBlended)
{
    for (const ScreenCase& screen : SampleScreens())
    {
        SCOPED_TRACE(screen.name);
        SampleDataOptions options;
        options.landscape = screen.landscape;
        BuildData(options);
        const std::string shots = m_Bundle + "/shots-" + screen.name;
        const ChildResult run
            = RunPlayer({"--frames", "1", "--screenshot-every", "1", "--screenshot-dir", shots}, &screen.screen);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string path = shots + "/frame-000001.png";
        ScenePixels image;
        ASSERT_TRUE(DecodeScreenshot(path, image)) << run.output;
        EXPECT_EQ(image.width, screen.width);
        EXPECT_EQ(image.height, screen.height);
        EXPECT_EQ(std::system(("pngcheck -q '" + path + "' >/dev/null").c_str()), 0);
        ExpectSampleScenePixels(image);
    }
}

// The effect's billboards appear above its emitter, clear of the sprites, and the frames showing
// them still decode.
TEST_F(HostStartupTests, SampleSceneFramesShowTheParticleEffect)
{
    SampleDataOptions options;
    options.particleEffect = true;
    BuildData(options);
    const std::string shots = m_Bundle + "/shots-particles";
    const ChildResult run = RunPlayer({"--frames", "10", "--screenshot-every", "10", "--screenshot-dir", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ScenePixels image;
    ASSERT_TRUE(DecodeScreenshot(shots + "/frame-000010.png", image)) << run.output;
    const float background[3] = {
        kSampleCameraBackground[0] * 255.0f, kSampleCameraBackground[1] * 255.0f, kSampleCameraBackground[2] * 255.0f};
    Vector3f emitter;
    for (const SampleSceneNode& node : GetSampleSceneNodes())
        if (node.emitsParticles)
            emitter = node.localPosition;
    int covered = 0;
    for (float dx = -0.5f; dx <= 0.5f; dx += 0.1f)
        for (float dy = 0.0f; dy <= 0.6f; dy += 0.1f)
            covered += PixelNear(image, emitter.x + dx, emitter.y + dy, background) ? 0 : 1;
    EXPECT_GT(covered, 10) << "points around the emitter that particles cover";
    // Far from the emitter the background stays.
    EXPECT_TRUE(PixelNear(image, emitter.x, emitter.y - 1.8f, background));
}

namespace
{
// The device's integer rectangle of a normalized viewport on a W x H screen: the float rectangle
// clipped to the screen, then each edge rounded to the nearest pixel.
struct PixelEdges
{
    int left, bottom, right, top;
};
PixelEdges ExpectedPixelEdges(const float (&viewport)[4], int width, int height)
{
    const float left = std::max(viewport[0] * float(width), 0.0f);
    const float bottom = std::max(viewport[1] * float(height), 0.0f);
    const float right = std::min((viewport[0] + viewport[2]) * float(width), float(width));
    const float top = std::min((viewport[1] + viewport[3]) * float(height), float(height));
    const auto round = [](float v) { return int(std::floor(v + 0.5f)); };
    return {round(left), round(bottom), round(right), round(top)};
}

void SetCameraRect(ScenePixels& image, const PixelEdges& edges)
{
    image.cameraX = edges.left;
    image.cameraY = edges.bottom;
    image.cameraWidth = edges.right - edges.left;
    image.cameraHeight = edges.top - edges.bottom;
}

// A device pixel (column, row from the bottom) of the image holds the colour.
::testing::AssertionResult DevicePixelIs(const ScenePixels& image, int column, int row, const float (&rgb)[3])
{
    return PixelAt(image, column, image.height - 1 - row, rgb);
}

const float kFrameClear[3] = {0.0f, 0.0f, 0.0f};

const float (&MainBackground())[3]
{
    static const float bytes[3] = {
        kSampleCameraBackground[0] * 255.0f, kSampleCameraBackground[1] * 255.0f, kSampleCameraBackground[2] * 255.0f};
    return bytes;
}

const float (&SideBackground())[3]
{
    static const float bytes[3] = {kSampleSideCameraBackground[0] * 255.0f, kSampleSideCameraBackground[1] * 255.0f,
        kSampleSideCameraBackground[2] * 255.0f};
    return bytes;
}

// Takes the sRGB flag out of the capability record as the device reports it, so the player
// settings' linear colour space cannot be shown.
void ForgetSRGBSupport(int eventType, int /*deviceType*/)
{
    if (eventType != 0)
        return;
    GetGraphicsCaps().gfxFlagsBit9 = false;
    GetGraphicsCaps().hasSRGBBlitControl = false;
}
} // namespace

// A main camera with a partial viewport clears its own pixel rectangle to its background and draws
// the scene into it with the projection of its aspect; around it the frame's clear remains. The
// rectangle's edges are the rounded, clipped edges of the normalized rectangle.
TEST_F(HostStartupTests, APartialViewportClearsAndDrawsOnlyItsOwnRectangle)
{
    const float viewports[][4] = {
        {0.1f, 0.0f, 1.0f, 1.0f},
        {0.0f, 0.1f, 1.0f, 1.0f},
        {0.0f, 0.0f, 0.9f, 1.0f},
        {0.0f, 0.0f, 1.0f, 0.9f},
        {0.1f, 0.2f, 0.8f, 0.6f},
    };
    int index = 0;
    for (const auto& viewport : viewports)
    {
        SCOPED_TRACE(testing::Message() << "viewport " << viewport[0] << ", " << viewport[1] << ", " << viewport[2]
                                        << ", " << viewport[3]);
        SampleDataOptions options;
        std::copy(std::begin(viewport), std::end(viewport), options.cameras.mainViewport);
        ScenePixels image;
        ShootFirstFrame(options, "viewport-" + std::to_string(index++), image);
        if (HasFatalFailure())
            return;
        const PixelEdges edges = ExpectedPixelEdges(viewport, image.width, image.height);
        SetCameraRect(image, edges);
        ExpectSampleScenePixels(image);
        // Each corner inside is the background; each neighbour outside, where there is one, is the
        // frame's clear.
        for (const int column : {edges.left, edges.right - 1})
        {
            for (const int row : {edges.bottom, edges.top - 1})
                EXPECT_TRUE(DevicePixelIs(image, column, row, MainBackground())) << column << ", " << row;
        }
        if (edges.left > 0)
        {
            EXPECT_TRUE(DevicePixelIs(image, edges.left - 1, edges.bottom, kFrameClear));
        }
        if (edges.right < image.width)
        {
            EXPECT_TRUE(DevicePixelIs(image, edges.right, edges.bottom, kFrameClear));
        }
        if (edges.bottom > 0)
        {
            EXPECT_TRUE(DevicePixelIs(image, edges.left, edges.bottom - 1, kFrameClear));
        }
        if (edges.top < image.height)
        {
            EXPECT_TRUE(DevicePixelIs(image, edges.left, edges.top, kFrameClear));
        }
    }
}

// Two cameras side by side on the landscape screen: the side camera (lower depth) draws first
// into the right part, then the main camera clears and draws only the left half, over the strip
// where the two overlap.
TEST_F(HostStartupTests, TwoCamerasSideBySideDrawInDepthOrderEachInItsOwnPart)
{
    const ScreenCase landscape = SampleScreens()[1];
    SampleDataOptions options;
    options.landscape = landscape.landscape;
    const float left[4] = {0.0f, 0.0f, 0.5f, 1.0f};
    const float right[4] = {0.45f, 0.0f, 0.55f, 1.0f};
    std::copy(std::begin(left), std::end(left), options.cameras.mainViewport);
    options.cameras.sideCamera = true;
    std::copy(std::begin(right), std::end(right), options.cameras.sideViewport);
    ScenePixels image;
    ShootFirstFrame(options, "side-by-side", image, nullptr, &landscape.screen);
    if (HasFatalFailure())
        return;
    const PixelEdges main = ExpectedPixelEdges(left, image.width, image.height);
    const PixelEdges side = ExpectedPixelEdges(right, image.width, image.height);
    ASSERT_LT(side.left, main.right);
    SetCameraRect(image, main);
    ExpectSampleScenePixels(image);

    const int row = image.height - 2;
    EXPECT_TRUE(DevicePixelIs(image, main.right - 1, row, MainBackground())) << "the later camera wins the overlap";
    EXPECT_TRUE(DevicePixelIs(image, side.left, row, MainBackground()));
    EXPECT_TRUE(DevicePixelIs(image, main.right, row, SideBackground())) << "the main camera cleared only its half";
    EXPECT_TRUE(DevicePixelIs(image, image.width - 1, row, SideBackground()));
    // The side camera saw the scene too: an opaque player texel where its own projection puts it.
    SetCameraRect(image, side);
    const SampleSceneNode& player = GetSampleSceneNodes()[3];
    ASSERT_STREQ(player.name, "Player");
    uint8_t texel[4];
    SampleTexturePixel(3, 3, texel);
    const float expected[3] = {float(texel[0]), float(texel[1]), float(texel[2])};
    const float x = player.localPosition.x - 0.5f + 3.5f / float(kSampleTextureSize);
    const float y = player.localPosition.y - 0.5f + 3.5f / float(kSampleTextureSize);
    EXPECT_TRUE(PixelNear(image, x, y, expected));
}

// With the linear colour space the frame is drawn in linear light: the sRGB back buffer encodes
// what is written, the texture's texels are decoded when sampled and the tints converted, so
// opaque colours keep their bytes while the half-transparent enemy blends in linear light.
TEST_F(HostStartupTests, TheLinearColourSpaceBlendsInLinearLight)
{
    SampleDataOptions options;
    options.colorSpace = 1;
    ScenePixels image;
    ShootFirstFrame(options, "linear", image);
    if (HasFatalFailure())
        return;
    image.colorSpace = 1;
    ExpectSampleScenePixels(image);
    // The same frame does not pass as a gamma one: the tinted and blended texels differ.
    ScenePixels asGamma = image;
    asGamma.colorSpace = 0;
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        ExpectSampleScenePixels(asGamma);
    }
    EXPECT_GE(failures.size(), 3) << "the linear frame passes as a gamma one";
}

// A half-transparent black sprite over a white background: half the white in gamma space (about
// 128), half the light in linear space, which the sRGB back buffer stores as about 188.
TEST_F(HostStartupTests, HalfTransparentBlackOverWhiteBlendsInTheActiveSpace)
{
    const SampleSceneNode& enemy = GetSampleSceneNodes()[5];
    ASSERT_STREQ(enemy.name, "Enemy");
    uint8_t texel[4];
    SampleTexturePixel(3, 3, texel);
    ASSERT_EQ(texel[3], 255) << "an opaque texel";
    const float x = enemy.localPosition.x - 0.5f + 3.5f / float(kSampleTextureSize);
    const float y = enemy.localPosition.y - 0.5f + 3.5f / float(kSampleTextureSize);
    for (const auto& [colorSpace, expected] : {std::pair {0, 128.0f}, std::pair {1, 188.0f}})
    {
        SCOPED_TRACE(colorSpace);
        SampleDataOptions options;
        options.colorSpace = colorSpace;
        std::fill(std::begin(options.cameras.mainBackground), std::end(options.cameras.mainBackground), 1.0f);
        options.cameras.overrideEnemyColor = true;
        options.cameras.enemyColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.5f);
        ScenePixels image;
        ShootFirstFrame(options, "black-over-white-" + std::to_string(colorSpace), image);
        if (HasFatalFailure())
            return;
        const float grey[3] = {expected, expected, expected};
        EXPECT_TRUE(PixelNear(image, x, y, grey));
    }
}

// Linear settings on a device that reports no sRGB support render the gamma frame.
TEST_F(HostStartupTests, WithoutSRGBSupportTheLinearSettingRendersGamma)
{
    SampleDataOptions options;
    options.colorSpace = 1;
    ScenePixels image;
    ShootFirstFrame(
        options, "no-srgb", image, [] { GetGlobalCallbacks().graphicsDeviceEvent.Register(&ForgetSRGBSupport); });
    if (HasFatalFailure())
        return;
    ExpectSampleScenePixels(image);
}

namespace
{
// Once the first scene is in: the test's scripts and an event system with the standalone module.
// Null when this scene load is not the first.
Radir::GameObject* AddEventSystemOnce()
{
    static bool added = false;
    if (added)
        return nullptr;
    added = true;
    static const managed::ImageDefinition image
        = managed::MakeImageDefinition<HostTests::TapRecorder, HostTests::ClickRecorder>("HostTests.dll");
    managed::Registry::RegisterImage(image);
    Radir::GameObject* system = CreateGameObject("EventSystem", "Transform", nullptr);
    AddScriptComponent(*system, ScriptingClassFromName("", "RadirEngine.UI", "EventSystem"));
    AddScriptComponent(*system, ScriptingClassFromName("", "RadirEngine.UI", "StandaloneInputModule"));
    return system;
}

// With the event system: a 2D raycaster on the main camera's behalf, and a collider on layer 8
// covering the view whose script notes presses.
void AddTapTarget()
{
    Radir::GameObject* system = AddEventSystemOnce();
    if (system == nullptr)
        return;
    auto* raycaster = static_cast<RadirEngine::UI::Physics2DRaycaster*>(
        AddScriptComponent(*system, ScriptingClassFromName("", "RadirEngine.UI", "Physics2DRaycaster")));
    if (raycaster != nullptr)
        raycaster->set_eventMask(RadirEngine::LayerMask::FromInt(1 << 8));
    Radir::GameObject* target = CreateGameObject("Tap target", "Transform", "BoxCollider2D", nullptr);
    target->SetLayer(8);
    target->GetTransform()->SetLocalScale(Vector3f(100.0f, 100.0f, 1.0f));
    AddScriptComponent(*target, managed::ClassOf<HostTests::TapRecorder>());
}
} // namespace

// A touch script played through the player presses the handler of a 2D collider in the scene:
// the finger goes through the host's touch table, the event system's module and the 2D raycaster
// onto the collider's script, once, with the host's emulated mouse pressing nothing more. A finger
// that lands and lifts within one frame gets the whole press too.
TEST_F(HostStartupTests, ATouchScriptPressesAColliderHandlerThroughTheEventSystem)
{
    BuildData(SampleDataOptions {});
    const struct
    {
        const char* name;
        const char* script;
    } cases[] = {
        {"tap over frames", "0.3 0 began 187 333\n0.4 0 ended 187 333\n"},
        {"tap within a frame", "0.3 0 began 187 333\n0.3 0 ended 187 333\n"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        const std::string touches = m_Bundle + "/touches.txt";
        std::ofstream(touches) << entry.script;
        const ChildResult run = RunPlayer({"--frames", "40", "--touches", touches}, nullptr,
            [] { GetGlobalCallbacks().sceneLoadIntegrated.Register(&AddTapTarget); });
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "tap: down in frame "), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "tap: up in frame "), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "tap: click 1 in frame "), 1u) << run.output;
        EXPECT_TRUE(OccurInOrder(run.output, {"tap: down", "tap: up", "tap: click 1"})) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "cannot add a script"), 0u) << run.output;
    }
}

namespace
{
constexpr float kButtonNormal[3] = {0, 0, 255};
constexpr float kButtonPressed[3] = {255, 0, 0};
constexpr float kButtonHighlighted[3] = {255, 255, 0};

// With the event system: an overlay canvas with a graphic raycaster and, at its centre, a button
// of 200 units square whose image shows blue, red when pressed, yellow when highlighted, with no
// fade; its click is noted.
void AddButtonTarget()
{
    Radir::GameObject* system = AddEventSystemOnce();
    if (system == nullptr)
        return;
    Radir::GameObject* root = CreateGameObjectHidden("Overlay", false, 0, "RectTransform", "Canvas", nullptr);
    static_cast<UI::Canvas*>(root->GetComponentExactClass(UI::Canvas::kClassID))->SetRenderMode(UI::Overlay);
    root->Activate();
    AddScriptComponent(*root, managed::ClassOf<RadirEngine::UI::GraphicRaycaster>());
    Radir::GameObject* drawn = CreateGameObject("Button", "RectTransform", "CanvasRenderer", nullptr);
    drawn->GetTransform()->SetParent(root->GetTransform());
    static_cast<UI::RectTransform*>(drawn->GetTransform())->SetSizeDelta(Vector2f(200.0f, 200.0f));
    AddScriptComponent(*drawn, managed::ClassOf<RadirEngine::UI::Image>());
    auto* button = static_cast<RadirEngine::UI::Button*>(
        AddScriptComponent(*drawn, managed::ClassOf<RadirEngine::UI::Button>()));
    managed::Object* recorder = AddScriptComponent(*drawn, managed::ClassOf<HostTests::ClickRecorder>());
    if (button == nullptr || recorder == nullptr)
        return;
    RadirEngine::UI::SelectableColors colours = RadirEngine::UI::SelectableColors::GetDefault();
    colours.m_NormalColor = {0, 0, 1, 1};
    colours.m_PressedColor = {1, 0, 0, 1};
    colours.m_HighlightedColor = {1, 1, 0, 1};
    colours.m_FadeDuration = 0.0f;
    button->SetStateColors(colours);
    button->GetClickEvent()->AddRuntimeListener(RadirEngine::Events::EventAction<>::Create(recorder,
        managed::ClassOf<HostTests::ClickRecorder>()->FindMethod("OnClick", -1, managed::kSearchInstanceOnly)));
}
} // namespace

// A touch script played through the player presses a button of an overlay canvas: the finger
// goes through the host's touch table, the event system's module and the graphic raycaster; the
// button shows its pressed tint in the frames read back while the finger is down, its click fires
// once, in the frame the finger lifts, and it is then left selected, so highlighted.
TEST_F(HostStartupTests, ATouchScriptPressesAButtonThroughTheEventSystemAndItClicksOnce)
{
    BuildData(SampleDataOptions {});
    const std::string touches = m_Bundle + "/touches.txt";
    std::ofstream(touches) << "0.3 0 began 187 333\n0.5 0 ended 187 333\n";
    const std::string shots = m_Bundle + "/shots-button";
    const ChildResult run
        = RunPlayer({"--frames", "30", "--touches", touches, "--screenshot-every", "1", "--screenshot-dir", shots},
            nullptr, [] { GetGlobalCallbacks().sceneLoadIntegrated.Register(&AddButtonTarget); });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "cannot add a script"), 0u) << run.output;
    ASSERT_EQ(CountOccurrences(run.output, "tap: button click in frame "), 1u) << run.output;
    const int clickFrame = std::atoi(run.output.c_str() + run.output.find("tap: button click in frame ") + 27);

    // The shown state of each frame read back, one letter each: normal, pressed, highlighted.
    std::string shown;
    for (int frame = 1;; ++frame)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        ScenePixels image;
        if (!DecodeScreenshot(shots + name, image))
            break;
        const int column = image.width / 2;
        const int row = image.height / 2;
        shown += PixelAt(image, column, row, kButtonNormal)   ? 'n'
            : PixelAt(image, column, row, kButtonPressed)     ? 'p'
            : PixelAt(image, column, row, kButtonHighlighted) ? 'h'
                                                              : '?';
    }
    const size_t firstPressed = shown.find('p');
    ASSERT_NE(firstPressed, std::string::npos) << shown;
    const size_t afterPressed = shown.find_first_not_of('p', firstPressed);
    EXPECT_EQ(shown.substr(0, firstPressed), std::string(firstPressed, 'n')) << shown;
    ASSERT_NE(afterPressed, std::string::npos) << shown;
    EXPECT_GE(afterPressed - firstPressed, 2u) << shown;
    EXPECT_EQ(shown.substr(afterPressed), std::string(shown.size() - afterPressed, 'h')) << shown;
    // Frame n is read back into the n-th image: the first one no longer pressed is the click's.
    EXPECT_EQ(clickFrame, int(afterPressed) + 1) << shown;
}

namespace
{
// Three quads of an overlay canvas, in the canvas's units with its origin at the screen's centre;
// the green one is clipped to its right half.
struct OverlayQuad
{
    const char* name;
    float x, y, size;
    float color[3];
    bool clipped;
};
constexpr OverlayQuad kOverlayQuads[] = {
    {"Red", -200.0f, -100.0f, 100.0f, {1, 0, 0}, false},
    {"Green", 0.0f, -100.0f, 100.0f, {0, 1, 0}, true},
    {"Blue", -200.0f, 100.0f, 100.0f, {0, 0, 1}, false},
};

void AddOverlayCanvas()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    Radir::GameObject* root = CreateGameObjectHidden("Overlay", false, 0, "RectTransform", "Canvas", nullptr);
    static_cast<UI::Canvas*>(root->GetComponentExactClass(UI::Canvas::kClassID))->SetRenderMode(UI::Overlay);
    root->Activate();
    for (const OverlayQuad& quad : kOverlayQuads)
    {
        Radir::GameObject* element = CreateGameObject(quad.name, "RectTransform", "CanvasRenderer", nullptr);
        element->GetTransform()->SetParent(root->GetTransform());
        auto* mesh
            = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        const Vector3f corners[4] = {Vector3f(quad.x, quad.y, 0), Vector3f(quad.x, quad.y + quad.size, 0),
            Vector3f(quad.x + quad.size, quad.y + quad.size, 0), Vector3f(quad.x + quad.size, quad.y, 0)};
        const ColorRGBA32 white[4] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
            ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255)};
        const uint32_t triangles[6] = {0, 1, 2, 2, 3, 0};
        mesh->SetVertices(corners, 4);
        mesh->SetColors32(white, 4);
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(triangles, 6, 0);
        auto* renderer
            = static_cast<UI::CanvasRenderer*>(element->GetComponentExactClass(UI::CanvasRenderer::kClassID));
        renderer->SetMesh(mesh);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(UI::GetDefaultCanvasMaterial(), 0);
        renderer->SetTexture(GetWhiteTexture());
        renderer->SetColor(Vector4f(quad.color[0], quad.color[1], quad.color[2], 1.0f));
        if (quad.clipped)
            renderer->EnableRectClipping(quad.x + quad.size / 2, quad.y, quad.size / 2, quad.size);
    }
}

// The second frame asks for a screenshot of twice the size.
void QueueSuperSizeOnce(Camera&)
{
    static int renders = 0;
    if (++renders == 2)
        QueueScreenshot("super.png", 2);
}

// Where the quad's point (x, y) in canvas units lands in an image `factor` times the screen's
// size, tile (column, row) of the factor's grid.
void ExpectOverlayPixels(const ScenePixels& image, int factor, int column, int row, const char* what)
{
    const int screenWidth = image.width / factor;
    const int screenHeight = image.height / factor;
    for (const OverlayQuad& quad : kOverlayQuads)
    {
        // A quarter in from the left edge (inside the clip only when not clipped), and three
        // quarters in (inside for every quad).
        for (float across : {0.25f, 0.75f})
        {
            const int x = screenWidth / 2 + int(quad.x + across * quad.size);
            const int y = screenHeight / 2 + int(quad.y + 0.5f * quad.size);
            const int imageColumn = x * factor + column;
            const int rowFromTop = image.height - 1 - (y * factor + row);
            const float expected[3] = {quad.color[0] * 255.0f, quad.color[1] * 255.0f, quad.color[2] * 255.0f};
            const bool shown = !quad.clipped || across > 0.5f;
            const ::testing::AssertionResult drawn = PixelAt(image, imageColumn, rowFromTop, expected);
            EXPECT_EQ(bool(drawn), shown) << what << ", " << quad.name << " at " << across << ": " << drawn.message();
        }
    }
}
} // namespace

// An overlay canvas of coloured quads drawn by the player through the OpenGL ES device lands on
// its pixels, the clipped quad only inside its rectangle; a super-size screenshot of factor 2
// draws the canvas into every tile, and the next frame shows it as before.
TEST_F(HostStartupTests, AnOverlayCanvasDrawsItsQuadsIntoFramesAndEverySuperSizeTile)
{
    BuildData(SampleDataOptions {});
    const std::string shots = m_Bundle + "/shots-canvas";
    const ChildResult run = RunPlayer({"--frames", "3", "--screenshot-every", "1", "--screenshot-dir", shots}, nullptr,
        []
        {
            GetGlobalCallbacks().sceneLoadIntegrated.Register(&AddOverlayCanvas);
            GetGlobalCallbacks().cameraRender.Register(&QueueSuperSizeOnce);
        });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> frames;
    for (const auto& file : std::filesystem::directory_iterator(shots))
        if (file.path().filename().string().rfind("frame-", 0) == 0)
            frames.push_back(file.path().string());
    std::sort(frames.begin(), frames.end());
    ASSERT_GE(frames.size(), 2u) << run.output;

    ScenePixels first;
    ASSERT_TRUE(DecodeScreenshot(frames.front(), first));
    ExpectOverlayPixels(first, 1, 0, 0, "first frame");
    for (const std::string& path : {frames.front(), shots + "/super.png"})
        EXPECT_EQ(std::system(("pngcheck -q '" + path + "' > /dev/null").c_str()), 0) << path;
    ScenePixels super;
    ASSERT_TRUE(DecodeScreenshot(shots + "/super.png", super)) << run.output;
    ASSERT_EQ(super.width, first.width * 2);
    ASSERT_EQ(super.height, first.height * 2);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            ExpectOverlayPixels(
                super, 2, column, row, ("tile " + std::to_string(column) + ", " + std::to_string(row)).c_str());
    ScenePixels last;
    ASSERT_TRUE(DecodeScreenshot(frames.back(), last));
    EXPECT_EQ(last.width, first.width);
    ExpectOverlayPixels(last, 1, 0, 0, "the frame after the super-size one");
}
