#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
// The layouts of the system keyboard; the host treats any other value as Default.
enum class TouchScreenKeyboardType : int32_t
{
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
};
RADIR_MANAGED_TYPE(TouchScreenKeyboardType);

// The options the constructor hands the engine in one record, in this order.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    int32_t keyboardType;
    int32_t autocorrection;
    int32_t multiline;
    int32_t secure;
    int32_t alert;
};
static_assert(sizeof(TouchScreenKeyboard_InternalConstructorHelperArguments) == 20);
RADIR_MANAGED_TYPE(TouchScreenKeyboard_InternalConstructorHelperArguments);

// The system keyboard a script opened: it shows from the next frame; scripts poll its text and
// whether the user finished or cancelled. Opening another closes this one.
struct TouchScreenKeyboard : managed::Object
{
    // The engine's keyboard record; null once destroyed.
    void* keyboardWrapper;

    void Construct(managed::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
        bool secure, bool alert, managed::String* textPlaceholder);
    void Finalize();

    static TouchScreenKeyboard* Open(managed::String* text, TouchScreenKeyboardType keyboardType,
        bool autocorrection, bool multiline, bool secure, bool alert, managed::String* textPlaceholder);
    static TouchScreenKeyboard* OpenText(managed::String* text);
    static TouchScreenKeyboard* OpenWithType(managed::String* text, TouchScreenKeyboardType keyboardType);
    static TouchScreenKeyboard* OpenSecure(
        managed::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure);
    static TouchScreenKeyboard* OpenMultiline(
        managed::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline);
    static TouchScreenKeyboard* OpenWithOptions(managed::String* text, TouchScreenKeyboardType keyboardType,
        bool autocorrection, bool multiline, bool secure, bool alert);

    // Whether the running platform has a system keyboard; the platform codes that do.
    static bool IsSupported();
    static bool IsSupportedOn(int32_t platform);

    managed::String* get_text();
    void set_text(managed::String* text);
    static void set_hideInput(bool hide);
    bool get_active();
    void set_active(bool active);
    bool get_done();
    bool get_wasCanceled();

    void Destroy();
    void TouchScreenKeyboard_InternalConstructorHelper(
        TouchScreenKeyboard_InternalConstructorHelperArguments* arguments, managed::String* text,
        managed::String* textPlaceholder);
};
RADIR_MANAGED_TYPE(TouchScreenKeyboard);
} // namespace RadirEngine
