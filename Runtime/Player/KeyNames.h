#pragma once

#include <cstdint>

// Every key, mouse button and joystick button has a code below kKeyCodeCount; code 0 is no key.
inline constexpr int kKeyCodeCount = 570;
inline constexpr int kFirstMouseButtonKeyCode = 323;
inline constexpr int kMouseButtonCount = 7;

// The fixed name of a code; "" for codes without a name and for codes outside the table.
const char* KeyCodeToName(int32_t code);
// The code of an exact, case-sensitive name; 0 for the empty name and names not in the table.
int32_t KeyNameToCode(const char* name);

// The name-to-code index that KeyNameToCode searches. Built by the input manager's class
// initialisation (or by the first lookup before it) and dropped by its clean-up. Main thread.
void BuildKeyNameIndex();
void ClearKeyNameIndex();
