/*
 * Drives WriteLogEntry and LogMessageOnce and compares what reaches two outputs: the console
 * handler, captured in s_Lines, and the log hooks, recorded in gDelivered. The ConsoleCapture
 * fixture resets handler, stack-trace type and entry callback around its tests, while HookScope
 * ties a hook to one test body. The logged-once set outlives a single test, so tests that rely on
 * it run the start-up callbacks and clear it first. The lifetime test shuts the callbacks down and
 * therefore works in a child process.
 */
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <atomic>
#include <thread>

using LogEntry = ConsoleCapture;

TEST_F(LogEntry, ConsoleFormatFollowsModeErrorNumberAndStackTraceType)
{
    struct Case
    {
        LogMode mode;
        StackTraceLogType stackTraceType;
        int errorNumber;
        const char* expected;
    } cases[] = {
        // The default type prints every entry in the file-and-line form.
        {kLogModeLog, kStackTraceLogScriptOnly, 0, "msg\n \n(Filename: File.cpp Line: 12)\n\n"},
        {kLogModeLog, kStackTraceLogFull, 0, "msg\n \n(Filename: File.cpp Line: 12)\n\n"},
        {kLogModeLog, kStackTraceLogNone, 0, "msg\n"},
        // 0x100 and 0x200 force the suffix even with None.
        {kLogModeScriptWarning, kStackTraceLogNone, 0, "msg\n \n(Filename: File.cpp Line: 12)\n\n"},
        {kLogModeScriptError, kStackTraceLogNone, 0, "msg\n \n(Filename: File.cpp Line: 12)\n\n"},
        // An error number wins whatever the type.
        {kLogModeLog, kStackTraceLogNone, 5, "msg\n \n(Error: 5 Filename: File.cpp Line: 12)\n\n"},
        {kLogModeError, kStackTraceLogScriptOnly, -3, "msg\n \n(Error: -3 Filename: File.cpp Line: 12)\n\n"},
    };
    for (const Case& c : cases)
    {
        // AllText joins the captured writes, so leftovers of the previous case would end up in the
        // comparison.
        s_Lines.clear();
        SetStackTraceLogType(c.stackTraceType);
        WriteLogEntry("msg", c.errorNumber, "File.cpp", 12, c.mode, 0);
        EXPECT_EQ(AllText(), c.expected) << std::hex << c.mode << " type " << c.stackTraceType;
    }
}

namespace
{
struct Delivered
{
    std::string message;
    std::string stackTrace;
    int logType;
    bool mainThread;
};
// Unsynchronised: the test that logs from a worker joins it before reading.
std::vector<Delivered> gDelivered;
void RecordHook(const char* message, const char* stackTrace, int logType, bool mainThread)
{
    gDelivered.push_back({message, stackTrace, logType, mainThread});
}
// Would re-enter itself without end if entries logged during a hook were delivered.
void LoggingHook(const char*, const char*, int, bool)
{
    WriteLogEntry("from inside a hook", 0, "", 0, kLogModeError, 0);
}

// Keeps a hook registered for one scope. The destructor also runs when a failed ASSERT returns
// early, so the hook does not leak into later tests.
struct HookScope
{
    explicit HookScope(void (*hook)(const char*, const char*, int, bool))
        : m_Hook(hook)
    {
        gDelivered.clear();
        GetGlobalCallbacks().logMessage.Register(hook);
    }
    ~HookScope() { GetGlobalCallbacks().logMessage.Unregister(m_Hook); }
    void (*m_Hook)(const char*, const char*, int, bool);
};
} // namespace

