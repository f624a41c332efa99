/*
 * Connects the managed keyboard class to the host's on-screen keyboard through internal calls. The
 * constructor stores the host's record in the managed object's handle slot and Destroy clears it.
 * The other instance calls use the slot only to test whether the object still has a keyboard; the
 * host functions behind them take no record and act on host-wide state.
 */
#include "Runtime/Platform/iOS/TouchScreenKeyboardBindings.h"

#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Platform/iOS/HostKeyboard.h"

namespace
{
// The keyboard record the managed instance holds; null once destroyed.
KeyboardOnScreen* ScriptKeyboard(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return nullptr;
    return static_cast<KeyboardOnScreen*>(*ScriptingHandleSlot(self));
}

// A null result from the host leaves the object in the same state as a destroyed one: empty text,
// not active, not done.
void TouchScreenKeyboardInternalConstructorHelper(ScriptingObjectPtr self, const TouchScreenKeyboardArguments* arguments,
    ScriptingStringPtr text, ScriptingStringPtr placeholder)
{
    if (self == nullptr || arguments == nullptr)
        return;
    // A null managed string becomes an empty one. The locals also keep the UTF-8 bytes alive while
    // the host call reads their pointers.
    const CoreString textUtf8 = text != nullptr ? ScriptingStringToUTF8(text) : CoreString();
    const CoreString placeholderUtf8 = placeholder != nullptr ? ScriptingStringToUTF8(placeholder) : CoreString();
    *ScriptingHandleSlot(self) = HostApiCreateKeyboard(arguments->keyboardType, arguments->autocorrection != 0,
        arguments->multiline != 0, arguments->secure != 0, arguments->alert != 0, textUtf8.c_str(), placeholderUtf8.c_str());
}

void TouchScreenKeyboardDestroy(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    // The record is read from the slot before the slot is cleared; from then on the getters see a
    // destroyed keyboard, not a stale pointer.
    HostApiDestroyKeyboard(ScriptKeyboard(self));
    *ScriptingHandleSlot(self) = nullptr;
}

ScriptingStringPtr TouchScreenKeyboardGetText(ScriptingObjectPtr self)
{
    // Without this test a destroyed object would return whatever text the host holds.
    if (ScriptKeyboard(self) == nullptr)
        return ScriptingStringNew("");
    return ScriptingStringNew(HostApiKeyboardGetText().c_str());
}

void TouchScreenKeyboardSetText(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    if (ScriptKeyboard(self) == nullptr)
        return;
    const CoreString textUtf8 = text != nullptr ? ScriptingStringToUTF8(text) : CoreString();
    HostApiKeyboardSetText(textUtf8.c_str());
}

// Takes no object: the setting is passed to the host whether or not a keyboard exists.
void TouchScreenKeyboardSetHideInput(bool hide)
{
    HostApiKeyboardSetHideInput(hide);
}

bool TouchScreenKeyboardGetActive(ScriptingObjectPtr self)
{
    return ScriptKeyboard(self) != nullptr && HostApiKeyboardIsActive();
}

void TouchScreenKeyboardSetActive(ScriptingObjectPtr self, bool active)
{
    if (ScriptKeyboard(self) != nullptr)
        HostApiKeyboardSetActive(active);
}

// False also once the keyboard is gone, so false alone does not mean that typing goes on.
bool TouchScreenKeyboardGetDone(ScriptingObjectPtr self)
{
    return ScriptKeyboard(self) != nullptr && HostApiKeyboardIsDone();
}

bool TouchScreenKeyboardGetWasCanceled(ScriptingObjectPtr self)
{
    return ScriptKeyboard(self) != nullptr && HostApiKeyboardWasCanceled();
}

void AddTouchScreenKeyboardInternalCalls()
{
    // Each name is paired with a function whose parameters must match the script's declaration:
    // the instance calls take the object first, set_hideInput takes only its value.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("TouchScreenKeyboard::Destroy", TouchScreenKeyboardDestroy),
        RADIR_ENGINE_CALL("TouchScreenKeyboard::get_active", TouchScreenKeyboardGetActive),
        RADIR_ENGINE_CALL("TouchScreenKeyboard::get_done", TouchScreenKeyboardGetDone),
        RADIR_ENGINE_CALL("TouchScreenKeyboard::get_text", TouchScreenKeyboardGetText),
        RADIR_ENGINE_CALL("TouchScreenKeyboard::get_wasCanceled", TouchScreenKeyboardGetWasCanceled),
        RADIR_ENGINE_CALL("TouchScreenKeyboard::set_active", TouchScreenKeyboardSetActive),
        RADIR_ENGINE_CALL("TouchScreenKeyboard::set_hideInput", TouchScreenKeyboardSetHideInput),
        RADIR_ENGINE_CALL("TouchScreenKeyboard::set_text", TouchScreenKeyboardSetText),
        RADIR_ENGINE_CALL(
            "TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper", TouchScreenKeyboardInternalConstructorHelper),
    };
    ScriptingAddInternalCalls(calls);
}
} // namespace

void RegisterTouchScreenKeyboardInternalCalls()
{
    // Keeps a repeated call from adding the same callback twice.
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    AddEngineInternalCallRegistration(&AddTouchScreenKeyboardInternalCalls);
}
