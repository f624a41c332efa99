/*
 * Checks how exceptions and stack frames become text for the log, what happens to an exception
 * nobody caught, and how the engine's own exception class is constructed. Expected texts are
 * written out in full, so a change of format shows up as a failed comparison. Some cases call the
 * utility directly as C++, others look the method up and invoke it through the runtime, where a
 * raised exception comes back in a variable. The project folder, the default logger and the
 * behaviour log are shared static state, so each test that changes the folder or the logger puts
 * it back.
 */
#include "ScriptApi/Logging/StackTraceUtility.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/MetadataFlags.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Logging/ScriptLogger.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "ScriptApi/Core/RadirException.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
using RadirEngine::StackTraceUtility;

// The exception is built but never thrown, so the runtime records no trace for it. Writing the
// trace by hand gives the tests a fixed text to compare.
managed::Exception* NewTracedException(managed::Class* klass, const char* message, const char* trace)
{
    managed::Exception* exception = managed::CreateException(klass, message);
    exception->stackTrace = managed::String::NewFromUTF8(trace);
    return exception;
}

// Sets the project folder for one test and clears it again.
class StackTraceText : public testing::Test
{
protected:
    // The folder is static in the utility, not part of the fixture, so a value set here outlives
    // the test until it is set again.
    void SetFolder(const char* folder) { StackTraceUtility::SetProjectFolder(managed::String::NewFromUTF8(folder)); }
    void TearDown() override { SetFolder(""); }
};

TEST_F(StackTraceText, ExceptionChainsGiveTheInnermostMessageAndTracesInnermostFirst)
{
    // The chain is built from the inside out: outer holds middle, and middle holds inner.
    managed::Exception* inner = NewTracedException(
        managed::ClassOf<managed::InvalidOperationException>(), "innermost", "Game:Inner()");
    managed::Exception* middle
        = NewTracedException(managed::ClassOf<managed::ArgumentException>(), "middle", "Game:Middle()");
    // The message is two spaces rather than an empty string, so the utility has to treat white
    // space as no message.
    managed::Exception* outer = NewTracedException(managed::ClassOf<managed::Exception>(), "  ", "Game:Outer()");
    middle->innerException = inner;
    outer->innerException = middle;
    managed::String* message = nullptr;
    managed::String* trace = nullptr;
    // Both results come back through the reference parameters. The message is that of the
    // innermost exception, prefixed with its class name without the namespace.
    StackTraceUtility::ExtractStringFromExceptionInternal(outer, message, trace);
    EXPECT_EQ(message->ToUTF8(), "InvalidOperationException: innermost");
    // Each wrapping exception adds a "Rethrow as" heading above its own trace, so a heading
    // separates two traces and the outermost trace comes last.
    const std::string expected = "Game:Inner()\n"
                                 "Rethrow as ArgumentException: middle\n"
                                 "Game:Middle()\n"
                                 "Rethrow as Exception\n" // a blank message leaves the type name alone
                                 "Game:Outer()\n";
    // Only the beginning is compared, so text that follows the outermost trace does not affect the
    // result.
    EXPECT_EQ(trace->ToUTF8().substr(0, expected.size()), expected);

    // Not an exception, or none: the argument exception, through a managed call.
    const managed::Method* extract
        = managed::ClassOf<StackTraceUtility>()->FindMethod("ExtractStringFromExceptionInternal", 3, 0);
    ASSERT_NE(extract, nullptr);
    for (managed::Object* argument : {static_cast<managed::Object*>(nullptr),
             static_cast<managed::Object*>(managed::String::NewFromUTF8("text"))})
    {
        // The object is passed as the pointer itself, while the two by-reference strings are
        // passed as the addresses of their variables.
        void* arguments[] = {argument, &message, &trace};
        // Declared inside the loop so that the exception from the null argument cannot satisfy the
        // check for the string argument.
        managed::Exception* thrown = nullptr;
        extract->Invoke(nullptr, arguments, &thrown);
        ASSERT_NE(thrown, nullptr);
        // The class pointers are compared for identity, so an exception derived from the argument
        // exception would fail here.
        EXPECT_EQ(thrown->klass, managed::ClassOf<managed::ArgumentException>());
    }
}

