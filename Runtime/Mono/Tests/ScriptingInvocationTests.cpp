/*
 * Tests the path of a call from native code into managed code: a method is found, arguments are
 * packed into ManagedCallArgs, the count is checked, and the result or exception is handed back. A
 * ScriptingInvocation carries the method, the arguments and the last exception, so several tests
 * call through the same one more than once. LogRecorder shows which exceptions were logged, and
 * the static counters of Invoked show whether a managed method really ran. The final tests cover
 * passing a native object through its wrapper and logging an exception directly.
 */
#include "Runtime/Mono/ScriptingInvocation.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/Tests/MonoLogRecorder.h"
#include "Runtime/Mono/Tests/MonoNativeTestClasses.h"
#include "Runtime/Mono/Tests/MonoTestClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using MonoTests::Invoked;
using MonoTests::LogRecorder;

namespace
{
// Searches by name alone, as -1 accepts any parameter count. That lets the tests fetch a method
// first and then offer it the wrong number of arguments.
ScriptingMethodPtr InvokedMethod(const char* name)
{
    ScriptingMethodPtr method = ScriptingFindMethod(ScriptingClassFromName("", "MonoTests", "Invoked"), name, -1);
    EXPECT_NE(method, nullptr) << name;
    return method;
}

// Gives a readable text for null too, so it can be streamed into a failure message without a
// check.
std::string ClassOf(ScriptingExceptionPtr exception)
{
    return exception != nullptr ? ScriptingClassGetName(ScriptingObjectGetClass(exception)) : "<none>";
}

// Copies all eight bytes of the slot whatever the argument's size, so leftovers in the unused
// upper bytes become visible.
std::vector<uint8_t> SlotBytes(const ManagedCallArgs& arguments, int index)
{
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &arguments.values[index], 8);
    return bytes;
}
} // namespace

TEST(ScriptingInvocation, SurplusArgumentsAreRefusedUntilTheCountIsAdjusted)
{
    // The counter is static and shared by every call to the class, so it has to start from zero
    // here.
    Invoked::s_calls = 0;
    ScriptingInvocation invocation(InvokedMethod("Pair"));
    invocation.arguments.AddInt(4);
    invocation.arguments.AddInt(5);
    invocation.arguments.AddInt(6);
    EXPECT_FALSE(invocation.CheckArguments());
    // Null alone would not prove that the call was refused, since a method without a result gives
    // null as well; the call counter settles it.
    EXPECT_EQ(InvokeIfArgumentsMatch(invocation), nullptr);
    EXPECT_EQ(Invoked::s_calls, 0) << "a mismatched call is never made";

    // Cuts the count from three to the two that Pair takes. The surplus is dropped from the end,
    // so 4 and 5 remain and 6 is lost.
    invocation.AdjustArgumentCount();
    EXPECT_EQ(invocation.arguments.GetCount(), 2);
    EXPECT_TRUE(invocation.CheckArguments());
    InvokeIfArgumentsMatch(invocation);
    EXPECT_EQ(invocation.exception, nullptr) << ClassOf(invocation.exception);
    EXPECT_EQ(Invoked::s_calls, 1);
    EXPECT_EQ(Invoked::s_first, 4);
    EXPECT_EQ(Invoked::s_second, 5);

    // Fewer arguments than parameters are never padded.
    ScriptingInvocation shortCall(InvokedMethod("Pair"));
    shortCall.arguments.AddInt(1);
    // Adjusting only shortens: one argument for two parameters stays one, and the check still
    // fails.
    shortCall.AdjustArgumentCount();
    EXPECT_EQ(shortCall.arguments.GetCount(), 1);
    EXPECT_FALSE(shortCall.CheckArguments());
}

