#include "Runtime/Mono/ScriptingStackTrace.h"

#include "Platform/ScriptingRuntime/Exception.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/Tests/MonoTestClasses.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class LogStackTraceTest : public testing::Test
{
protected:
    // The text is static and shared by the tests. The empty-extraction test sets none itself and
    // relies on this reset.
    void TearDown() override { RadirEngine::StackTraceUtilityDouble::s_text = ""; }

    struct Result
    {
        CoreString processed;
        CoreString trace;
    };
    static Result Run(LogMode mode)
    {
        Result result;
        CoreString file("Player.cpp");
        int line = 12;
        LogEntryStackTraceCallback("message", result.processed, result.trace, 0, file, line, mode, 0);
        return result;
    }
};
} // namespace

TEST_F(LogStackTraceTest, TraceGetsFileAndLineUnlessTheModeSaysNot)
{
    RadirEngine::StackTraceUtilityDouble::s_text = "  at Game.Update ()";
    Result full = Run(kLogModeLog);
    EXPECT_EQ(full.trace, CoreString("  at Game.Update ()\n[Player.cpp line 12]"));
    EXPECT_EQ(full.processed, CoreString("processed:  at Game.Update ()\n[Player.cpp line 12]"));

    // Mode values are flags. This one drops only the bracketed file and line suffix, while the
    // next one suppresses both traces.
    Result bare = Run(kLogModeLog | kLogModeNoStackFileLine);
    EXPECT_EQ(bare.trace, CoreString("  at Game.Update ()"));

    Result none = Run(kLogModeLog | kLogModeNoStackTrace);
    EXPECT_TRUE(none.trace.empty());
    EXPECT_TRUE(none.processed.empty());
}

TEST_F(LogStackTraceTest, EmptyOrFailedExtractionLeavesNothing)
{
    Result empty = Run(kLogModeLog);
    EXPECT_TRUE(empty.trace.empty());
    EXPECT_TRUE(empty.processed.empty());

    // Null makes extraction fail, unlike the empty text above, which is a valid result. Only the
    // failure prints a message.
    RadirEngine::StackTraceUtilityDouble::s_text = nullptr;
    testing::internal::CaptureStdout();
    Result failed = Run(kLogModeLog);
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(failed.trace.empty());
    EXPECT_NE(console.find("Failed to extract ri2ziz stacktrace from Log message"), std::string::npos) << console;
}

TEST_F(LogStackTraceTest, ThreadsNotAttachedGetNoTrace)
{
    RadirEngine::StackTraceUtilityDouble::s_text = "  at Game.Update ()";
    Result result;
    // A plain std::thread is not attached to the script runtime. The text is set beforehand, so an
    // empty trace can only come from the thread check; joining first makes `result` ready to read.
    std::thread([&] { result = Run(kLogModeLog); }).join();
    EXPECT_TRUE(result.trace.empty());
}

TEST(ScriptingExceptionInfo, MessageAndTraceComeFromTheScriptLibrary)
{
    ScriptingExceptionPtr exception
        = managed::CreateException(ScriptingGetCorlibImage(), "System", "InvalidOperationException", "it broke");
    ASSERT_NE(exception, nullptr);
    ScriptingExceptionInfo info;
    ScriptingExceptionGetInfo(exception, info);
    EXPECT_EQ(info.message, CoreString("it broke"));
    EXPECT_EQ(info.stackTrace, CoreString("  at InvalidOperationException.Throw ()"));
    EXPECT_EQ(info.processedStackTrace, CoreString("processed:  at InvalidOperationException.Throw ()"));
    // Error number, file and line are fixed placeholders here and do not come from the exception.
    EXPECT_EQ(info.errorNumber, 0);
    EXPECT_EQ(info.file, CoreString("currently not available on ri2ziz"));
    EXPECT_EQ(info.line, -1);
}
