#include "Runtime/Mono/Tests/MonoTestEnvironment.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Mono/Tests/MonoNativeTestClasses.h"
#include "Runtime/Mono/Tests/MonoTestClasses.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/RadirException.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Keyframe.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Networking/RPC.h"
#include "ScriptApi/Rendering/Gradient.h"
#include "ScriptApi/Serialization/ISerializationCallbackReceiver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace MonoTests
{
namespace
{
MonoManager* s_manager = nullptr;

std::string MakeDataFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "radir-mono-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    std::filesystem::create_directories(std::filesystem::path(pattern) / "Metadata");
    return pattern;
}

class Environment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        StartObjectModelForTests({.registerClasses = []
            {
                RegisterEngineClasses();
                RegisterMonoNativeTestClasses();
            },
            .postInitializers = true,
            .componentRules = false});

        // Only the wrapper base (with the types its members use) and the engine's exception from the
        // script library: the test images stand in for the component bases themselves.
        static const managed::ImageDefinition engineClasses
            = managed::MakeImageDefinition<RadirEngine::Object, RadirEngine::HideFlags, RadirEngine::Vector3,
                RadirEngine::Quaternion, RadirEngine::RadirException, RadirEngine::Vector4, RadirEngine::Matrix4x4,
                RadirEngine::Color32, RadirEngine::Color, RadirEngine::ISerializationCallbackReceiver,
                RadirEngine::AnimationCurve, RadirEngine::Keyframe, RadirEngine::Gradient, RadirEngine::RectOffset, RadirEngine::RPC>(
                kEngineScriptImageName);
        AddEngineScriptClasses(engineClasses.classes, engineClasses.classCount);
        RegisterEngineScriptImage();
        managed::Registry::RegisterImage(kImageA);
        managed::Registry::RegisterImage(kImageB);
        std::string error;
        ASSERT_TRUE(managed::MetadataFile::Write(GetDataFolder() + "/Metadata/global-metadata.dat", &error)) << error;
        RestartRuntime();

        s_manager = static_cast<MonoManager*>(
            Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(s_manager, nullptr);
        s_manager->SetAssemblyNames({"RadirEngine.dll", "MonoTestsA.dll", "", "MonoTestsB.dll"});
        // The test script library lacks most of the engine's classes; their lookups report each.
        testing::internal::CaptureStdout();
        s_manager->OnAfterLoad(kAwakeFromFileLoad);
        testing::internal::GetCapturedStdout();
    }

    void TearDown() override
    {
        // A component added for a class without script asset gets one made (as in a player), and
        // no test owns it: they go with the runtime, as a player's objects go at its end.
        if (s_manager != nullptr)
        {
            const std::vector<InstanceID> scripts(
                s_manager->GetScriptRegistry().begin(), s_manager->GetScriptRegistry().end());
            for (const InstanceID id : scripts)
                if (auto* script = Object::DynamicCast<MonoScript>(Object::IDToPointer(id)))
                    DestroyObjectNow(script);
            DestroyObjectNow(s_manager);
        }
        ShutdownScriptingRuntime();
        Object::RunClassCleanups();
        CleanupMessageDispatchTable();
        RunShutdownCallbacks();
        std::filesystem::remove_all(GetDataFolder());
    }
};

[[maybe_unused]] testing::Environment* const s_environment = testing::AddGlobalTestEnvironment(new Environment);
} // namespace

MonoManager& GetTestMonoManager()
{
    return *s_manager;
}

const std::string& GetDataFolder()
{
    static const std::string folder = MakeDataFolder();
    return folder;
}

void RestartRuntime()
{
    const char* arguments[] = {""};
    ASSERT_TRUE(InitScriptingRuntime(GetDataFolder().c_str(), GetDataFolder().c_str(), 1, arguments));
}
} // namespace MonoTests