// Hooks and printers derive a log type from the same bits but rank them differently. For example,
// 0x20104 and 0x804 share bit 0x4 and both print as plain log, while hooks see an exception and an
// error. The fallbacks differ too: 0x8000 is a log to hooks and an error to printers.
TEST_F(LogEntry, HooksAndPrintersClassifyModeBitsInDifferentOrders)
{
    struct Case
    {
        LogMode mode;
        int hookType;
        int printerType;
    } cases[] = {
        {kLogModeError, kLogTypeError, kLogTypeError},
        {kLogModeError | kLogModeEngineError, kLogTypeError, kLogTypeError},
        {kLogModeAssert, kLogTypeAssert, kLogTypeAssert},
        {kLogModeLog, kLogTypeLog, kLogTypeLog},
        {kLogModeScriptWarning, kLogTypeWarning, kLogTypeWarning},
        {0x804, kLogTypeError, kLogTypeLog}, // script-cache notice
        {0x24000, kLogTypeException, kLogTypeError}, // script exception
        {0x20104, kLogTypeException, kLogTypeLog}, // managed exception
        {0x4100, kLogTypeError, kLogTypeError}, // script error
        {0x204000, kLogTypeAssert, kLogTypeAssert}, // script assert
        {0x4200, kLogTypeWarning, kLogTypeWarning}, // script warning
        {0x4400, kLogTypeLog, kLogTypeLog}, // script log
        {0x8000, kLogTypeLog, kLogTypeError}, // no group bit at all
        {0x1000, kLogTypeWarning, kLogTypeError},
    };
    HookScope scope(&RecordHook);
    for (const Case& c : cases)
    {
        gDelivered.clear();
        s_Lines.clear();
        WriteLogEntry("m", 0, "", 0, c.mode, 0);
        ASSERT_EQ(gDelivered.size(), 1u);
        ASSERT_EQ(s_Lines.size(), 1u);
        EXPECT_EQ(gDelivered[0].logType, c.hookType) << std::hex << c.mode;
        EXPECT_EQ(s_Lines[0].logType, c.printerType) << std::hex << c.mode;
    }
}

TEST_F(LogEntry, HooksLearnWhetherTheyRunOnTheMainThread)
{
    HookScope scope(&RecordHook);
    WriteLogEntry("main", 0, "", 0, kLogModeLog, 0);
    // Joined at once, so the order main, worker is fixed and the second record is complete before
    // it is read.
    std::thread([] { WriteLogEntry("worker", 0, "", 0, kLogModeLog, 0); }).join();
    ASSERT_EQ(gDelivered.size(), 2u);
    EXPECT_TRUE(gDelivered[0].mainThread);
    EXPECT_FALSE(gDelivered[1].mainThread);
}

TEST_F(LogEntry, AnEntryLoggedFromAHookIsDropped)
{
    HookScope scope(&LoggingHook);
    WriteLogEntry("outer", 0, "", 0, kLogModeLog, 0);
    ASSERT_EQ(s_Lines.size(), 1u);
    // rfind at position 0 is a starts-with test; a location suffix may follow the text.
    EXPECT_EQ(s_Lines[0].text.rfind("outer\n", 0), 0u);
    // The flag is cleared again afterwards.
    WriteLogEntry("next", 0, "", 0, kLogModeLog, 0);
    EXPECT_EQ(s_Lines.size(), 2u);
}

namespace
{
int gCallbackCalls = 0;
// Receives stack trace, console text, file and line by reference and rewrites them. The stack
// trace goes on to the hooks, the console text into the printed entry.
void StackCallback(const char* message, CoreString& stackTrace, CoreString& consoleText, int, CoreString& file,
    int& line, LogMode, int instanceID)
{
    ++gCallbackCalls;
    stackTrace = "stack of ";
    stackTrace += message;
    consoleText = "Script.Method () [Script.cs line 4]\n";
    file = "Script.cs";
    line = 4;
    // A callback that logs must not recurse.
    WriteLogEntry("from the callback", 0, "", 0, kLogModeError, instanceID);
}
} // namespace

TEST_F(LogEntry, TheCallbackAddsStackTextsAndMayMoveFileAndLine)
{
    HookScope scope(&RecordHook);
    gCallbackCalls = 0;
    SetLogEntryCallback(&StackCallback);
    WriteLogEntry("boom", 0, "Engine.cpp", 99, kLogModeScriptError, 7);
    // A count of 1 shows that the entry logged inside the callback did not call it again.
    EXPECT_EQ(gCallbackCalls, 1);
    ASSERT_EQ(gDelivered.size(), 1u);
    EXPECT_EQ(gDelivered[0].stackTrace, "stack of boom");
    EXPECT_EQ(AllText(), "boom\nScript.Method () [Script.cs line 4]\n \n(Filename: Script.cs Line: 4)\n\n");

    // With None both texts are dropped; the file and line the callback chose stay.
    gDelivered.clear();
    s_Lines.clear();
    SetStackTraceLogType(kStackTraceLogNone);
    WriteLogEntry("boom", 0, "Engine.cpp", 99, kLogModeScriptError, 7);
    EXPECT_EQ(gDelivered[0].stackTrace, "");
    // The location is still printed with None because the script-error mode forces it.
    EXPECT_EQ(AllText(), "boom\n \n(Filename: Script.cs Line: 4)\n\n");

    // Once the runtime stops, the callback is forgotten.
    CleanupLogHandlers();
    WriteLogEntry("boom", 0, "Engine.cpp", 99, kLogModeScriptError, 7);
    // Two calls, one per stack-trace type; the third entry no longer reached the callback.
    EXPECT_EQ(gCallbackCalls, 2);
}

