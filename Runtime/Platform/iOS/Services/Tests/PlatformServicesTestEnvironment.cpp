/*
 * Brings up the engine and the scripting runtime once for the whole test program and takes them
 * down at its end. GoogleTest calls SetUp before the first test and TearDown after the last. SetUp
 * registers classes and internal calls, writes the metadata into a temporary folder, starts the
 * runtime on that folder and then loads the script image through a MonoManager.
 */
#include "Runtime/Platform/iOS/Services/Tests/PlatformServicesTestEnvironment.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterBindings.h"
#include "Runtime/Platform/iOS/Services/Notifications/NotificationBindings.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Texturing/TexturingRegistration.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace PlatformServicesTests
{
namespace
{
// Stays null if SetUp stops at an earlier assertion, which is why TearDown checks it.
MonoManager* gServicesMonoManager = nullptr;
std::string gServicesFolder;

class PlatformServicesEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        RegisterTexturing();
        RegisterEngineClasses();
        Object::BuildClassRegistry();
        Object::RunClassInitializers();
        InstallComponentRulesInGameObject();

        RegisterScriptApi();
        RegisterEngineScriptImage();
        RegisterNotificationInternalCalls();
        RegisterGameCenterInternalCalls();
        gServicesFolder = (std::filesystem::temp_directory_path() / "radir-services-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string's own buffer, so from here on
        // gServicesFolder holds the real name.
        ASSERT_NE(mkdtemp(gServicesFolder.data()), nullptr);
        std::filesystem::create_directories(gServicesFolder + "/Metadata");
        std::string error;
        ASSERT_TRUE(managed::MetadataFile::Write(gServicesFolder + "/Metadata/global-metadata.dat", &error)) << error;
        const char* arguments[] = {""};
        ASSERT_TRUE(InitScriptingRuntime(gServicesFolder.c_str(), gServicesFolder.c_str(), 1, arguments));
        gServicesMonoManager = static_cast<MonoManager*>(
            Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(gServicesMonoManager, nullptr);
        gServicesMonoManager->SetAssemblyNames({kEngineScriptImageName});
        // The script library's other parts may still be missing: their lookups report each.
        testing::internal::CaptureStdout();
        gServicesMonoManager->OnAfterLoad(kAwakeFromFileLoad);
        // Ends the capture and discards the text. Without this call the output of the tests would
        // stay captured too.
        testing::internal::GetCapturedStdout();
    }

    void TearDown() override
    {
        // The manager goes first, while the runtime it was loaded on is still running.
        if (gServicesMonoManager != nullptr)
            DestroyObjectNow(gServicesMonoManager);
        ShutdownScriptingRuntime();
        Object::RunClassCleanups();
        RunShutdownCallbacks();
        std::filesystem::remove_all(gServicesFolder);
    }
};

// Initialised before main, so linking this file in is enough to register the environment.
// GoogleTest owns the object and deletes it.
testing::Environment* const gServicesEnvironment = testing::AddGlobalTestEnvironment(new PlatformServicesEnvironment);
} // namespace

// Empty until SetUp has run, so do not read it from static initialisers.
const std::string& TestFolder()
{
    return gServicesFolder;
}
} // namespace PlatformServicesTests
