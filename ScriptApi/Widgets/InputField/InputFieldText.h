#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "Platform/System/UnicodeText.h"

#include <cstdint>
#include <string>
#include <string_view>

// Text helpers the input field's files share: a missing managed string reads as the empty text.
namespace RadirEngine::UI::InputFieldText
{
inline std::u16string_view View(managed::String* text)
{
    return text != nullptr ? text->View() : std::u16string_view();
}

inline int32_t Length(managed::String* text)
{
    return int32_t(View(text).size());
}

inline managed::String* Make(std::u16string_view text)
{
    return managed::String::New(text);
}

using unicode::IsHighSurrogate;
using unicode::IsLowSurrogate;

// Where to cut the text to at most `limit` units without splitting a surrogate pair.
inline size_t CutPoint(std::u16string_view text, size_t limit)
{
    if (limit >= text.size())
        return text.size();
    const bool splitsPair = limit > 0 && IsHighSurrogate(text[limit - 1]);
    return splitsPair ? limit - 1 : limit;
}

// Letter tests and case changes over the whole of Unicode's basic plane.
bool IsLetter(char16_t c);
bool IsUpper(char16_t c);
bool IsLower(char16_t c);
char16_t ToUpper(char16_t c);
char16_t ToLower(char16_t c);
} // namespace RadirEngine::UI::InputFieldText
