#pragma once

#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/ScriptingStackTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class InputManager;

// The engine's own internal calls, which the script API's recording natives replace in this test
// program: a test of the bindings puts them back for its duration and the recording natives
// afterwards. Calls are made by their registered "Namespace.Class::Method" names, as the runtime
// resolves them for script code.
namespace BindingTests
{
class BindingTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The function registered under the name, as the given type; fails the test when missing.
    template<class F> static F Native(const char* name)
    {
        void* function = managed::InternalCalls::Resolve(name);
        EXPECT_NE(function, nullptr) << name;
        return reinterpret_cast<F>(function);
    }

private:
    // The engine's registrations replace the recording natives instead of being refused as
    // duplicates, for the whole test (fixtures register further libraries in their own set-up).
    managed::InternalCalls::ReplacementScope m_Replacing;
};

// Puts a double in place of one internal call while it lives, then the function the name had.
class ScopedInternalCall
{
public:
    ScopedInternalCall(const char* name, const void* function)
        : m_Name(name)
        , m_Previous(managed::InternalCalls::Resolve(name))
    {
        managed::InternalCalls::Replace(name, function);
    }
    ~ScopedInternalCall() { managed::InternalCalls::Replace(m_Name.c_str(), m_Previous); }
    ScopedInternalCall(const ScopedInternalCall&) = delete;
    ScopedInternalCall& operator=(const ScopedInternalCall&) = delete;

private:
    std::string m_Name;
    const void* m_Previous;
};

// A binding test with an input manager in its slot, for the input calls.
class InputBindingTest : public BindingTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    InputManager* m_Input = nullptr;
};

// Records log entries (message, mode, source position); the console output is swallowed.
class LogEntries
{
public:
    struct Entry
    {
        std::string message;
        int mode;
        int instanceID;
        std::string file;
        int line;
    };

    LogEntries();
    ~LogEntries();
    LogEntries(const LogEntries&) = delete;
    LogEntries& operator=(const LogEntries&) = delete;

    static std::vector<Entry>& Entries();
    bool Contains(const std::string& message) const;
};

// A member kept for old scripts: the text of its obsolete mark ("" for none) and whether using
// it is an error. Each is looked up by name and parameter count.
struct ObsoleteMark
{
    managed::Class* klass;
    const char* method;
    int parameters;
    const char* message;
    bool error;
};
void ExpectObsoleteMarks(const std::vector<ObsoleteMark>& marks);
} // namespace BindingTests