TEST_F(StackTraceText, FramesNameNamespaceClassMethodAndParameterTypes)
{
    // The folder ends in a slash. Cutting this prefix from "/home/dev/project/Assets/Mover.cs"
    // therefore leaves "Assets/Mover.cs" with no slash in front.
    SetFolder("/home/dev/project/");
    const managed::Class* mathf = ScriptingClassFromName("RadirEngine.dll", "RadirEngine", "Mathf");
    ASSERT_NE(mathf, nullptr);
    const managed::Method* clamp = mathf->FindMethod("ClampFloat", 3, 0);
    ASSERT_NE(clamp, nullptr);
    EXPECT_EQ(StackTraceUtility::FormatFrame(clamp, "/home/dev/project/Assets/Mover.cs", 12),
        "RadirEngine.Mathf:ClampFloat(Single,Single,Single) (at Assets/Mover.cs:12)\n");
    // A global-namespace class starts with its name; the logging plumbing never shows a location.
    const managed::Method* tick = managed::ClassOf<ScriptApiTests::CoroutineHost>()->FindMethod("Tick", 0, 0);
    ASSERT_NE(tick, nullptr);
    // Without a file there is no "(at ...)" part, but the line break still ends the frame.
    EXPECT_EQ(StackTraceUtility::FormatFrame(tick, nullptr, 0), "CoroutineHost:Tick()\n");
    const managed::Method* extract = managed::ClassOf<StackTraceUtility>()->FindMethod("ExtractStackTrace", 0, 0);
    // A path and a line number are passed on purpose, to show that they are ignored for this
    // class.
    EXPECT_EQ(StackTraceUtility::FormatFrame(extract, "/x.cs", 1), "RadirEngine.StackTraceUtility:ExtractStackTrace()\n");
    // A null method gives an empty text, without even a line break.
    EXPECT_EQ(StackTraceUtility::FormatFrame(nullptr, nullptr, 0), "");
}

TEST_F(StackTraceText, PostprocessingTidiesRawLinesAndStripsEngineFrames)
{
    // The folder uses backslashes, as do the paths in the raw text, while the expected output has
    // forward slashes. Prefix removal must work across that conversion.
    SetFolder("C:\\dev\\game\\");
    // Each raw line stands for one rule: a runtime wrapper, a system frame that can be stripped, a
    // system frame that is kept, a script frame with a location, a logging call, a blank line, a
    // bracketed native line, the engine's coroutine invoke, and a frame after it.
    const std::string raw = "(wrapper managed-to-native) Game.Native:Call ()\n"
                            "  at System.Collections.Generic.List`1.Add () [0x00001]\n"
                            "  at System.Linq.Enumerable.First () [0x00002]\n"
                            "  at Game.Player.Jump () [0x0001a] in: C:\\dev\\game\\Assets\\Player.cs:40\n"
                            "  at RadirEngine.ScriptLog:Info (Object)\n"
                            "\n"
                            "[Player.cpp line 12]\n"
                            "RadirEngine.SetupCoroutine:InvokeMember (Object,String,Object)\n"
                            "Game.Later:Never ()\n";
    // The player line loses "at" and its offset, and "in: C:\dev\game\Assets\Player.cs:40" turns
    // into "(at Assets/Player.cs:40)". The Linq frame survives although it is in a System
    // namespace. The coroutine invoke ends the output, so the frame after it is missing too.
    EXPECT_EQ(StackTraceUtility::PostprocessText(raw, true),
        "System.Linq.Enumerable.First ()\n"
        "Game.Player.Jump () (at Assets/Player.cs:40)\n");
    // Without stripping the system lines stay, and so do the bracketed line and the lines after
    // the engine's invoke.
    EXPECT_EQ(StackTraceUtility::PostprocessText(raw, false),
        "System.Collections.Generic.List`1.Add ()\n"
        "System.Linq.Enumerable.First ()\n"
        "Game.Player.Jump () (at Assets/Player.cs:40)\n"
        "[Player.cpp line 12]\n"
        "RadirEngine.SetupCoroutine:InvokeMember (Object,String,Object)\n"
        "Game.Later:Never ()\n");
    // A null input gives an empty managed string, not null, so callers can use the result
    // directly.
    EXPECT_EQ(StackTraceUtility::PostprocessStacktrace(nullptr, true)->ToUTF8(), "");
}

