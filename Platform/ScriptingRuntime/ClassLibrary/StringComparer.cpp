#include "Platform/ScriptingRuntime/ClassLibrary/StringComparer.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"

#include <cstring>

namespace managed
{
namespace
{
// In uncollectable memory: the two comparers are referenced from statics only.
StringComparer* NewRootComparer(bool ignoreCase)
{
    auto* comparer = static_cast<StringComparer*>(Heap::AllocateRoot(sizeof(StringComparer)));
    std::memset(static_cast<void*>(comparer), 0, sizeof(StringComparer));
    comparer->klass = ClassOf<StringComparer>();
    comparer->ignoreCase = ignoreCase;
    return comparer;
}
} // namespace

StringComparer* StringComparer::get_Ordinal()
{
    static StringComparer* ordinal = NewRootComparer(false);
    return ordinal;
}

StringComparer* StringComparer::get_OrdinalIgnoreCase()
{
    static StringComparer* ignoringCase = NewRootComparer(true);
    return ignoringCase;
}

bool StringComparer::Equals(String* a, String* b) const
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->GetLength() != b->GetLength())
        return false;
    if (!ignoreCase)
        return a->View() == b->View();
    const char16_t* left = a->GetChars();
    const char16_t* right = b->GetChars();
    for (int32_t i = 0; i < a->GetLength(); ++i)
    {
        if (left[i] != right[i] && utf::ToUpper(left[i]) != utf::ToUpper(right[i]))
            return false;
    }
    return true;
}

int32_t StringComparer::GetHashCode(String* text) const
{
    if (text == nullptr)
        RaiseArgumentNull("obj");
    if (!ignoreCase)
        return text->GetHashCode();
    uint32_t hash = 0;
    for (char16_t unit : text->View())
        hash = hash * 31u + utf::ToUpper(unit);
    return static_cast<int32_t>(hash);
}

RADIR_MANAGED_CLASS(StringComparer, Object, "System", "StringComparer")
{
    builder.Serializable();
    builder.AddField("_ignoreCase", &StringComparer::ignoreCase).Private();
    RADIR_METHOD(get_Ordinal);
    RADIR_METHOD(get_OrdinalIgnoreCase);
    RADIR_METHOD(Equals);
    RADIR_METHOD(GetHashCode);
}
} // namespace managed
