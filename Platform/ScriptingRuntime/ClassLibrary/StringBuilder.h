#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>
#include <string_view>

namespace managed
{
// System.Text.StringBuilder: UTF-16 units in a growing buffer. Appending within the capacity and
// clearing allocate nothing, which per-frame texts rely on; only ToString makes a string.
struct StringBuilder : Object
{
    ArrayOf<char16_t>* chars;
    int32_t length;

    static constexpr int32_t kDefaultCapacity = 16;

    static StringBuilder* New(int32_t capacity);

    void Construct();
    // Raises System.ArgumentOutOfRangeException for a negative capacity.
    void ConstructWithCapacity(int32_t capacity);
    int32_t get_Length() const { return length; }
    int32_t get_Capacity() const { return chars != nullptr ? int32_t(chars->GetLength()) : 0; }
    // Raise System.IndexOutOfRangeException outside [0, Length).
    char16_t get_Chars(int32_t index) const;
    void set_Chars(int32_t index, char16_t value);
    StringBuilder* Append(char16_t value);
    // A null string appends nothing.
    StringBuilder* AppendString(String* value);
    StringBuilder* Clear();
    String* ToString() const;

    std::u16string_view View() const { return {chars != nullptr ? chars->Data() : nullptr, size_t(length)}; }

private:
    void Reserve(int64_t needed);
};

RADIR_MANAGED_TYPE(StringBuilder);
} // namespace managed
