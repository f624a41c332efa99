/*
 * Builds UTF-16 text in a managed array that is usually larger than the text, with `length`
 * marking how much of it counts. Both appends call Reserve first, which swaps in a larger array
 * when needed, and then write past the current end. Clear only resets the length, so the array is
 * reused, and ToString makes a string from the counted part.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/StringBuilder.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace managed
{
// For native callers: allocates the object and runs the constructor itself, as NewObject is
// followed by an explicit call here.
StringBuilder* StringBuilder::New(int32_t capacity)
{
    auto* builder = static_cast<StringBuilder*>(NewObject(ClassOf<StringBuilder>()));
    if (builder == nullptr)
        RaiseOutOfMemory();
    builder->ConstructWithCapacity(capacity);
    return builder;
}

void StringBuilder::Construct()
{
    ConstructWithCapacity(kDefaultCapacity);
}

void StringBuilder::ConstructWithCapacity(int32_t capacity)
{
    if (capacity < 0)
        RaiseArgumentOutOfRange("capacity");
    chars = ArrayOf<char16_t>::New(capacity);
    length = 0;
}

char16_t StringBuilder::get_Chars(int32_t index) const
{
    // Checked against the length, not the capacity, because units past the length are leftovers or
    // unused room.
    if (index < 0 || index >= length)
        RaiseIndexOutOfRange();
    return chars->Data()[index];
}

void StringBuilder::set_Chars(int32_t index, char16_t value)
{
    if (index < 0 || index >= length)
        RaiseIndexOutOfRange();
    chars->Data()[index] = value;
}

// Doubles, so that a builder appended to one unit at a time copies each unit a bounded number of
// times.
void StringBuilder::Reserve(int64_t needed)
{
    const int64_t capacity = get_Capacity();
    if (needed <= capacity)
        return;
    if (needed > std::numeric_limits<int32_t>::max())
        RaiseArgumentOutOfRange("capacity");
    // The larger of the need and twice the capacity, so 16 full units plus one grow to 32. From
    // capacity 0 doubling gives nothing, and the need decides.
    const int64_t grown
        = std::min<int64_t>(std::max<int64_t>(needed, capacity * 2), std::numeric_limits<int32_t>::max());
    ArrayOf<char16_t>* bigger = ArrayOf<char16_t>::New(grown);
    if (length > 0)
        std::memcpy(bigger->Data(), chars->Data(), sizeof(char16_t) * size_t(length));
    chars = bigger;
}

StringBuilder* StringBuilder::Append(char16_t value)
{
    // Widened before adding, so a length near the int32 maximum cannot overflow and Reserve can
    // raise instead.
    Reserve(int64_t(length) + 1);
    chars->Data()[length++] = value;
    return this;
}

StringBuilder* StringBuilder::AppendString(String* value)
{
    if (value == nullptr || value->GetLength() == 0)
        return this;
    // Has to come before chars is read below, since Reserve may replace the array.
    Reserve(int64_t(length) + value->GetLength());
    std::memcpy(chars->Data() + length, value->GetChars(), sizeof(char16_t) * size_t(value->GetLength()));
    length += value->GetLength();
    return this;
}

StringBuilder* StringBuilder::Clear()
{
    length = 0;
    return this;
}

String* StringBuilder::ToString() const
{
    return String::New(View());
}

RADIR_MANAGED_CLASS(StringBuilder, Object, "System.Text", "StringBuilder")
{
    builder.Sealed().Serializable();
    builder.AddField("m_ChunkChars", &StringBuilder::chars).Private();
    builder.AddField("m_ChunkLength", &StringBuilder::length).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithCapacity);
    RADIR_METHOD(get_Length);
    RADIR_METHOD(get_Capacity);
    RADIR_METHOD(get_Chars);
    RADIR_METHOD(set_Chars);
    RADIR_METHOD(Append);
    // Registered under the same managed name as the single-unit version, which makes the two
    // overloads of Append.
    RADIR_METHOD_AS("Append", &StringBuilder::AppendString);
    RADIR_METHOD(Clear);
    RADIR_METHOD(ToString);
}
} // namespace managed
