/*
 * Registers native functions under script method names and checks which function a call by that
 * name then reaches. Add, Replace and ReplacementScope change the table of names; Resolve reads it
 * directly, while the small Call helpers read it the way script code does, through
 * RADIR_INTERNAL_CALL. The tests leave their registrations in place, so each test works on a name
 * of its own and does not depend on the order they run in. The fixture starts the runtime before a
 * test body runs.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// First adds 1 and Second adds 2, so a result tells which of them ran: for the argument 0, a 1
// means First and a 2 means Second.
int32_t First(int32_t value)
{
    return value + 1;
}
int32_t Second(int32_t value)
{
    return value + 2;
}

class ManagedInternalCallTest : public testing::Test
{
protected:
    void SetUp() override { RuntimeTests::EnsureRuntimeStarted(); }
};

// Extern methods as script code writes them.
int32_t CallRegistered(int32_t value)
{
    // The call site spells out the parameter list, while the test registers the bare name
    // "Tests.Calls::Registered". The two meet because resolution falls back to the name without
    // its parameters.
    return RADIR_INTERNAL_CALL(int32_t(*)(int32_t), "Tests.Calls::Registered(System.Int32)")(value);
}
int32_t CallMissing(int32_t value)
{
    return RADIR_INTERNAL_CALL(int32_t(*)(int32_t), "Tests.Calls::Missing(System.Int32)")(value);
}
int32_t CallCached(int32_t value)
{
    return RADIR_INTERNAL_CALL(int32_t(*)(int32_t), "Tests.Calls::Cached(System.Int32)")(value);
}
int32_t CallReplaced(int32_t value)
{
    return RADIR_INTERNAL_CALL(int32_t(*)(int32_t), "Tests.Calls::Replaced(System.Int32)")(value);
}

// Returns the message of the exception that the missing method raises. If nothing is thrown, the
// fixed text at the end comes back instead; it cannot equal the expected method name, so the
// caller's comparison fails.
std::string MissingMessage()
{
    try
    {
        CallMissing(1);
    }
    catch (const managed::ThrownException& thrown)
    {
        EXPECT_EQ(thrown.GetException()->klass, managed::ClassOf<managed::MissingMethodException>());
        return thrown.GetException()->message->ToUTF8();
    }
    return "no exception";
}
} // namespace

// Which function a script gets must not hang on the order libraries register in.
TEST_F(ManagedInternalCallTest, ASecondRegistrationOfANameIsRefusedNamingBoth)
{
    // The handler lambda captures nothing, so it reaches the local vector through this static
    // pointer. The pointer is set in a separate statement because a static's initializer runs only
    // once, while the vector is a new one on each run of the test.
    static std::vector<std::string>* s_messages = nullptr;
    std::vector<std::string> messages;
    s_messages = &messages;
    managed::Runtime::SetMessageHandler([](const char* message) { s_messages->push_back(message); });
    using managed::InternalCalls::Add;
    const void* first = reinterpret_cast<const void*>(&First);
    const void* second = reinterpret_cast<const void*>(&Second);

    EXPECT_TRUE(Add("Tests.Calls::Twice", first, "/build/one/Runtime/FirstBindings.cpp"));
    EXPECT_FALSE(Add("Tests.Calls::Twice", second, "SecondBindings.cpp"));
    // Even the same function under the same name is refused. A null source is allowed and is
    // reported as "an unnamed registration".
    EXPECT_FALSE(Add("Tests.Calls::Twice", first, nullptr)) << "the same library registered again";
    EXPECT_EQ(managed::InternalCalls::Resolve("Tests.Calls::Twice()"), first);
    // The first source was given with its directories, yet the message holds only the file name
    // FirstBindings.cpp.
    EXPECT_EQ(messages,
        (std::vector<std::string> {"Internal call \"Tests.Calls::Twice\" is registered twice, by FirstBindings.cpp and "
                                   "again by SecondBindings.cpp; the first registration is kept.",
            "Internal call \"Tests.Calls::Twice\" is registered twice, by FirstBindings.cpp and again by an unnamed "
            "registration; the first registration is kept."}));

    // Tests put doubles in place and the real functions back.
    {
        // While this scope lives, Add overwrites a taken name and returns true. The replacement
        // outlasts the scope: Second is still found after the closing brace.
        managed::InternalCalls::ReplacementScope replacing;
        EXPECT_TRUE(Add("Tests.Calls::Twice", second, "SecondBindings.cpp"));
    }
    EXPECT_EQ(managed::InternalCalls::Resolve("Tests.Calls::Twice()"), second);
    managed::InternalCalls::Replace("Tests.Calls::Twice", first);
    EXPECT_EQ(managed::InternalCalls::Resolve("Tests.Calls::Twice()"), first);
    EXPECT_FALSE(Add("Tests.Calls::Twice", second, "SecondBindings.cpp")) << "refused again once the scope ends";
    // Two messages came from the refusals at the start and one from the refusal just above, so
    // neither the Add inside the scope nor Replace reported anything.
    EXPECT_EQ(messages.size(), 3u);
    // The handler must be taken out before the vector goes out of scope, or a later message would
    // be written through a dangling pointer.
    managed::Runtime::SetMessageHandler(nullptr);
}

TEST_F(ManagedInternalCallTest, ResolutionTriesTheWholeNameThenTheNameWithoutParameters)
{
    managed::InternalCalls::Add("Tests.Calls::Overloaded", reinterpret_cast<const void*>(&First));
    managed::InternalCalls::Add("Tests.Calls::Overloaded(System.Single)", reinterpret_cast<const void*>(&Second));
    EXPECT_EQ(
        managed::InternalCalls::Resolve("Tests.Calls::Overloaded(System.Single)"), reinterpret_cast<void*>(&Second));
    // No entry exists for the System.Int32 form, so the parameter list is dropped and the bare
    // name gives First. The System.Single form has an entry of its own, which wins over the bare
    // name.
    EXPECT_EQ(
        managed::InternalCalls::Resolve("Tests.Calls::Overloaded(System.Int32)"), reinterpret_cast<void*>(&First));
    EXPECT_EQ(managed::InternalCalls::Resolve("Tests.Calls::Overloaded"), reinterpret_cast<void*>(&First));
    EXPECT_EQ(managed::InternalCalls::Resolve("Tests.Calls::Absent()"), nullptr);
    EXPECT_EQ(managed::InternalCalls::Resolve("Tests.Calls::Overload()"), nullptr) << "no prefix matching";
    EXPECT_EQ(managed::InternalCalls::Resolve(nullptr), nullptr);
}

TEST_F(ManagedInternalCallTest, ExternMethodCallsItsRegisteredFunction)
{
    managed::InternalCalls::Add("Tests.Calls::Registered", reinterpret_cast<const void*>(&First));
    EXPECT_EQ(CallRegistered(41), 42);
}

TEST_F(ManagedInternalCallTest, UnregisteredExternMethodRaisesMissingMethodOnEveryCall)
{
    EXPECT_EQ(MissingMessage(), "Tests.Calls::Missing(System.Int32)");
    // The second call shows that a failed lookup raises again and does not leave a null function
    // behind to be called.
    EXPECT_EQ(MissingMessage(), "Tests.Calls::Missing(System.Int32)");
    // Registered later, the next call resolves it.
    managed::InternalCalls::Add("Tests.Calls::Missing", reinterpret_cast<const void*>(&Second));
    // Second now answers, 1 + 2 = 3, although the same call site has failed twice before.
    EXPECT_EQ(CallMissing(1), 3);
}

TEST_F(ManagedInternalCallTest, AResolvedExternMethodNeverLooksItsNameUpAgain)
{
    managed::InternalCalls::Add("Tests.Calls::Cached", reinterpret_cast<const void*>(&First));
    EXPECT_EQ(CallCached(0), 1);
    managed::InternalCalls::Add("Tests.Calls::Cached", reinterpret_cast<const void*>(&Second));
    EXPECT_EQ(CallCached(0), 1);
}

// A test double put in place (and the real function put back) reaches extern methods that were
// resolved before: a slot that kept its first function would carry one test's calls into the next.
TEST_F(ManagedInternalCallTest, AResolvedExternMethodFollowsAReplacementAndItsUndoing)
{
    managed::InternalCalls::Add("Tests.Calls::Replaced", reinterpret_cast<const void*>(&First));
    // This call makes the site resolve its name before the replacement; without it, the next call
    // would be a first lookup and show nothing about a function already resolved.
    EXPECT_EQ(CallReplaced(0), 1);
    managed::InternalCalls::Replace("Tests.Calls::Replaced", reinterpret_cast<const void*>(&Second));
    EXPECT_EQ(CallReplaced(0), 2);
    {
        managed::InternalCalls::ReplacementScope replacing;
        // Putting First back through Add works only inside the scope, since the name is already
        // taken. The call after the scope then gives 0 + 1 = 1 again.
        managed::InternalCalls::Add("Tests.Calls::Replaced", reinterpret_cast<const void*>(&First));
    }
    EXPECT_EQ(CallReplaced(0), 1);
}
