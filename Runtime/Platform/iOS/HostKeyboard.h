#pragma once

#include "Platform/AppKit/PlatformString.h"
#include "Runtime/CoreServices/Containers/CoreString.h"

// The engine's side of the on-screen keyboard: one small record per script keyboard, and the
// host's keyboard reached through hooks the host installs at launch (a missing hook does
// nothing and answers false or empty). Opening waits for the start of the next frame. Main
// thread only.
struct HostKeyboardHooks
{
    void (*setParams)(int type, bool autocorrection, bool multiline, bool secure, bool alert, const PlatformString& text,
        const PlatformString& placeholder) = nullptr;
    void (*show)() = nullptr;
    void (*hide)() = nullptr;
    void (*setText)(const PlatformString& text) = nullptr;
    PlatformString (*getText)() = nullptr;
    bool (*isActive)() = nullptr;
    bool (*isDone)() = nullptr;
    bool (*wasCanceled)() = nullptr;
    void (*setInputHidden)(bool hide) = nullptr;
};
void SetHostKeyboardHooks(const HostKeyboardHooks& hooks);

// A script keyboard's record: what it was opened with.
struct KeyboardOnScreen
{
    CoreString text;
    CoreString placeholder;
    int type = 0;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};

// Sets the host keyboard up with these (UTF-8 texts, null as empty) and asks for it to open at the
// next frame.
KeyboardOnScreen* HostApiCreateKeyboard(int type, bool autocorrection, bool multiline, bool secure, bool alert,
    const char* text, const char* placeholder);
// Frees the record; the host keyboard stays as it is.
void HostApiDestroyKeyboard(KeyboardOnScreen* keyboard);
bool HostApiKeyboardIsActive();
bool HostApiKeyboardIsDone();
bool HostApiKeyboardWasCanceled();
void HostApiKeyboardSetHideInput(bool hide);
CoreString HostApiKeyboardGetText();
void HostApiKeyboardSetText(const char* text);
// True opens the keyboard, false closes it.
void HostApiKeyboardSetActive(bool active);
// Closes the keyboard before a scene load starts.
void HostApiHideKeyboard();
// Opens the keyboard when a script asked since the last frame; called at the frame's start.
void DeliverDeferredKeyboard();
