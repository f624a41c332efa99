/*
 * Drives the on-screen keyboard at two levels: through raw engine calls looked up by name, and
 * through the script class that game code uses. Each check function runs in a child process on a
 * sample bundle, starts the engine, installs the keyboard hooks and only then touches a keyboard.
 * It gathers its comparisons in one flag, shuts the player down and returns the verdict as an exit
 * code, which the test at the end compares with 0, printing the child's output on a mismatch.
 */
#include "Classes/HostEnvironment.h"
#include "Classes/Tests/ChildProcess.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostKeyboard.h"
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Runtime/Platform/iOS/TouchScreenKeyboardBindings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
enum KeyboardBindingFailure : int
{
    // These are exit codes of the child: 30 for a call that did not resolve, 31 for a wrong
    // answer. Both differ from 0, which means a pass.
    kKeyboardCallMissing = 30,
    kKeyboardWrongAnswer,
};

// The cast is unchecked, so F must match the signature the call was registered with. A null lookup
// result stays null, and callers must compare it before calling.
template<class F> F KeyboardCall(const char* name)
{
    return reinterpret_cast<F>(managed::InternalCalls::Resolve(name));
}

// A script keyboard's managed instance: only the handle slot is read.
struct alignas(16) FakeKeyboardWrapper
{
    // Get hands out the address of this array, so the wrapper has to outlive every call made with
    // it. The zero fill makes the handle slot start out null, as for an instance with no keyboard
    // yet.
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
    // The first value is the keyboard type; the same 4 is read back from the delegate below.
    const TouchScreenKeyboardArguments options = {4, 1, 0, 0, 0};
    hideInput(true);
    create(wrapper.Get(), &options, ScriptingStringNew("42"), nullptr);
    // From here on the flag only ever turns false. After a failure the && skips the remaining
    // getters, but the setters and destroy are statements of their own and still run.
    bool right = getActive(wrapper.Get()) && !getDone(wrapper.Get());
    right = right && ScriptingStringToUTF8(getText(wrapper.Get())) == "42";
    setText(wrapper.Get(), ScriptingStringNew("7"));
    right = right && ScriptingStringToUTF8(getText(wrapper.Get())) == "7";
    // The number pad shows what is typed even when scripts ask to hide the input.
    right = right && KeyboardDelegate::ExistingInstance()->KeyboardType() == 4
        && !KeyboardDelegate::ExistingInstance()->InputHidden();
    // Deactivating ends the edit as a normal finish: done turns true while canceled stays false.
    setActive(wrapper.Get(), false);
    right = right && getDone(wrapper.Get()) && !getCanceled(wrapper.Get());

    // After Destroy every call answers as for no keyboard and changes nothing.
    destroy(wrapper.Get());
    right = right && !getActive(wrapper.Get()) && !getDone(wrapper.Get());
    right = right && ScriptingStringToUTF8(getText(wrapper.Get())).empty();
    setText(wrapper.Get(), ScriptingStringNew("ignored"));
    // This reads the keyboard's own text, not the wrapper's answer. Still finding "7" shows that
    // "ignored" never reached it.
    right = right && KeyboardGetText() == u"7";
    // A second destroy on a released instance has to be harmless.
    destroy(wrapper.Get());
    ShutdownPlayer(true);
    return right ? 0 : kKeyboardWrongAnswer;
}

// Null becomes "(null)" so that it cannot pass for an empty string: the check after Finalize wants
// a real string of length zero.
std::string ScriptText(managed::String* text)
{
    return text != nullptr ? text->ToUTF8() : "(null)";
}

// The same round through the script class, as game scripts make it.
int CheckKeyboardScriptClassInStartedEngine(const std::string& bundle)
{
    StartEngineThroughTheHost(bundle);
    InstallKeyboardHostHooks();
    using RadirEngine::TouchScreenKeyboard;
    using RadirEngine::TouchScreenKeyboardType;

    TouchScreenKeyboard::set_hideInput(true);
    // EmailAddress reaches the delegate as type 7. Unlike the number pad of type 4, this layout
    // honours the request to hide the input.
    TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Open(managed::String::NewFromUTF8("42"),
        TouchScreenKeyboardType::EmailAddress, true, false, false, false, managed::String::NewFromUTF8("mail"));
    bool right = keyboard != nullptr && keyboard->keyboardWrapper != nullptr;
    right = right && keyboard->get_active() && !keyboard->get_done() && ScriptText(keyboard->get_text()) == "42";
    right = right && KeyboardDelegate::ExistingInstance()->KeyboardType() == 7
        && KeyboardDelegate::ExistingInstance()->InputHidden();
    keyboard->set_text(managed::String::NewFromUTF8("a@b"));
    right = right && ScriptText(keyboard->get_text()) == "a@b";
    keyboard->set_active(false);
    right = right && keyboard->get_done() && !keyboard->get_wasCanceled();

    // The finalizer lets go of the engine's record; the instance then answers as for none.
    keyboard->Finalize();
    right = right && keyboard->keyboardWrapper == nullptr && !keyboard->get_active() && !keyboard->get_done();
    right = right && ScriptText(keyboard->get_text()).empty();
    // The wrapper is already null here, so the repeated finalizer must find nothing to release.
    keyboard->Finalize();

    // The short form: the default layout, no placeholder.
    TouchScreenKeyboard* plain = TouchScreenKeyboard::OpenText(managed::String::NewFromUTF8("hi"));
    right = right && plain->get_active() && ScriptText(plain->get_text()) == "hi"
        && KeyboardDelegate::ExistingInstance()->KeyboardType() == 0;
    plain->Finalize();
    ShutdownPlayer(true);
    return right ? 0 : kKeyboardWrongAnswer;
}

TEST(TouchScreenKeyboardBindings, ScriptsDriveTheKeyboardThroughTheRegisteredCalls)
{
    const ChildResult run = RunOnSampleBundle(&CheckKeyboardCallsInStartedEngine);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(TouchScreenKeyboardBindings, TheScriptClassOpensEditsAndReleasesTheKeyboard)
{
    const ChildResult run = RunOnSampleBundle(&CheckKeyboardScriptClassInStartedEngine);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
} // namespace
