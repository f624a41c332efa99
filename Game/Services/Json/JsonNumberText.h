#pragma once

#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>
#include <string_view>

namespace Game
{
// The nodes' numbers and flags as text, always with the invariant decimal point: the kit's
// answers use it whatever the device's language.
struct JsonNumberText
{
    // The text without the white space at either end.
    static std::u16string_view Trim(std::u16string_view text);
    // White space around the text is allowed; anything else that is not the number fails.
    static bool ParseInt(std::u16string_view text, int32_t& number);
    static bool ParseFloat(std::u16string_view text, float& number);
    static bool ParseDouble(std::u16string_view text, double& number);
    // The words true and false in any letter case.
    static bool ParseBool(std::u16string_view text, bool& flag);
    // The shortest texts that read back as the same number.
    static managed::String* FormatInt(int32_t number);
    static managed::String* FormatFloat(float number);
    static managed::String* FormatDouble(double number);
    static managed::String* FormatBool(bool flag);
};
} // namespace Game
