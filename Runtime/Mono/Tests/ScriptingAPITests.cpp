/*
 * Exercises the engine's scripting layer against a running test runtime, from object headers and
 * method search to exceptions, internal calls, strings and garbage collection handles. Most tests
 * look up a managed class by name, act on it through the Scripting functions and compare the
 * result with plain native values. The exception tests share one path: a static method is invoked,
 * the exception comes back through an out parameter, and its class and message are read. Some
 * state is shared beyond a single test, namely the manager's class ID table, the internal call
 * registrations and the interned property names, so the order of steps inside those tests matters.
 */
#include "Runtime/Mono/ScriptingAPI.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/ManagedCallArgs.h"
#include "Runtime/Mono/ManagedStringArg.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Mono/Tests/MonoLogRecorder.h"
#include "Runtime/Mono/Tests/MonoTestClasses.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace MonoTests;

namespace
{
// Passes the lookup result on unchecked, so a test that depends on the class has to check it.
ScriptingClassPtr TestClass(const char* name)
{
    return ScriptingClassFromName("", "MonoTests", name);
}

// The exception a static method of Derived throws, through the engine's invoke.
ScriptingExceptionPtr InvokeStatic(const char* name)
{
    // A count of 0 restricts the search to methods without parameters, which fits the empty
    // argument list used below.
    ScriptingMethodPtr method = ScriptingFindMethod(TestClass("Derived"), name, 0);
    // ASSERT_NE compiles only in functions returning void. This helper returns a pointer, so it
    // has to use EXPECT_NE.
    EXPECT_NE(method, nullptr) << name;
    ScriptingExceptionPtr exception = nullptr;
    ManagedCallArgs arguments;
    // The target is null because the method is static. A throwing method gives a null result, and
    // the exception arrives only through the out parameter.
    ScriptingObjectPtr result
        = ScriptingMethodInvoke(MakeScriptingMethodRef(method), nullptr, arguments, &exception, false);
    EXPECT_EQ(result, nullptr);
    return exception;
}

// Returns a std::string by value because c_str() points into a temporary that dies with the return
// statement. The placeholder for null lets the helper be used in failure messages whether or not
// something was thrown.
std::string MessageOf(ScriptingExceptionPtr exception)
{
    return exception != nullptr ? ScriptingStringToUTF8(exception->message).c_str() : "<no exception>";
}
} // namespace

// Null is a valid input for these readers: each gives its neutral value (0, null or an empty
// string) instead of dereferencing the pointer.
TEST(ScriptingObjects, NullWrappersReadAsEmpty)
{
    EXPECT_EQ(ScriptingObjectGetInstanceID(nullptr), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(nullptr), nullptr);
    EXPECT_EQ(ScriptingArrayGetLength(nullptr), 0u);
    EXPECT_EQ(ScriptingStringToUTF8(nullptr), CoreString());
    EXPECT_EQ(ScriptingNullForClass(TestClass("Base")), nullptr);
}

TEST(ScriptingObjects, WrapperFieldsFollowTheHeader)
{
    ScriptingClassPtr klass = ScriptingClassFromName("RadirEngine.dll", "RadirEngine", "Object");
    ASSERT_NE(klass, nullptr);
    ScriptingObjectPtr wrapper = ScriptingObjectNew(klass);
    ASSERT_NE(wrapper, nullptr);
    // Only a recognisable pointer value is needed here. It is the address of a local variable, so
    // it may be stored and compared but never dereferenced as a GlobalGameManager.
    GlobalGameManager* native = reinterpret_cast<GlobalGameManager*>(&klass);
    ScriptingObjectSetInstanceID(wrapper, -42);
    ScriptingObjectSetCachedPtr(wrapper, native);
    // Reads the raw memory instead of using the getters, because a setter and getter that agreed
    // on a wrong offset would still pass. The 32-bit ID occupies bytes 16 to 19, and the pointer,
    // aligned to eight bytes, starts at 24.
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(wrapper) + 16), -42);
    EXPECT_EQ(*reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + 24), native);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), -42);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), native);
}

