/*
 * Puts the engine's own internal calls in place for a binding test and hands the recording natives
 * back afterwards. BindingTest does this around each test, and InputBindingTest adds an input
 * manager in the manager table between those two steps. LogEntries collects log output in a static
 * list while an instance lives, and ExpectObsoleteMarks checks the obsolete marks of a table of
 * methods.
 */
#include "ScriptApi/Tests/BindingTestSupport.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/ObsoleteAttribute.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Mono/AssetBindingCalls.h"
#include "Runtime/Mono/EngineClassBindingCalls.h"
#include "Runtime/Mono/ObjectBindingCalls.h"
#include "Runtime/Mono/TransformBindingCalls.h"
#include "Runtime/Mono/ValueTypeCalls.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ScriptBindings/PlayerBindingCalls.h"
#include "ScriptApi/Tests/RecordingNatives.h"

namespace BindingTests
{
void BindingTest::SetUp()
{
    // Calls that must run on the main thread check for this one.
    Thread::InitializeMainThreadID();
    RegisterEngineClassBindingCalls();
    RegisterAssetBindingCalls();
    RegisterObjectBindingCalls();
    RegisterTransformBindingCalls();
    RegisterValueTypeCalls();
    RegisterApplicationBindingCalls();
    RegisterInputBindingCalls();
    RegisterSettingsBindingCalls();
    RegisterTimeBindingCalls();
}

void BindingTest::TearDown()
{
    // m_Replacing is a member of the fixture and still lives during TearDown, so these
    // registrations replace the engine's in turn.
    ScriptApiTests::RegisterRecordingNatives();
}

void InputBindingTest::SetUp()
{
    // The base comes first here and last in TearDown, so the manager lives entirely within the
    // span of the engine's calls.
    BindingTest::SetUp();
    m_Input = static_cast<InputManager*>(
        Object::CreateByClassID(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Input->Reset();
    SetGameManager(kInputManagerSlot, m_Input);
}

void InputBindingTest::TearDown()
{
    // The slot is emptied before the manager is destroyed, so it does not point at a dead object
    // in between.
    SetGameManager(kInputManagerSlot, nullptr);
    DestroyObjectNow(m_Input);
    BindingTest::TearDown();
}

namespace
{
void RecordBindingLogEntry(const char* message, CoreString& processed, CoreString& stackTrace, int errorNumber,
    CoreString& file, int& line, LogMode mode, int instanceID)
{
    // The usual callback runs first because file and line are passed by reference: the entry
    // stores the values it leaves in them.
    LogEntryStackTraceCallback(message, processed, stackTrace, errorNumber, file, line, mode, instanceID);
    LogEntries::Entries().push_back({message, int(mode), instanceID, file.c_str(), line});
}
} // namespace

LogEntries::LogEntries()
{
    // The list is static, so a new recorder starts by dropping what an earlier one left. Google
    // Test allows one stdout capture at a time, so two recorders must not overlap.
    Entries().clear();
    testing::internal::CaptureStdout();
    SetLogEntryCallback(&RecordBindingLogEntry);
}

LogEntries::~LogEntries()
{
    SetLogEntryCallback(&LogEntryStackTraceCallback);
    // Ends the capture; the returned text is dropped, which is how the console output is
    // swallowed.
    testing::internal::GetCapturedStdout();
}

std::vector<LogEntries::Entry>& LogEntries::Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

bool LogEntries::Contains(const std::string& message) const
{
    // Matches the whole message, not a part of it.
    for (const Entry& entry : Entries())
    {
        if (entry.message == message)
            return true;
    }
    return false;
}

void ExpectObsoleteMarks(const std::vector<ObsoleteMark>& marks)
{
    for (const ObsoleteMark& mark : marks)
    {
        SCOPED_TRACE(std::string(mark.klass->GetName()) + "." + mark.method);
        const managed::Method* method = mark.klass->FindMethod(mark.method, mark.parameters, 0);
        // A missing method ends this function, as the checks below need it, and the remaining
        // marks are not looked at. The trace above names the class and method in the failure.
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(managed::ObsoleteAttribute::MessageOf(method), mark.message);
        EXPECT_EQ(managed::ObsoleteAttribute::IsErrorOn(method), mark.error);
    }
}
} // namespace BindingTests
