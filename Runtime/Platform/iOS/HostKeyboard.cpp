#include "Runtime/Platform/iOS/HostKeyboard.h"

#include "Runtime/Platform/iOS/HostEvents.h"
#include "Runtime/Platform/iOS/HostStringConversions.h"

namespace
{
HostKeyboardHooks gHostKeyboardHooks;
} // namespace

void SetHostKeyboardHooks(const HostKeyboardHooks& hooks)
{
    gHostKeyboardHooks = hooks;
}

KeyboardOnScreen* HostApiCreateKeyboard(
    int type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text, const char* placeholder)
{
    auto* keyboard = new KeyboardOnScreen();
    keyboard->text = text != nullptr ? text : "";
    keyboard->placeholder = placeholder != nullptr ? placeholder : "";
    keyboard->type = type;
    keyboard->autocorrection = autocorrection;
    keyboard->multiline = multiline;
    keyboard->secure = secure;
    keyboard->alert = alert;
    if (gHostKeyboardHooks.setParams != nullptr)
        gHostKeyboardHooks.setParams(type, autocorrection, multiline, secure, alert, CStringToNSString(text),
            CStringToNSString(placeholder));
    RequestDeferredKeyboard();
    return keyboard;
}

void HostApiDestroyKeyboard(KeyboardOnScreen* keyboard)
{
    delete keyboard;
}

bool HostApiKeyboardIsActive()
{
    return gHostKeyboardHooks.isActive != nullptr && gHostKeyboardHooks.isActive();
}

bool HostApiKeyboardIsDone()
{
    return gHostKeyboardHooks.isDone != nullptr && gHostKeyboardHooks.isDone();
}

bool HostApiKeyboardWasCanceled()
{
    return gHostKeyboardHooks.wasCanceled != nullptr && gHostKeyboardHooks.wasCanceled();
}

void HostApiKeyboardSetHideInput(bool hide)
{
    if (gHostKeyboardHooks.setInputHidden != nullptr)
        gHostKeyboardHooks.setInputHidden(hide);
}

CoreString HostApiKeyboardGetText()
{
    if (gHostKeyboardHooks.getText == nullptr)
        return CoreString();
    // Typed text may hold a lone surrogate; it reaches scripts as empty rather than malformed.
    const PlatformString text = gHostKeyboardHooks.getText();
    return NSStringToEngineString(&text);
}

void HostApiKeyboardSetText(const char* text)
{
    if (gHostKeyboardHooks.setText != nullptr)
        gHostKeyboardHooks.setText(CStringToNSString(text));
}

void HostApiKeyboardSetActive(bool active)
{
    void (*change)() = active ? gHostKeyboardHooks.show : gHostKeyboardHooks.hide;
    if (change != nullptr)
        change();
}

void HostApiHideKeyboard()
{
    if (gHostKeyboardHooks.hide != nullptr)
        gHostKeyboardHooks.hide();
}

void DeliverDeferredKeyboard()
{
    if (TakeDeferredKeyboardRequest() && gHostKeyboardHooks.show != nullptr)
        gHostKeyboardHooks.show();
}
