#include "Runtime/Mono/ScriptingStartup.h"

#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/Serialization/ScriptFieldSupport.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
} // namespace

TEST(ScriptingStartup, StartsTheRootDomain)
{
    EXPECT_TRUE(managed::Runtime::IsStarted());
    EXPECT_STREQ(managed::Runtime::GetDomain()->GetName(), "RI2ZIZ Root Domain");
    EXPECT_NE(ScriptingThreadCurrent(), nullptr) << "the main thread is attached";
    EXPECT_NE(GetScriptingWrapperBinding(), nullptr);
}

// The finalizer thread's record is made before its start returns: made later, it lands in whatever
// the starting thread runs next, and a leak check there counts it as its own.
TEST(ScriptingStartup, TheFinalizerThreadHasItsRecordWhenItsStartReturns)
{
    const BaseAllocator& allocator = *GetMemoryManager().GetAllocator(kMemNewDelete);
    managed::Heap::StopFinalizerThread();
    managed::Heap::StartFinalizerThread();
    const int started = allocator.GetNumberOfAllocations();
    // Time for a thread still setting itself up to get that far.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), started) << "the thread's record made after its start returned";
}

TEST(ScriptingStartup, MissingOrCorruptMetadataFailsWithAClearMessage)
{
    std::string valid = ReadFile(MonoTests::GetDataFolder() + "/Metadata/global-metadata.dat");
    ASSERT_GT(valid.size(), 64u);
    std::string folder = (std::filesystem::temp_directory_path() / "radir-mono-bad-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::filesystem::create_directories(folder + "/Metadata");

    struct Case
    {
        const char* name;
        const char* contents; // null: no file at all
        size_t keep; // bytes of the valid file to write when contents is empty
        const char* reason;
    } cases[] = {
        {"missing", nullptr, 0, "global-metadata.dat"},
        {"empty", "", 0, "truncated"},
        {"truncated", "", 40, "truncated"},
        {"foreign", "\x89PNG\r\n\x1a\nnot metadata at all, just bytes of another kind of file", 0,
            "not a metadata file"},
    };
    ShutdownScriptingRuntime();
    for (const Case& c : cases)
    {
        std::string path = folder + "/Metadata/global-metadata.dat";
        std::filesystem::remove(path);
        if (c.contents != nullptr)
            std::ofstream(path, std::ios::binary) << (c.keep != 0 ? valid.substr(0, c.keep) : std::string(c.contents));
        const char* arguments[] = {""};
        testing::internal::CaptureStdout();
        bool started = InitScriptingRuntime(folder.c_str(), folder.c_str(), 1, arguments);
        std::string console = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(started) << c.name;
        EXPECT_FALSE(managed::Runtime::IsStarted()) << c.name;
        EXPECT_NE(console.find(c.reason), std::string::npos) << c.name << ": " << console;
    }
    std::filesystem::remove_all(folder);
    MonoTests::RestartRuntime();
}

// A handle wrapper that something still holds when the runtime stops is never finalized: the
// runtime's shutdown frees its structure (and clears its slot) instead of leaving it to the
// process's end. One disposed before stays cleared.
TEST(ScriptingStartup, ShutdownFreesTheStructuresOfHandleWrappersThatAreStillHeld)
{
    const char* classes[] = {"AnimationCurve", "Gradient", "RectOffset"};
    std::vector<ScriptingGCHandle> handles;
    std::vector<ScriptingObjectPtr> wrappers;
    for (const char* name : classes)
    {
        ScriptingClassPtr klass = ScriptingClassFromName("RadirEngine.dll", "RadirEngine", name);
        ASSERT_NE(klass, nullptr) << name;
        ScriptingObjectPtr wrapper = NewConstructedScriptObject(klass);
        ASSERT_NE(wrapper, nullptr) << name;
        ASSERT_NE(*ScriptingHandleSlot(wrapper), nullptr) << name;
        handles.push_back(ScriptingGCHandleNewPinned(wrapper));
        wrappers.push_back(wrapper);
    }
    ScriptingHandleCleanup<AnimationCurve>(wrappers[0]);
    ShutdownScriptingRuntime();
    for (size_t i = 0; i < wrappers.size(); ++i)
        EXPECT_EQ(*ScriptingHandleSlot(wrappers[i]), nullptr) << classes[i];
    MonoTests::RestartRuntime();
    for (ScriptingGCHandle handle : handles)
        ScriptingGCHandleFree(handle);
}