TEST(ManagedCallArgs, ValuesFillTheirOwnSlotAndReferencesPassAsThey)
{
    ScriptingObjectPtr object = ScriptingObjectNew(ScriptingClassFromName("", "MonoTests", "Invoked"));
    // Passed by address, so the test compares the pointer and the value itself does not matter.
    int64_t structData = 0x1122334455667788;
    using Bytes = std::vector<uint8_t>;
    // One row per argument kind. Either slot holds the expected bytes of a value stored in place,
    // or it is empty and pointer holds the address that must be passed on unchanged.
    struct Case
    {
        const char* name;
        std::function<void(ManagedCallArgs&)> add;
        int32_t kind;
        Bytes slot; // empty: passed by reference
        void* pointer;
    };
    // The bytes are in little-endian order. The int -2 is FE FF FF FF followed by four zeros, so
    // it is not sign-extended to eight bytes; 1.5f is 0x3FC00000 and gives 00 00 C0 3F; 0x0102
    // gives 02 01.
    const Case cases[] = {
        {"bool", [](ManagedCallArgs& a) { a.AddBoolean(true); }, ManagedCallArgs::kBoolean, {1, 0, 0, 0, 0, 0, 0, 0},
            nullptr},
        {"int", [](ManagedCallArgs& a) { a.AddInt(-2); }, ManagedCallArgs::kInt,
            {0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, nullptr},
        {"float", [](ManagedCallArgs& a) { a.AddFloat(1.5f); }, ManagedCallArgs::kFloat, {0, 0, 0xC0, 0x3F, 0, 0, 0, 0},
            nullptr},
        {"enum", [](ManagedCallArgs& a) { a.AddEnum(3); }, ManagedCallArgs::kEnum, {3, 0, 0, 0, 0, 0, 0, 0}, nullptr},
        {"long", [](ManagedCallArgs& a) { a.AddLong(-1); }, ManagedCallArgs::kLong, Bytes(8, 0xFF), nullptr},
        {"intptr", [](ManagedCallArgs& a) { a.AddIntPtr(0x0102); }, ManagedCallArgs::kIntPtr,
            {2, 1, 0, 0, 0, 0, 0, 0}, nullptr},
        {"object", [&](ManagedCallArgs& a) { a.AddObject(object); }, ManagedCallArgs::kObject, {}, object},
        {"struct", [&](ManagedCallArgs& a) { a.AddStruct(&structData); }, ManagedCallArgs::kStruct, {}, &structData},
        {"null array", [](ManagedCallArgs& a) { a.AddArray(nullptr); }, ManagedCallArgs::kArray, {}, nullptr},
    };
    for (const Case& c : cases)
    {
        ManagedCallArgs arguments;
        // A dropped argument leaves its bytes in the slot the next one takes.
        arguments.AddLong(-1);
        // Setting the count back leaves the slot full of FF bytes. A boolean that wrote just its
        // own byte would then read as 01 FF FF and so on, and fail against the expected zeros.
        arguments.count = 0;
        c.add(arguments);
        EXPECT_EQ(arguments.GetCount(), 1) << c.name;
        EXPECT_EQ(arguments.kinds[0], c.kind) << c.name;
        if (!c.slot.empty())
        {
            EXPECT_EQ(SlotBytes(arguments, 0), c.slot) << c.name;
            EXPECT_EQ(arguments.argumentPointers[0], &arguments.values[0]) << c.name;
            // Copying the pointers as they are would leave the copy aimed at the source's slots,
            // which dangle once the source is gone. The copy has to redirect them to its own.
            ManagedCallArgs copy(arguments);
            EXPECT_EQ(copy.argumentPointers[0], &copy.values[0]) << c.name << ": a copy points at its own slot";
            EXPECT_EQ(SlotBytes(copy, 0), c.slot) << c.name;
        }
        else
        {
            EXPECT_EQ(arguments.argumentPointers[0], c.pointer) << c.name;
            // Goes through assignment instead of the copy constructor. A pointer to outside data
            // must survive as it is and must not be redirected to a slot.
            ManagedCallArgs copy;
            copy = arguments;
            EXPECT_EQ(copy.argumentPointers[0], c.pointer) << c.name;
        }
    }

    ManagedCallArgs text;
    text.AddString("h\xC3\xA9");
    EXPECT_EQ(text.kinds[0], ManagedCallArgs::kString);
    // A string is passed by reference, so the argument pointer is the managed string itself and
    // not the address of a slot.
    EXPECT_EQ(ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(text.argumentPointers[0])), CoreString("h\xC3\xA9"));
}

