/*
 * Brings up the engine's class registry and the scripting runtime once for a whole test program,
 * and takes them down after the last test. Static initialisers hand googletest the environment and
 * a listener that empties the shared records. The two Set functions only store pointers, which
 * SetUp and TearDown read later, so a call made once the tests are running comes too late for
 * SetUp. RunDelayedCalls works on the manager that SetUp created.
 */
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/Canvas/CanvasRegistration.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/Platform/iOS/PlayerPrefsBindings.h"
#include "Runtime/Platform/iOS/WebRequest/WWWBindings.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/RenderLoops/RenderLoopsRegistration.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/TexturingRegistration.h"
#include "ScriptApi/ScriptApiRegistration.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/RecordingNatives.h"
#include "ScriptApi/Tests/StandInParticleSystem.h"
#include "ScriptApi/Tests/SwitchBehaviour.h"
#include "ScriptApi/Tests/TestGUIBox.h"

#include <cstdlib>
#include <filesystem>

namespace ScriptApiTests
{
namespace
{
// Stays null when an assertion ends SetUp early, which is why TearDown tests it before destroying
// it.
MonoManager* s_Manager = nullptr;
DelayedCallManager* s_DelayedCalls = nullptr;
std::string s_Folder;
void (*s_RegisterProgramImages)() = nullptr;
// Only the pointers are kept, so the caller's text has to live at least until SetUp has passed the
// names on. Places that are not set stay "" and are passed on as well.
const char* s_ProgramImages[3] = {"", "", ""};
void (*s_StartProgramModules)() = nullptr;
void (*s_StopProgramModules)() = nullptr;

class Environment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        if (s_StartProgramModules != nullptr)
            s_StartProgramModules();
        RegisterTexturing();
        RegisterMaterials();
        RegisterCameras();
        RegisterMeshRendering();
        RegisterRenderLoops();
        RegisterCanvas();
        RegisterEngineClasses();
        // The test-only classes have to be registered together with the engine's own, before
        // BuildClassRegistry runs.
        RegisterClassCallbacks(SwitchBehaviour::kClassID, &SwitchBehaviour::RegisterClass);
        RegisterClassCallbacks(TestGUIBox::kClassID, &TestGUIBox::RegisterClass);
        RegisterClassCallbacks(stand_in::ParticleSystem::kClassID, &stand_in::ParticleSystem::RegisterClass);
        Object::BuildClassRegistry();
        // Native messages reach components, script ones included ("OnCanvasGroupChanged").
        CreateMessageDispatchTable();
        // The class initialisers belong between the creation of the message table and its build;
        // keep the three calls in this order.
        Object::RunClassInitializers();
        BuildMessageDispatchTable();
        InstallComponentRulesInGameObject();
        CreateRenderSurfaceOwnerMap();
        // Creation goes by class ID, so the registry must be built by now. The cast is unchecked
        // and relies on that ID belonging to this class.
        s_DelayedCalls = static_cast<DelayedCallManager*>(
            Object::CreateByClassID(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGameManager(kDelayedCallManagerSlot, s_DelayedCalls);

        RegisterScriptApi();
        RegisterEngineScriptImage();
        // MetadataFile::Write below is given only a path, not a list of images, so every image has
        // to be registered before it runs.
        managed::Registry::RegisterImage(kBehaviourTestImage);
        if (s_RegisterProgramImages != nullptr)
            s_RegisterProgramImages();
        // mkdtemp needs the six trailing X's and overwrites them in place, so afterwards s_Folder
        // holds the real, unique directory name that the later steps and TearDown use.
        s_Folder = (std::filesystem::temp_directory_path() / "radir-scriptapi-XXXXXX").string();
        ASSERT_NE(mkdtemp(s_Folder.data()), nullptr);
        std::filesystem::create_directories(s_Folder + "/Metadata");
        std::string error;
        ASSERT_TRUE(managed::MetadataFile::Write(s_Folder + "/Metadata/global-metadata.dat", &error)) << error;
        RegisterPlayerPrefsInternalCalls();
        // The platform's web request, so script requests reach a test's own server.
        RegisterWWWInternalCalls();
        // Hands over a function, not its result, and does so before the runtime starts.
        AddEngineInternalCallRegistration(&RegisterRecordingNatives);
        const char* arguments[] = {""};
        ASSERT_TRUE(InitScriptingRuntime(s_Folder.c_str(), s_Folder.c_str(), 1, arguments));

        s_Manager = static_cast<MonoManager*>(
            Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(s_Manager, nullptr);
        // The names must be set before OnAfterLoad, whose class lookups work on these assemblies.
        s_Manager->SetAssemblyNames({kEngineScriptImageName, kBehaviourTestImage.name, s_ProgramImages[0],
            s_ProgramImages[1], s_ProgramImages[2]});
        // The classes of other script API parts are still missing; their lookups report each.
        testing::internal::CaptureStdout();
        s_Manager->OnAfterLoad(kAwakeFromFileLoad);
        // The captured text is thrown away, so whatever OnAfterLoad prints to standard output
        // never shows in a test run; remove the capture when a load problem has to be traced.
        testing::internal::GetCapturedStdout();
    }

    // googletest calls this even when SetUp ended in a fatal failure, so it has to cope with a
    // partly built environment. It undoes the start roughly in reverse: managers, scripting
    // runtime, classes, then the callbacks that SetUp ran first.
    void TearDown() override
    {
        // The slot is emptied first, so that nothing can reach the manager through it while it is
        // being destroyed.
        SetGameManager(kDelayedCallManagerSlot, nullptr);
        if (s_DelayedCalls != nullptr)
            DestroyObjectNow(s_DelayedCalls);
        if (s_Manager != nullptr)
            DestroyObjectNow(s_Manager);
        ShutdownScriptingRuntime();
        Object::RunClassCleanups();
        if (s_StopProgramModules != nullptr)
            s_StopProgramModules();
        CleanupMessageDispatchTable();
        RunShutdownCallbacks();
        std::filesystem::remove_all(s_Folder);
    }
};

// The variable exists only to make the call happen during static initialisation, before the tests
// run. googletest owns the environment and deletes it.
[[maybe_unused]] testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new Environment);

// The records that test scripts and recording natives append to start empty for every test, so
// that a test reads only its own, whichever tests ran before it in the process.
class FreshRecords : public testing::EmptyTestEventListener
{
    // googletest reports the start before it constructs the test's fixture, so records made by a
    // fixture's own SetUp are kept.
    void OnTestStart(const testing::TestInfo&) override
    {
        BehaviourLog().clear();
        RecordedCalls().clear();
        MessageTargets().clear();
    }
};

// As with s_Environment, the value is there only so that the lambda runs at start-up. The listener
// list takes ownership of the listener.
[[maybe_unused]] const bool s_FreshRecords = []
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRecords);
    return true;
}();
} // namespace

// Each call replaces all four values. With "A.dll" and two nulls, the stored names become "A.dll",
// "" and "", so SetUp never receives a null name.
void SetProgramScriptImages(void (*registerImages)(), const char* first, const char* second, const char* third)
{
    s_RegisterProgramImages = registerImages;
    s_ProgramImages[0] = first != nullptr ? first : "";
    s_ProgramImages[1] = second != nullptr ? second : "";
    s_ProgramImages[2] = third != nullptr ? third : "";
}

// Either pointer may be null; SetUp and TearDown then skip that step.
void SetProgramEngineModules(void (*start)(), void (*stop)())
{
    s_StartProgramModules = start;
    s_StopProgramModules = stop;
}

// Call this only from a running test, while the manager made by SetUp exists; the pointer is used
// without a check.
void RunDelayedCalls()
{
    s_DelayedCalls->Update(kRunDynamicFrameRate);
}
} // namespace ScriptApiTests
