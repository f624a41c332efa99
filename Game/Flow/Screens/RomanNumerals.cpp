#include "Game/Flow/Screens/RomanNumerals.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"

#include <string>

namespace Game
{
managed::String* RomanNumerals::ToRoman(int32_t number)
{
    static constexpr struct
    {
        int32_t value;
        const char* symbol;
    } kSteps[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"},
        {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
    if (number < 0 || number > 3999)
        managed::RaiseArgumentOutOfRange(kOutOfRangeMessage);
    // The largest value not above what is left, repeatedly: the same as the recursive rule.
    std::string text;
    for (const auto& step : kSteps)
    {
        for (; number >= step.value; number -= step.value)
            text += step.symbol;
    }
    return managed::String::NewFromUTF8(text);
}

RADIR_MANAGED_CLASS(RomanNumerals, managed::Object, kGameNamespace, "RomanNumerals")
{
    RADIR_METHOD(ToRoman);
}
} // namespace Game
