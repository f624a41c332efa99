#pragma once

#include <cstdint>

// The managed constructor's option record, as the script passes it.
struct TouchScreenKeyboardArguments
{
    int32_t keyboardType;
    int32_t autocorrection;
    int32_t multiline;
    int32_t secure;
    int32_t alert;
};
static_assert(sizeof(TouchScreenKeyboardArguments) == 20, "five 32-bit values, in the script's order");

// Registers the "RadirEngine.TouchScreenKeyboard" internal calls; before the scripting runtime
// starts.
void RegisterTouchScreenKeyboardInternalCalls();
