/*
 * These tests turn managed delegates into plain native function pointers, call them, and check
 * which conversions are refused. DelegateOf binds a method of NativeCallbackProbe by name, and
 * RefusalOf reduces a refused conversion to a class name and message that can be compared. Calls
 * are made from the main thread and from an unattached one, and their effects are read from the
 * return value, the lastCallAttached flag and the runtime's message handler.
 */
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Marshal.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/Tests/TestClasses.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace RuntimeTests;
using managed::ClassOf;
using managed::Marshal;

namespace
{
using JumpPointer = int32_t (*)(int32_t);

// Looks the method up by name among those with one parameter. The target stays null for static
// methods, while an instance method such as Bound needs a probe object.
JumpCall* DelegateOf(const char* name, managed::Object* target = nullptr)
{
    const managed::Method* method = ClassOf<NativeCallbackProbe>()->FindMethod(name, 1, 0);
    return static_cast<JumpCall*>(managed::CreateDelegate(ClassOf<JumpCall>(), target, method));
}

// The managed exception a conversion raised, as class name and message.
std::pair<std::string, std::string> RefusalOf(JumpCall* delegate)
{
    try
    {
        Marshal::GetFunctionPointerForDelegate<int32_t(int32_t)>(delegate);
    }
    catch (const managed::ThrownException& thrown)
    {
        managed::Exception* exception = thrown.GetException();
        // A managed exception may carry no message, and a null one becomes an empty string here.
        return {exception->GetClass()->GetName(), exception->message ? exception->message->ToUTF8() : ""};
    }
    // A conversion that succeeds gives two empty strings. They match no exception class in the
    // table of refusals, so an unexpected success fails the test.
    return {};
}

class MarshalTest : public testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
};

TEST_F(MarshalTest, AMarkedStaticMethodBecomesOneStablePointerThatOutlivesItsDelegate)
{
    // The delegate is a temporary and only the native pointer is kept, so the collection below can
    // take the delegate away.
    JumpPointer pointer = Marshal::GetFunctionPointerForDelegate<int32_t(int32_t)>(DelegateOf("Doubled"));
    ASSERT_NE(pointer, nullptr);
    // Nothing holds the delegate any more: the pointer is bound to the method.
    managed::Heap::Collect();
    EXPECT_EQ(pointer(21), 42);
    // DelegateOf makes another delegate here, so equal pointers show that the slot belongs to the
    // method and not to the delegate object.
    EXPECT_EQ(Marshal::GetFunctionPointerForDelegate<int32_t(int32_t)>(DelegateOf("Doubled")), pointer)
        << "converting the same method again gives the same slot";
}

TEST_F(MarshalTest, RefusesWhatNativeCodeCouldNotCall)
{
    auto* probe = static_cast<NativeCallbackProbe*>(managed::Heap::AllocateObject(ClassOf<NativeCallbackProbe>()));
    // Both halves are the marked static method that converts on its own, so the second call is the
    // only reason for the refusal.
    JumpCall* combined
        = static_cast<JumpCall*>(managed::CombineDelegates(DelegateOf("Doubled"), DelegateOf("Doubled")));
    const struct
    {
        const char* what;
        JumpCall* delegate;
        const char* exceptionClass;
        const char* message; // null: any
    } cases[] = {
        {"no attribute", DelegateOf("Unmarked"), "NotSupportedException",
            "To marshal a manged method, please add an attribute named 'MonoPInvokeCallback' to the method "
            "definition."},
        {"an instance method", DelegateOf("Bound", probe), "ArgumentException", nullptr},
        {"two calls", combined, "ArgumentException", nullptr},
        {"null", nullptr, "ArgumentNullException", nullptr},
    };
    for (const auto& c : cases)
    {
        const auto [exceptionClass, message] = RefusalOf(c.delegate);
        EXPECT_EQ(exceptionClass, c.exceptionClass) << c.what;
        // A null message leaves the text unchecked and compares only the exception class.
        if (c.message != nullptr)
        {
            EXPECT_EQ(message, c.message) << c.what;
        }
    }
}

TEST_F(MarshalTest, AnotherSignatureIsRefused)
{
    try
    {
        // Doubled converts as int32_t(int32_t) in the other tests, so only the requested signature
        // can cause this refusal.
        Marshal::GetFunctionPointerForDelegate<void(bool)>(DelegateOf("Doubled"));
        FAIL() << "a pointer of the wrong signature was made";
    }
    catch (const managed::ThrownException& thrown)
    {
        EXPECT_STREQ(thrown.GetException()->GetClass()->GetName(), "ArgumentException");
    }
}

TEST_F(MarshalTest, ACallFromAnUnattachedThreadRunsAttachedAndLeavesTheThreadAsItWas)
{
    JumpPointer pointer = Marshal::GetFunctionPointerForDelegate<int32_t(int32_t)>(DelegateOf("Doubled"));
    // Reset first, so that a true value afterwards must come from the call below.
    NativeCallbackProbe::lastCallAttached = false;
    int32_t result = 0;
    // Both flags start as the opposite of what is expected, and result starts at 0 instead of 10,
    // so a thread body that did nothing would fail the checks.
    bool attachedBefore = true;
    bool attachedAfter = true;
    std::thread native(
        [&]
        {
            attachedBefore = managed::ThreadRecord::Current() != nullptr;
            result = pointer(5);
            attachedAfter = managed::ThreadRecord::Current() != nullptr;
        });
    // The lambda writes to locals of this function by reference. Joining makes those writes
    // visible and ends the thread before the locals go away.
    native.join();
    EXPECT_FALSE(attachedBefore);
    EXPECT_EQ(result, 10);
    EXPECT_TRUE(NativeCallbackProbe::lastCallAttached) << "the managed method ran on an unattached thread";
    EXPECT_FALSE(attachedAfter) << "the thread stays attached after the callback";
    // The main thread keeps its own attachment through a call.
    EXPECT_EQ(pointer(1), 2);
    EXPECT_NE(managed::ThreadRecord::Current(), nullptr);
}

// The message handler is a captureless lambda, so it reaches the test's local vector through this
// pointer.
std::vector<std::string>* s_messages = nullptr;

TEST_F(MarshalTest, AManagedExceptionStopsAtTheNativeBoundaryAndIsReported)
{
    std::vector<std::string> messages;
    // Set before the handler is installed and cleared after it is removed, because the handler
    // dereferences the pointer without a check.
    s_messages = &messages;
    managed::Runtime::SetMessageHandler([](const char* message) { s_messages->push_back(message); });
    JumpPointer pointer = Marshal::GetFunctionPointerForDelegate<int32_t(int32_t)>(DelegateOf("Failing"));
    // Starts at -1 so that the 0 expected below must be the value returned by the call whose
    // managed method threw.
    int32_t result = -1;
    EXPECT_NO_THROW(result = pointer(3));
    managed::Runtime::SetMessageHandler(nullptr);
    s_messages = nullptr;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("NativeCallbackProbe.Failing: the probe fails"), std::string::npos) << messages[0];
}
} // namespace