TEST(ScriptingInvocation, AThrownExceptionIsKeptReturnedAndLoggedOnceWithTheInstanceID)
{
    LogRecorder log;
    ScriptingInvocation invocation(InvokedMethod("Throws"));
    // The ID travels with the invocation and ends up in the log entry, tying the message to an
    // object.
    invocation.objectInstanceIDContextForException = 4242;
    ScriptingExceptionPtr exception = nullptr;
    // False is what a throwing call returns, and a method may return it as well, so the exception
    // has to be looked at to tell the two apart.
    EXPECT_FALSE(invocation.InvokeBoolean(&exception));
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(invocation.exception, exception);
    EXPECT_EQ(ClassOf(exception), "InvalidOperationException");
    ASSERT_EQ(LogRecorder::Entries().size(), 1u);
    const LogRecorder::Entry& entry = LogRecorder::Entries()[0];
    EXPECT_EQ(entry.mode, 0x20104u);
    EXPECT_EQ(entry.instanceID, 4242);
    EXPECT_EQ(entry.message, "InvalidOperationException: thrown on purpose");
    EXPECT_EQ(entry.stackTrace, "  at InvalidOperationException.Throw ()") << "the trace of where it was thrown";

    // The same invocation is used again with logging off. The exception is still delivered, and
    // the recorder stays at the one entry from before.
    invocation.logException = false;
    exception = nullptr;
    EXPECT_EQ(invocation.InvokeInt(&exception), 0);
    EXPECT_NE(exception, nullptr);
    EXPECT_EQ(LogRecorder::Entries().size(), 1u) << "not logged with logException off";

    ScriptingInvocation answer(InvokedMethod("Answer"));
    // The variable still holds the exception of the previous call, so finding it null afterwards
    // shows that a successful call resets it.
    EXPECT_TRUE(answer.InvokeBoolean(&exception));
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(answer.exception, nullptr);
}

TEST(ScriptingInvocation, OnlyTheOutParameterTellsAVoidResultFromAThrow)
{
    LogRecorder log;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingInvocationNoArgs nothing(InvokedMethod("Nothing"));
    // This null is the ordinary result of a method that returns nothing. The throwing call below
    // returns null too, so only the exception differs.
    EXPECT_EQ(nothing.Invoke(&exception), nullptr);
    EXPECT_EQ(exception, nullptr);

    ScriptingInvocationNoArgs throws(InvokedMethod("Throws"));
    EXPECT_EQ(throws.Invoke(&exception), nullptr);
    EXPECT_NE(exception, nullptr);
    // Ignoring means only that the caller gets no out parameter: the exception is still stored in
    // the invocation and still logged.
    EXPECT_EQ(InvokeIgnoringException(throws), nullptr);
    EXPECT_NE(throws.exception, nullptr) << "kept for the caller";
    // One entry for each of the two throwing calls and none for the method that returned normally.
    EXPECT_EQ(LogRecorder::Entries().size(), 2u);
}

TEST(ScriptingInvocation, ConvertedArgumentsAreCheckedByTheRuntime)
{
    ScriptingInvocation mix(InvokedMethod("Mix"));
    mix.arguments.AddInt(3);
    mix.arguments.AddFloat(0.5f);
    mix.arguments.AddBoolean(true);
    ScriptingExceptionPtr exception = nullptr;
    // The second argument asks for the checked, converting call. The plain call further down must
    // reach the same 1008 from the same three arguments.
    ScriptingObjectPtr converted = mix.Invoke(&exception, true);
    ASSERT_NE(converted, nullptr) << ClassOf(exception);
    EXPECT_EQ(managed::UnboxAs<int32_t>(converted), 1008);
    EXPECT_EQ(mix.InvokeInt(&exception), 1008) << "the plain call passes the slots";

    ScriptingInvocation wrong(InvokedMethod("Mix"));
    // The failure is expected, so it is kept out of the log.
    wrong.logException = false;
    // The first parameter takes an integer. The float is refused with an exception, even though
    // 3.0 is a whole number, instead of having its bits read as an integer.
    wrong.arguments.AddFloat(3.0f);
    wrong.arguments.AddFloat(0.5f);
    wrong.arguments.AddBoolean(true);
    EXPECT_EQ(wrong.Invoke(&exception, true), nullptr);
    EXPECT_EQ(ClassOf(exception), "ArgumentException");
}