TEST(ScriptingObjects, NewForClassIDFallsBackToTheNearestBaseClass)
{
    MonoManager& manager = GetTestMonoManager();
    ScriptingClassPtr base = TestClass("Base");
    // MonoManager (116) -> GlobalGameManager (6) -> GameManager (9) -> Object (0); the rebuilt
    // table filled every id, so clear the chain below GameManager first.
    const int chain[] = {MonoManager::kClassID, GlobalGameManager::kClassID, GameManager::kClassID, Object::kClassID};
    // An entry left filled below GameManager would end the search too early, and one left at
    // Object would give the null case further down a class to find.
    for (int classID : chain)
        manager.SetScriptingClassForClassID(classID, nullptr);
    // With this single entry set, a request for 116 passes the empty entries 116 and 6 and stops
    // at 9, which yields Base.
    manager.SetScriptingClassForClassID(GameManager::kClassID, base);
    ScriptingObjectPtr object = ScriptingObjectNewForClassID(MonoManager::kClassID);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(object), base);

    // Now the whole chain is empty, Object included, so the search runs out of bases and no object
    // is created.
    manager.SetScriptingClassForClassID(GameManager::kClassID, nullptr);
    EXPECT_EQ(ScriptingObjectNewForClassID(MonoManager::kClassID), nullptr);
    // The manager is shared with other tests that expect a filled table, so the cleared entries
    // are put back.
    manager.RebuildClassIDToScriptingClass();
}

TEST(ScriptingMethods, SearchFlags)
{
    ScriptingClassPtr derived = TestClass("Derived");
    ScriptingClassPtr base = TestClass("Base");
    // A count of -1 accepts any number of parameters, and flags of 0 let the search go on into the
    // base classes.
    ScriptingMethodPtr fire = ScriptingFindMethodWithFlags(derived, "Fire", -1, 0);
    ASSERT_NE(fire, nullptr) << "declared only by the base class";
    EXPECT_EQ(ScriptingMethodGetClass(fire), base);
    EXPECT_EQ(ScriptingFindMethodWithFlags(derived, "Fire", -1, kScriptingMethodDeclaredOnly), nullptr);

    // Without a count or flag to choose between the overloads, declaration order decides, so
    // reordering them in the test class changes this result.
    ScriptingMethodPtr any = ScriptingFindMethodWithFlags(derived, "Overload", -1, 0);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(ScriptingMethodGetArgumentCount(any), 1) << "the first declared overload";
    // The flag skips the one-parameter overload found above and reaches the one without
    // parameters, even though the count is still -1.
    ScriptingMethodPtr none = ScriptingFindMethodWithFlags(derived, "Overload", -1, kScriptingMethodNoParameters);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(ScriptingMethodGetArgumentCount(none), 0);
    // Index 0 is already past the end for a method without parameters; the answer is null, not an
    // out-of-range read.
    EXPECT_EQ(ScriptingMethodGetArgumentType(none, 0), nullptr);

    EXPECT_EQ(ScriptingFindMethodWithFlags(derived, "Make", -1, 0), nullptr) << "open generic definition";
    // Shared is static, so the two opposite filters must disagree about it: static-only finds it
    // and instance-only does not.
    EXPECT_NE(ScriptingFindMethodWithFlags(derived, "Shared", 0, kScriptingMethodStaticOnly), nullptr);
    EXPECT_EQ(ScriptingFindMethodWithFlags(derived, "Shared", 0, kScriptingMethodInstanceOnly), nullptr);
    EXPECT_EQ(ScriptingFindMethodWithFlags(derived, "Fire", 0, kScriptingMethodStaticOnly), nullptr);
    // The overloads seen above take one and zero parameters. An explicit count has to match
    // exactly, so 2 finds nothing.
    EXPECT_EQ(ScriptingFindMethod(derived, "Overload", 2), nullptr);
}

// Each managed method makes the native side raise, and the exception must come out of the invoke
// with the right class and text.
TEST(ScriptingExceptions, RaisedMessagesReachTheManagedCaller)
{
    ScriptingExceptionPtr exception = InvokeStatic("RaiseLong");
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ScriptingClassGetName(ScriptingObjectGetClass(exception)), "RadirException");
    // Compares the full text, so a message cut short or followed by stray characters fails as
    // well.
    EXPECT_EQ(MessageOf(exception), std::string(5119, 'x'));

    exception = InvokeStatic("RaiseIfNull");
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ScriptingClassGetName(ScriptingObjectGetClass(exception)), "NullReferenceException");
    EXPECT_EQ(MessageOf(exception), "(null)");

    exception = InvokeStatic("RaiseForObject");
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ScriptingClassGetName(ScriptingObjectGetClass(exception)), "NullReferenceException");
    // Null and empty messages look the same here, since ScriptingStringToUTF8 turns a null string
    // into an empty one.
    EXPECT_EQ(MessageOf(exception), "");
}

namespace
{
// The two functions return different numbers, so the value that comes back from managed code tells
// which registration is in effect.
int32_t FirstAnswer()
{
    return 1;
}
int32_t SecondAnswer()
{
    return 2;
}
} // namespace

