/*
 * Runs the metadata writer as a separate program on a temporary folder, then starts the scripting
 * runtime in the test process on the file it wrote and looks up the engine's classes by name. A
 * second test checks that the writer fails when run without a folder.
 */
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "ScriptApi/ImmediateGUI/ImmediateGUIRegistration.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
class MetadataWriterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = (std::filesystem::temp_directory_path() / "radir-metadata-XXXXXX").string();
        // mkdtemp fills in the X characters inside m_Folder itself, so the member holds the real
        // path from here on.
        ASSERT_NE(mkdtemp(m_Folder.data()), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    int RunWriter() const
    {
        // The quotes keep paths with spaces in one piece; std::system returns 0 when the writer
        // ran and exited with 0.
        const std::string command = std::string("\"") + RADIR_METADATA_WRITER + "\" \"" + m_Folder + "\" > /dev/null";
        return std::system(command.c_str());
    }

    std::string m_Folder;
};
} // namespace

TEST_F(MetadataWriterTest, PlayerStartsOnTheWrittenFileWithEveryEngineClassBound)
{
    ASSERT_EQ(RunWriter(), 0);
    ASSERT_TRUE(std::filesystem::exists(m_Folder + "/Metadata/global-metadata.dat"));

    const char* arguments[] = {""};
    RegisterScriptApi();
    RegisterImmediateGUI();
    ASSERT_TRUE(InitScriptingRuntime(m_Folder.c_str(), m_Folder.c_str(), 1, arguments))
        << managed::Runtime::GetStartupError();
    ScriptingImagePtr engine = managed::Runtime::OpenAssembly(ScriptingGetDomain(), "RadirEngine.dll");
    ASSERT_NE(engine, nullptr) << "the file describes the engine's script library";
    const managed::ImageDefinition& definition = GetEngineScriptImageDefinition();
    // Without this an empty class list would let the loop pass with nothing checked.
    ASSERT_GT(definition.classCount, 0u);
    for (size_t i = 0; i < definition.classCount; ++i)
    {
        // Nested classes are found by their outer class's namespace and "Outer/Inner".
        const managed::Class* klass = managed::Registry::ClassFor(definition.classes[i]());
        const std::string nestedName = klass->GetNestedName();
        EXPECT_NE(ScriptingClassFromImage(engine, klass->GetLookupNamespace(), nestedName.c_str()), nullptr)
            << klass->GetLookupNamespace() << "." << nestedName;
    }
    // String is looked up in the core library's image, whereas the loop above searches the
    // engine's image.
    EXPECT_NE(ScriptingClassFromImage(ScriptingGetCorlibImage(), "System", "String"), nullptr);
    ShutdownScriptingRuntime();
}

TEST_F(MetadataWriterTest, RefusesAMissingFolderArgument)
{
    // With no argument the writer prints its usage to the discarded error stream and returns 2.
    const std::string command = std::string("\"") + RADIR_METADATA_WRITER + "\" 2> /dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}