TEST(ScriptingInvocation, MethodsAreFoundByNameThroughTheBases)
{
    LogRecorder log;
    // Fire is asked for on Derived but declared by Base, and the method found reports the
    // declaring class.
    ScriptingInvocationNoArgs byNames("MonoTestsA.dll", "MonoTests", "Derived", "Fire");
    ASSERT_NE(byNames.method.method, nullptr);
    EXPECT_STREQ(ScriptingClassGetName(ScriptingMethodGetClass(byNames.method.method)), "Base");
    EXPECT_EQ(byNames.method.reserved, 0u);

    ScriptingInvocation byClass(ScriptingClassFromName("", "MonoTests", "Derived"), "Overload");
    ASSERT_NE(byClass.method.method, nullptr);
    EXPECT_EQ(ScriptingMethodGetArgumentCount(byClass.method.method), 1) << "the first of that name";
    EXPECT_EQ(ScriptingInvocation(ScriptingClassFromName("", "MonoTests", "Derived"), "Make").method.method, nullptr)
        << "open generic definitions are passed over";

    // One name has a missing method and the other a missing class; both leave the method null and
    // neither construction logs.
    ScriptingInvocation missing("MonoTestsA.dll", "MonoTests", "Derived", "Absent");
    ScriptingInvocationNoArgs noClass("MonoTestsA.dll", "MonoTests", "Absent", "Fire");
    EXPECT_EQ(missing.method.method, nullptr);
    EXPECT_EQ(noClass.method.method, nullptr);
    ScriptingExceptionPtr exception = nullptr;
    // Invoking without a method does nothing and reports no exception, so a caller who needs to
    // know must check the method beforehand.
    EXPECT_EQ(missing.Invoke(&exception), nullptr);
    EXPECT_EQ(exception, nullptr);
    EXPECT_TRUE(LogRecorder::Entries().empty()) << "a missing method is the caller's business";
}

TEST(ScriptingInvocation, AStaticCallWithANativeObjectPassesItsWrapper)
{
    Object* object
        = Object::CreateByClassID(MonoTests::ScriptCreated::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(object, nullptr);
    // The managed method receives the wrapper and not the native pointer, and the wrapper is
    // created on the way if the object has none yet.
    ScriptingObjectPtr result = InvokeStaticWithNativeObject(InvokedMethod("Wrapped"), object);
    ASSERT_NE(result, nullptr);
    // The ID comes back from managed code, which shows that the wrapper is tied to this very
    // object.
    EXPECT_EQ(managed::UnboxAs<int32_t>(result), int32_t(object->GetInstanceID()));
    // Both ways of asking give the same pointer, so no second wrapper is made for the object.
    EXPECT_EQ(object->GetManagedWrapper(), GetManagedWrapper(object)) << "the wrapper was made and kept";
    DestroyObjectNow(object);
}

TEST(LogScriptingException, AContextTextGoesInFrontOfTheMessage)
{
    LogRecorder log;
    // The exception is created but never thrown, since logging needs only its class and message.
    ScriptingExceptionPtr exception
        = managed::CreateException(ScriptingGetCorlibImage(), "System", "ArgumentException", "bad value");
    // The context is put in front as it stands, so it has to bring its own separator, here the
    // colon and space.
    LogScriptingException(exception, 7, "While loading: ");
    LogScriptingException(exception, 7, "");
    // A null exception writes nothing, not even the context text, which is why three calls leave
    // two entries.
    LogScriptingException(nullptr, 7, "ignored");
    ASSERT_EQ(LogRecorder::Entries().size(), 2u);
    EXPECT_EQ(LogRecorder::Entries()[0].message, "While loading: ArgumentException: bad value");
    EXPECT_EQ(LogRecorder::Entries()[1].message, "ArgumentException: bad value");
}