// The stack of a managed call: the extracting method's own frame is left out, the caller's is the
// first line.
TEST_F(StackTraceText, ExtractedTracesStartAtTheCaller)
{
    const managed::Method* extract = managed::ClassOf<StackTraceUtility>()->FindMethod("ExtractStackTrace", 0, 0);
    managed::Exception* thrown = nullptr;
    // The method needs no instance and takes no parameters, hence the two nulls. The returned
    // object is the trace string.
    auto* trace = static_cast<managed::String*>(extract->Invoke(nullptr, nullptr, &thrown));
    ASSERT_EQ(thrown, nullptr);
    EXPECT_EQ(trace->ToUTF8().find("ExtractStackTrace"), std::string::npos);
}
// The script library's catcher, registered at start-up, logs an exception that escaped on another
// thread and its inner exception as errors; on the main thread, where the engine's handler would
// end the application, the runtime does not raise the event.
TEST(UnhandledExceptions, TheCatcherLogsTheChainOffTheMainThreadOnly)
{
    // The default logger is shared by the whole program, so it is kept here and put back before
    // the results are compared.
    RadirEngine::IScriptLogger* previous = RadirEngine::ScriptLog::GetDefaultLogger();
    auto* handler = managed::New<ScriptApiTests::RecordingLogHandler>();
    RadirEngine::ScriptLog::s_Logger = reinterpret_cast<RadirEngine::IScriptLogger*>(
        RadirEngine::ScriptLogger::New(reinterpret_cast<RadirEngine::IScriptLogHandler*>(handler)));
    // The log is shared with other tests, and the comparisons below cover its whole content, so
    // older entries have to go first.
    ScriptApiTests::BehaviourLog().clear();
    managed::Exception* exception
        = managed::CreateException(managed::ClassOf<managed::InvalidOperationException>(), "outer");
    exception->innerException = managed::CreateException(managed::ClassOf<managed::ArgumentException>(), "inner");

    // This call runs on the main thread and must leave the log empty.
    managed::Runtime::RaiseUnhandledException(exception);
    EXPECT_TRUE(ScriptApiTests::BehaviourLog().empty());

    std::thread worker(
        [exception]
        {
            // A thread started by native code has to be attached to the domain before it runs
            // managed code, and is detached again before it ends.
            managed::ThreadRecord* record = managed::ThreadRecord::Attach(managed::Runtime::GetDomain());
            managed::Runtime::RaiseUnhandledException(exception);
            managed::ThreadRecord::Detach(record);
        });
    // The join has to come before the logger is restored and the log is read. Until then the
    // worker may still be logging.
    worker.join();
    RadirEngine::ScriptLog::s_Logger = previous;
    // The outer exception comes first here, the reverse of the extracted traces, and the class
    // names carry their namespace.
    EXPECT_EQ(ScriptApiTests::BehaviourLog(),
        (std::vector<std::string> {"format:0:Unhandled Exception: System.InvalidOperationException: outer",
            "format:0:Inner Exception: System.ArgumentException: inner"}));
}
// Scripts make the engine's exception with a message and an inner exception, and it is caught
// as the base exception, not as a runtime one.
TEST(RadirExceptionClass, DerivesFromTheBaseExceptionAndHasThreeConstructors)
{
    managed::Class* klass = managed::ClassOf<RadirEngine::RadirException>();
    EXPECT_EQ(klass->GetParent(), managed::ClassOf<managed::Exception>());

    // Creating the object and running its constructor are separate steps here: the constructor is
    // looked up by its parameter count and invoked on the new object.
    auto* plain = managed::New<RadirEngine::RadirException>();
    managed::Exception* exception = nullptr;
    const managed::Method* byDefault = klass->FindMethod(".ctor", 0, managed::kSearchInstanceOnly);
    ASSERT_NE(byDefault, nullptr);
    byDefault->InvokeConverted(plain, nullptr, 0, &exception);
    ASSERT_NE(plain->message, nullptr);
    EXPECT_EQ(plain->message->ToUTF8(), RadirEngine::RadirException::kDefaultMessage);

    auto* chained = managed::New<RadirEngine::RadirException>();
    managed::Exception* inner = managed::CreateException(managed::ClassOf<managed::ArgumentException>(), "inner");
    // The order follows the constructor's parameters: the message, then the inner exception.
    managed::Object* arguments[2] = {managed::String::NewFromUTF8("outer"), inner};
    const managed::Method* withInner = klass->FindMethod(".ctor", 2, managed::kSearchInstanceOnly);
    ASSERT_NE(withInner, nullptr);
    withInner->InvokeConverted(chained, arguments, 2, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(chained->message->ToUTF8(), "outer");
    // The very same object must be stored, so the pointers are compared.
    EXPECT_EQ(chained->innerException, inner);
    // The constructor with one parameter is looked up but not run.
    EXPECT_NE(klass->FindMethod(".ctor", 1, managed::kSearchInstanceOnly), nullptr);
}
} // namespace