TEST(ScriptingInternalCalls, AMissingOneRaisesAndASecondRegistrationIsLoggedAndIgnored)
{
    ScriptingMethodPtr call = ScriptingFindMethod(TestClass("Derived"), "CallAnswer", 0);
    ASSERT_NE(call, nullptr);
    ScriptingObjectPtr target = ScriptingObjectNew(TestClass("Derived"));
    ManagedCallArgs arguments;

    // Before registration: resolved on use, so the call raises and can still succeed later.
    ScriptingExceptionPtr exception = nullptr;
    // Has to run before anything registers the name, because the test needs the unresolved state
    // first.
    ScriptingMethodInvoke(MakeScriptingMethodRef(call), target, arguments, &exception, false);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ScriptingClassGetName(ScriptingObjectGetClass(exception)), "MissingMethodException");

    // Created after the failing call, which keeps the count of one entry below about the two
    // registrations.
    MonoTests::LogRecorder log;
    ScriptingAddInternalCall("MonoTests.Derived::Answer", reinterpret_cast<const void*>(&FirstAnswer));
    ScriptingAddInternalCall("MonoTests.Derived::Answer", reinterpret_cast<const void*>(&SecondAnswer));
    // An assertion, because the next lines index the first entry and must not run on an empty
    // list.
    ASSERT_EQ(MonoTests::LogRecorder::Entries().size(), 1u);
    EXPECT_EQ(MonoTests::LogRecorder::Entries()[0].mode, kLogModeError);
    // Both registrations are made in this file, so its name appears twice; renaming the file means
    // changing this text too.
    EXPECT_EQ(MonoTests::LogRecorder::Entries()[0].message,
        "Internal call \"MonoTests.Derived::Answer\" is registered twice, by ScriptingAPITests.cpp and again by "
        "ScriptingAPITests.cpp; the first registration is kept.");
    // The variable still holds the exception of the first call, so the null check below also shows
    // that a successful invoke clears it.
    ScriptingObjectPtr result
        = ScriptingMethodInvoke(MakeScriptingMethodRef(call), target, arguments, &exception, false);
    ASSERT_EQ(exception, nullptr) << MessageOf(exception);
    ASSERT_NE(result, nullptr);
    // The result is a boxed integer, and unboxing gives a pointer to its value. A 1 means
    // FirstAnswer stayed bound; a 2 would mean the second registration had replaced it.
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(result)), 1);
}

TEST(ScriptingStrings, UTF8ConversionKeepsLoneSurrogates)
{
    // 0xD83D is the first half of a surrogate pair with no second half. Encoded by itself as three
    // UTF-8 bytes it becomes ED A0 BD. The length is passed explicitly because the array has no
    // terminator.
    const char16_t lone[] = {u'a', char16_t(0xD83D)};
    ScriptingStringPtr string = managed::String::New(std::u16string_view(lone, 2));
    EXPECT_EQ(ScriptingStringToUTF8(string), CoreString("a\xED\xA0\xBD"));
    // A complete pair must be joined into one four-byte sequence, not written as two three-byte
    // halves like the lone one above.
    EXPECT_EQ(ScriptingStringToUTF8(ScriptingStringNew("\xF0\x9F\x98\x80 ok")), CoreString("\xF0\x9F\x98\x80 ok"));
    EXPECT_EQ(ScriptingStringToUTF8(ScriptingStringNewLength("abcdef", 3)), CoreString("abc"));
}

TEST(ScriptingClasses, GenericListOnlyFromCorlib)
{
    EXPECT_FALSE(ScriptingClassIsGenericList(TestClass("Base")));
    EXPECT_EQ(ScriptingListGetItemsField(TestClass("Base")), nullptr);
    // An instantiated list is needed for the positive case; Base above covers a class that is no
    // list and therefore has no items field.
    ScriptingClassPtr list = managed::ClassOf<managed::List<int32_t>>();
    EXPECT_TRUE(ScriptingClassIsGenericList(list));
    ScriptingFieldPtr items = ScriptingListGetItemsField(list);
    ASSERT_NE(items, nullptr);
    EXPECT_STREQ(ScriptingFieldGetName(items), "_items");
}

