#include "Classes/HostEnvironment.h"
#include "Classes/Tests/ChildProcess.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostKeyboard.h"
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Runtime/Platform/iOS/TouchScreenKeyboardBindings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
enum KeyboardBindingFailure : int
{
    kKeyboardCallMissing = 30,
    kKeyboardWrongAnswer,
};

template<class F> F KeyboardCall(const char* name)
{
    return reinterpret_cast<F>(managed::InternalCalls::Resolve(name));
}

// A script keyboard's managed instance: only the handle slot is read.
struct alignas(16) FakeKeyboardWrapper
{
    unsigned char bytes[32] = {};
    ScriptingObjectPtr Get() { return reinterpret_cast<ScriptingObjectPtr>(bytes); }
};

int CheckKeyboardCallsInStartedEngine(const std::string& bundle)
{
    StartEngineThroughTheHost(bundle);
    InstallKeyboardHostHooks();

    using Create = void (*)(ScriptingObjectPtr, const TouchScreenKeyboardArguments*, ScriptingStringPtr, ScriptingStringPtr);
    auto create = KeyboardCall<Create>(
        "RadirEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper");
    auto destroy = KeyboardCall<void (*)(ScriptingObjectPtr)>("RadirEngine.TouchScreenKeyboard::Destroy");
    auto getText = KeyboardCall<ScriptingStringPtr (*)(ScriptingObjectPtr)>("RadirEngine.TouchScreenKeyboard::get_text");
    auto setText = KeyboardCall<void (*)(ScriptingObjectPtr, ScriptingStringPtr)>("RadirEngine.TouchScreenKeyboard::set_text");
    auto getActive = KeyboardCall<bool (*)(ScriptingObjectPtr)>("RadirEngine.TouchScreenKeyboard::get_active");
    auto setActive = KeyboardCall<void (*)(ScriptingObjectPtr, bool)>("RadirEngine.TouchScreenKeyboard::set_active");
    auto getDone = KeyboardCall<bool (*)(ScriptingObjectPtr)>("RadirEngine.TouchScreenKeyboard::get_done");
    auto getCanceled = KeyboardCall<bool (*)(ScriptingObjectPtr)>("RadirEngine.TouchScreenKeyboard::get_wasCanceled");
    auto hideInput = KeyboardCall<void (*)(bool)>("RadirEngine.TouchScreenKeyboard::set_hideInput");
    if (create == nullptr || destroy == nullptr || getText == nullptr || setText == nullptr || getActive == nullptr
        || setActive == nullptr || getDone == nullptr || getCanceled == nullptr || hideInput == nullptr)
        return kKeyboardCallMissing;

    FakeKeyboardWrapper wrapper;
    const TouchScreenKeyboardArguments options = {4, 1, 0, 0, 0};
    hideInput(true);
    create(wrapper.Get(), &options, ScriptingStringNew("42"), nullptr);
    bool right = getActive(wrapper.Get()) && !getDone(wrapper.Get());
    right = right && ScriptingStringToUTF8(getText(wrapper.Get())) == "42";
    setText(wrapper.Get(), ScriptingStringNew("7"));
    right = right && ScriptingStringToUTF8(getText(wrapper.Get())) == "7";
    // The number pad shows what is typed even when scripts ask to hide the input.
    right = right && KeyboardDelegate::ExistingInstance()->KeyboardType() == 4
        && !KeyboardDelegate::ExistingInstance()->InputHidden();
    setActive(wrapper.Get(), false);
    right = right && getDone(wrapper.Get()) && !getCanceled(wrapper.Get());

    // After Destroy every call answers as for no keyboard and changes nothing.
    destroy(wrapper.Get());
    right = right && !getActive(wrapper.Get()) && !getDone(wrapper.Get());
    right = right && ScriptingStringToUTF8(getText(wrapper.Get())).empty();
    setText(wrapper.Get(), ScriptingStringNew("ignored"));
    right = right && KeyboardGetText() == u"7";
    destroy(wrapper.Get());
    ShutdownPlayer(true);
    return right ? 0 : kKeyboardWrongAnswer;
}

TEST(TouchScreenKeyboardBindings, ScriptsDriveTheKeyboardThroughTheRegisteredCalls)
{
    const ChildResult run = RunOnSampleBundle(&CheckKeyboardCallsInStartedEngine);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
} // namespace
