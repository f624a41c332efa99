/*
 * Brings up one managed runtime for the whole test process. The first request for the data folder
 * creates it under the system's temporary directory; starting the runtime then registers both test
 * images, writes their metadata there and points the runtime at it. A global gtest environment
 * shuts the runtime down after the last test, before the folder is deleted.
 */
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/Tests/TestClasses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace RuntimeTests
{
namespace
{
std::string MakeDataFolder()
{
    // mkdtemp replaces the six X characters in place, so the string doubles as template and
    // result. On failure the empty return value keeps TearDown from removing anything.
    std::string pattern = (std::filesystem::temp_directory_path() / "radir-runtime-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    std::filesystem::create_directories(std::filesystem::path(pattern) / managed::MetadataFile::kFolderName);
    return pattern;
}

class Environment : public testing::Environment
{
public:
    void TearDown() override
    {
        managed::Runtime::Shutdown();
        if (!GetDataFolder().empty())
            std::filesystem::remove_all(GetDataFolder());
    }
};

[[maybe_unused]] testing::Environment* const s_environment = testing::AddGlobalTestEnvironment(new Environment);
} // namespace

const std::string& GetDataFolder()
{
    static const std::string folder = MakeDataFolder();
    return folder;
}

void EnsureRuntimeStarted()
{
    // The initializer runs once per process: images are not registered twice, and a failed write
    // is remembered, so later callers stop at the assertion below.
    static bool written = []
    {
        managed::Registry::RegisterImage(kFirstImage);
        managed::Registry::RegisterImage(kSecondImage);
        std::string error;
        bool ok = managed::MetadataFile::Write(GetDataFolder() + "/Metadata/global-metadata.dat", &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    ASSERT_TRUE(written);
    if (managed::Runtime::IsStarted())
        return;
    const char* arguments[] = {""};
    managed::Runtime::SetCommandLine(1, arguments);
    managed::Runtime::SetFolders(GetDataFolder().c_str(), GetDataFolder().c_str());
    ASSERT_TRUE(managed::Runtime::Start("RI2ZIZ Root Domain")) << managed::Runtime::GetStartupError();
}

std::string ReadValidMetadata()
{
    std::ifstream file(GetDataFolder() + "/Metadata/global-metadata.dat", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace RuntimeTests
