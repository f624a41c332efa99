/*
 * Follows a script's log message in both directions: through the logger's filter to a handler,
 * into the engine log, and back out to the script callbacks held by Application. The ScriptLogger
 * tests replace the handler with one that records into BehaviourLog, while the fixture's tests use
 * the real engine log and record from callbacks. BehaviourLog is shared, so a test clears it
 * between steps to compare only the latest one.
 */
#include "ScriptApi/Logging/ScriptLog.h"

#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Logging/DebugLogHandler.h"
#include "ScriptApi/Logging/LogCallback.h"
#include "ScriptApi/Logging/ScriptLogger.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;
using RadirEngine::LogType;

managed::String* LogText(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// The logger accepts only the interface type, which C++ does not relate to the test's handler
// class, hence the reinterpretation. What reaches the handler appears in BehaviourLog, for example
// as "format:2:hello" for a warning.
RadirEngine::ScriptLogger* RecordingLogger()
{
    auto* handler = managed::New<ScriptApiTests::RecordingLogHandler>();
    return RadirEngine::ScriptLogger::New(reinterpret_cast<RadirEngine::IScriptLogHandler*>(handler));
}

TEST(ScriptLogger, TheFilterDropsMoreVerboseTypesButNeverExceptions)
{
    struct FilterCase
    {
        LogType type;
        bool passes;
    };
    // With the filter at Warning, Log is the only type in the table that is dropped.
    const FilterCase cases[] = {{LogType::Error, true}, {LogType::Assert, true}, {LogType::Warning, true},
        {LogType::Log, false}, {LogType::Exception, true}};
    RadirEngine::ScriptLogger* logger = RecordingLogger();
    logger->set_filterLogType(LogType::Warning);
    for (const FilterCase& filterCase : cases)
    {
        SCOPED_TRACE(int(filterCase.type));
        ScriptApiTests::BehaviourLog().clear();
        logger->Log(filterCase.type, LogText("hello"));
        // The type is recorded as its number, so a passing Warning gives "format:2:hello"; a
        // dropped type leaves the record empty.
        const Log expected
            = filterCase.passes ? Log {"format:" + std::to_string(int(filterCase.type)) + ":hello"} : Log {};
        EXPECT_EQ(ScriptApiTests::BehaviourLog(), expected);
    }

    ScriptApiTests::BehaviourLog().clear();
    // The filter is still at Warning here, and null arguments do not keep the call from the
    // handler.
    logger->LogException(nullptr, nullptr);
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), Log {"exception"});
    // Switched off, nothing passes, exceptions included.
    ScriptApiTests::BehaviourLog().clear();
    logger->set_logEnabled(false);
    logger->Log(LogType::Error, LogText("hello"));
    logger->LogException(nullptr, nullptr);
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), Log {});
}

TEST(ScriptLogger, ANullMessageIsLoggedAsItsFixedText)
{
    RadirEngine::ScriptLogger* logger = RecordingLogger();
    ScriptApiTests::BehaviourLog().clear();
    // The 3 in the expected line is LogType::Log as a number, and "Null" is the text put in place
    // of the missing message.
    logger->Log(LogType::Log, nullptr);
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), Log {"format:3:Null"});
    ScriptApiTests::BehaviourLog().clear();
}

// Gives the tests callbacks to register, each with a visible effect of its own, and removes them
// afterwards. The callbacks are static because LogCallback::Create is given plain function
// pointers.
class ScriptLogToEngine : public BindingTests::BindingTest
{
protected:
    // The handlers are static fields of Application and would outlive the test; a later test's log
    // entries would then still call them. They are cleared before the base class tears down.
    void TearDown() override
    {
        RadirEngine::Application::s_LogCallbackHandler = nullptr;
        RadirEngine::Application::s_LogCallbackHandlerThreaded = nullptr;
        RadirEngine::Application::s_RegisterLogCallback = nullptr;
        ScriptApiTests::BehaviourLog().clear();
        BindingTest::TearDown();
    }

    // The prefix shows which callback ran: a warning "careful" is noted here as "main:careful:2",
    // and by NoteAny as "any:careful".
    static void NoteMain(managed::Object*, managed::String* condition, managed::String*, LogType type)
    {
        ScriptApiTests::BehaviourLog().push_back("main:" + condition->ToUTF8() + ":" + std::to_string(int(type)));
    }
    static void NoteAny(managed::Object*, managed::String* condition, managed::String*, LogType)
    {
        ScriptApiTests::BehaviourLog().push_back("any:" + condition->ToUTF8());
    }
    static void Throw(managed::Object*, managed::String*, managed::String*, LogType)
    {
        managed::RaiseInvalidOperation("handler failed");
    }
    // Logs again from inside the delivery of an entry.
    static void LogAgain(managed::Object*, managed::String* condition, managed::String*, LogType)
    {
        ScriptApiTests::BehaviourLog().push_back("again:" + condition->ToUTF8());
        // Without protection against re-entry, this entry would call the handler again, and so on
        // without end.
        RadirEngine::ScriptLog::Info(LogText("echo"));
    }
};

TEST_F(ScriptLogToEngine, ScriptLogWritesTheEngineLogWithTheMessageText)
{
    BindingTests::LogEntries entries;
    RadirEngine::ScriptLog::Info(nullptr);
    RadirEngine::ScriptLog::Warning(LogText("careful"));
    RadirEngine::ScriptLog::Error(LogText("broken"));
    // An assertion, not an expectation, because the lines below index the first three entries.
    ASSERT_EQ(BindingTests::LogEntries::Entries().size(), 3u);
    EXPECT_EQ(BindingTests::LogEntries::Entries()[0].message, "Null");
    EXPECT_EQ(BindingTests::LogEntries::Entries()[1].message, "careful");
    EXPECT_EQ(BindingTests::LogEntries::Entries()[2].message, "broken");
    // Only asks that information and error entries differ in mode; the values themselves are not
    // fixed here.
    EXPECT_NE(BindingTests::LogEntries::Entries()[0].mode, BindingTests::LogEntries::Entries()[2].mode);
}