TEST_F(LogEntry, NullTextsAreTreatedAsEmpty)
{
    WriteLogEntry(nullptr, 0, nullptr, 3, kLogModeError, 0);
    EXPECT_EQ(AllText(), "\n \n(Filename:  Line: 3)\n\n");
}

// Five lines come from the first six calls, since just the second repeats text, mode and instance
// together. "onc" and "once!" make sure that the whole text is compared, not a prefix.
TEST_F(LogEntry, LogMessageOnceTellsEntriesApartByTextModeAndInstance)
{
    RunStartupCallbacks(); // creates the logged-once set
    ClearLoggedOnceMessages();
    LogMessageOnce("once", kLogModeError, 1);
    LogMessageOnce("once", kLogModeError, 1);
    LogMessageOnce("once", kLogModeScriptWarning, 1);
    LogMessageOnce("once", kLogModeError, 2);
    LogMessageOnce("onc", kLogModeError, 1);
    LogMessageOnce("once!", kLogModeError, 1);
    EXPECT_EQ(s_Lines.size(), 5u);
    ClearLoggedOnceMessages();
    LogMessageOnce("once", kLogModeError, 1);
    EXPECT_EQ(s_Lines.size(), 6u);
}

namespace
{
std::atomic<int> gConcurrentLines {0};
}

// Four threads make 800 calls, but i % 50 yields 50 distinct instances under one text and mode, so
// exactly 50 lines may appear however the threads interleave.
TEST_F(LogEntry, LogMessageOnceIsSafeFromManyThreads)
{
    RunStartupCallbacks();
    ClearLoggedOnceMessages();
    gConcurrentLines = 0;
    // Replaces the fixture's Capture, which appends to a plain vector and would race between
    // threads. TearDown removes this handler again.
    SetConsoleHandler(
        [](int, const char*, va_list)
        {
            ++gConcurrentLines;
            return 0;
        });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            []
            {
                for (int i = 0; i < 200; ++i)
                    LogMessageOnce("shared", kLogModeLog, i % 50);
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(gConcurrentLines.load(), 50);
}

// Counts the calls that printed something, two calls at a time. Inside the set's lifetime a pair
// adds 1 and after shut-down it adds 2, so the total must be before + 3. The first pair is not
// checked, as the set may already exist. The verdict leaves the child as its exit code.
TEST(LogEntryLifetimeDeathTest, LogMessageOnceLogsEveryTimeOutsideTheSetsLifetime)
{
    // Runs in a child process: shut-down cannot be undone in this one.
    EXPECT_EXIT(
        {
            int count = 0;
            SetConsoleHandler([](int, const char*, va_list) { return 0; });
            GetGlobalCallbacks().logMessage.Register([](const char*, const char*, int, bool) {});
            auto logTwice = [&]
            {
                for (int i = 0; i < 2; ++i)
                {
                    testing::internal::CaptureStdout();
                    // With no handler set, the output goes to stdout, where the capture sees it.
                    SetConsoleHandler(nullptr);
                    LogMessageOnce("x", kLogModeLog, 0);
                    count += testing::internal::GetCapturedStdout().empty() ? 0 : 1;
                }
            };
            logTwice(); // before the start-up callbacks (unless an earlier test ran them)
            RunStartupCallbacks();
            ClearLoggedOnceMessages();
            const int before = count;
            logTwice();
            const bool onceInside = count == before + 1;
            RunShutdownCallbacks();
            logTwice();
            exit(onceInside && count == before + 3 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