// The collector scans stacks and registers conservatively, so any one object may outlive its last
// root through a stale word; the test therefore pins many and lets a few stray.
TEST(ScriptingHandles, PinnedHandlesKeepTheirObjectsUntilFreed)
{
    constexpr int kCount = 64;
    // Payloads run from 9100 to 9163. They identify the objects later, when the pointers may no
    // longer be used because the objects could be gone.
    constexpr int32_t kFirstPayload = 9100;
    ScriptingClassPtr tracked = TestClass("Tracked");
    // Sized before the thread starts, so the thread only writes to existing elements and the
    // vector never reallocates.
    std::vector<ScriptingGCHandle> handles(kCount, 0);
    // Made on a thread of their own so that no copy of an address stays on this stack.
    std::thread(
        [&]
        {
            // A new native thread has to be attached to the runtime before it allocates managed
            // objects, and is detached again before it ends.
            ScriptingThreadPtr thread = ScriptingThreadAttach(ScriptingGetDomain());
            for (int i = 0; i < kCount; ++i)
            {
                auto* object = static_cast<Tracked*>(ScriptingObjectNew(tracked));
                object->payload = kFirstPayload + i;
                handles[i] = ScriptingGCHandleNewPinned(object);
            }
            ScriptingThreadDetach(thread);
        })
        .join();
    // Asks by payload and never touches the objects, so counting neither keeps one alive nor reads
    // freed memory.
    auto countFinalized = [&]
    {
        int finalized = 0;
        for (int i = 0; i < kCount; ++i)
            finalized += Tracked::WasFinalized(kFirstPayload + i) ? 1 : 0;
        return finalized;
    };

    ScriptingGCCollect();
    // Finalizers run after the collection itself, so the count means something only once they have
    // been waited for.
    managed::Heap::CollectAndWaitForFinalizers();
    EXPECT_EQ(countFinalized(), 0) << "a pinned handle is a root";
    // Fetching the targets puts their addresses on a stack, so this too happens on a thread that
    // ends before the handles are freed. ASSERT_NE leaves only the lambda here, not the whole
    // test.
    std::thread(
        [&]
        {
            for (int i = 0; i < kCount; ++i)
            {
                auto* object = static_cast<Tracked*>(ScriptingGCHandleGetTarget(handles[i]));
                ASSERT_NE(object, nullptr);
                EXPECT_EQ(object->payload, kFirstPayload + i);
            }
        })
        .join();

    for (ScriptingGCHandle handle : handles)
    {
        ScriptingGCHandleFree(handle);
        // A freed handle resolves to null at once, before any collection has run.
        EXPECT_EQ(ScriptingGCHandleGetTarget(handle), nullptr);
    }
    managed::Heap::CollectAndWaitForFinalizers();
    // With 64 objects at least 56 must be finalized, which leaves room for eight held by stale
    // words.
    EXPECT_GE(countFinalized(), kCount - 8) << "a freed handle no longer keeps its object";
}

TEST(ManagedStringArgs, SlotsReadAndAssign)
{
    // The functions take the address of the string pointer, which is how Assign can replace the
    // string in the caller's variable.
    ScriptingStringPtr slot = nullptr;
    EXPECT_TRUE(ManagedStringArg::IsNull(&slot));
    EXPECT_EQ(ManagedStringArg::ToUTF8(&slot), CoreString());
    ManagedStringArg::Assign(&slot, "h\xC3\xA9llo");
    EXPECT_FALSE(ManagedStringArg::IsNull(&slot));
    // The length counts UTF-16 units, not bytes: the accented letter takes two of the six UTF-8
    // bytes but only one unit.
    EXPECT_EQ(slot->GetLength(), 5);
    EXPECT_EQ(ManagedStringArg::ToString(&slot), CoreString("h\xC3\xA9llo"));
}

TEST(ManagedStringArgs, PropertyIDsAreInternedOnce)
{
    ScriptingStringPtr slot = nullptr;
    // Interned names outlast the strings they came from, so the test measures growth from this
    // baseline instead of expecting a fixed total.
    const size_t names = FastPropertyName::GetUserNameCount();
    EXPECT_EQ(ManagedStringArg::ToPropertyID(&slot), -1);
    EXPECT_EQ(FastPropertyName::GetUserNameCount(), names) << "null interns nothing";

    ManagedStringArg::Assign(&slot, "_TintColor");
    const int32_t id = ManagedStringArg::ToPropertyID(&slot);
    ASSERT_GE(id, 0);
    // A different string object with the same text, so an equal ID shows that names are matched by
    // content and not by address.
    ScriptingStringPtr again = ScriptingStringNew("_TintColor");
    EXPECT_EQ(ManagedStringArg::ToPropertyID(&again), id);
    // Two conversions of one name add a single entry. The check has to come before the next name
    // is converted, as that one may add its own.
    EXPECT_EQ(FastPropertyName::GetUserNameCount(), names + 1);
    EXPECT_STREQ(FastPropertyName::GetName(id), "_TintColor");
    ScriptingStringPtr other = ScriptingStringNew("_TintColour");
    EXPECT_NE(ManagedStringArg::ToPropertyID(&other), id);
}