TEST_F(ScriptLogToEngine, AnEntryNamesTheScriptLineThatLoggedIt)
{
    BindingTests::LogEntries entries;
    // The expected line is the one right after this statement, so nothing may be inserted between
    // it and the Warning call.
    const int line = __LINE__ + 1;
    RadirEngine::ScriptLog::Warning(LogText("careful"));
    // The position must be gone once the call returns; otherwise the direct call below would be
    // reported under this file's name.
    EXPECT_EQ(GetScriptLogSourcePosition(), nullptr);
    // A log call that did not come through the script front names the binding.
    RadirEngine::DebugLogHandler::Internal_Log(RadirEngine::LogType::Error, LogText("direct"), nullptr);
    const auto& logged = BindingTests::LogEntries::Entries();
    ASSERT_EQ(logged.size(), 2u);
    // The entry holds the bare file name, without its directories.
    EXPECT_EQ(logged[0].file, "ScriptLogTests.cpp");
    EXPECT_EQ(logged[0].line, line);
    EXPECT_EQ(logged[1].file, "DebugLogHandlerBindings.cpp");
    // This is the line of the log call inside the bindings source, so edits above that call there
    // require a new number here.
    EXPECT_EQ(logged[1].line, 37);
}

TEST_F(ScriptLogToEngine, AnEntryFromAnotherThreadReachesOnlyTheAnyThreadHandlers)
{
    using RadirEngine::Application;
    using RadirEngine::LogCallback;
    Application::add_logMessageReceived(LogCallback::Create(&NoteMain, nullptr));
    Application::add_threadedLogMessageReceived(LogCallback::Create(&NoteAny, nullptr));
    // No thread is started: the last argument says whether the entry came from the main thread,
    // and false leaves out the handlers added through logMessageReceived.
    Application::CallLogCallback(LogText("worker"), LogText(""), LogType::Warning, false);
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), Log {"any:worker"});
    ScriptApiTests::BehaviourLog().clear();
    Application::CallLogCallback(LogText("main"), LogText(""), LogType::Warning, true);
    // Main-thread handlers run before the any-thread ones. The extra parentheses are needed
    // because the macro would otherwise split its arguments at the comma inside the braces.
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), (Log {"main:main:2", "any:main"}));
}

TEST_F(ScriptLogToEngine, TheFirstHandlerSwitchesForwardingOnAndAHandlerThatLogsIsNotCalledAgain)
{
    using RadirEngine::Application;
    using RadirEngine::LogCallback;
    BindingTests::LogEntries entries;
    Application::add_logMessageReceived(LogCallback::Create(&LogAgain, nullptr));
    // Written straight to the engine log, so the entry can reach the script handler only through
    // the forwarding that adding it switched on.
    WriteLogEntry("first", 0, "", 0, kLogModeScriptLog, 0);
    // One line means one call: the handler saw "first", and its own "echo" was neither delivered
    // to it nor kept among the entries.
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), Log {"again:first"});
    EXPECT_FALSE(entries.Contains("echo"));

    // Removing the handler leaves the forwarding on, with nothing to call.
    Application::remove_logMessageReceived(LogCallback::Create(&LogAgain, nullptr));
    // The removal above used a newly created callback, so handlers are matched by the function
    // they call and not by being the same object.
    ScriptApiTests::BehaviourLog().clear();
    WriteLogEntry("second", 0, "", 0, kLogModeScriptLog, 0);
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), Log {});
}

TEST_F(ScriptLogToEngine, AThrowingHandlerStopsTheRestOfItsChain)
{
    using RadirEngine::Application;
    using RadirEngine::LogCallback;
    // The throwing handler is added first, so NoteMain stands behind it in the same chain.
    Application::add_logMessageReceived(LogCallback::Create(&Throw, nullptr));
    Application::add_logMessageReceived(LogCallback::Create(&NoteMain, nullptr));
    Application::add_threadedLogMessageReceived(LogCallback::Create(&NoteAny, nullptr));
    auto raised = ScriptApiTests::CatchManaged(
        [] { Application::CallLogCallback(LogText("boom"), LogText(""), LogType::Log, true); });
    EXPECT_EQ(raised.className, "System.InvalidOperationException");
    // Neither NoteMain nor the any-thread handler ran: the exception leaves CallLogCallback at
    // once and reaches its caller.
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), Log {});
}

TEST_F(ScriptLogToEngine, RegisterLogCallbackKeepsOnlyTheLastHandler)
{
    using RadirEngine::Application;
    using RadirEngine::LogCallback;
    // Unlike the add_ functions, which chain handlers, a second registration replaces the first,
    // so only NoteAny records "x".
    Application::RegisterLogCallback(LogCallback::Create(&NoteMain, nullptr));
    Application::RegisterLogCallback(LogCallback::Create(&NoteAny, nullptr));
    Application::CallLogCallback(LogText("x"), LogText(""), LogType::Log, true);
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), Log {"any:x"});

    ScriptApiTests::BehaviourLog().clear();
    // Registering null removes the handler, and a later entry is then delivered to nobody without
    // raising an error.
    Application::RegisterLogCallback(nullptr);
    Application::CallLogCallback(LogText("y"), LogText(""), LogType::Log, true);
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), Log {});
}
} // namespace
