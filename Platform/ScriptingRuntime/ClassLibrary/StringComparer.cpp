/*
 * Compares and hashes strings by UTF-16 unit, either exactly or with each unit upper-cased. Two
 * comparers, one for each mode, are created on first use and shared from then on. Equality and
 * both case-ignoring hashes fold units through the same utf::ToUpper, so strings that compare
 * equal also hash alike; a change to the folding must be made in all of them.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/StringComparer.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"

#include <cstring>
#include <random>

namespace managed
{
namespace
{
// In uncollectable memory: the two comparers are referenced from statics only.
StringComparer* NewRootComparer(bool ignoreCase)
{
    auto* comparer = static_cast<StringComparer*>(Heap::AllocateRoot(sizeof(StringComparer)));
    // The memory is not set up by NewObject, so it is cleared and given its class by hand.
    std::memset(static_cast<void*>(comparer), 0, sizeof(StringComparer));
    comparer->klass = ClassOf<StringComparer>();
    comparer->ignoreCase = ignoreCase;
    return comparer;
}
struct SipKey
{
    uint64_t k0;
    uint64_t k1;
};

// Drawn once per process, on first use. Table hashes therefore differ from run to run and must not
// be stored.
const SipKey& ProcessKey()
{
    static const SipKey key = []
    {
        std::random_device device;
        auto draw = [&device] { return (uint64_t(device()) << 32) | device(); };
        return SipKey {draw(), draw()};
    }();
    return key;
}

// Needs 0 < bits < 64, as a shift by 64 is undefined.
uint64_t Rotate(uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

// SipHash-1-3 over the 16-bit units, each upper-cased first when `ignoreCase`.
int32_t SipHash(std::u16string_view units, bool ignoreCase)
{
    const SipKey& key = ProcessKey();
    uint64_t v0 = key.k0 ^ 0x736f6d6570736575ull, v1 = key.k1 ^ 0x646f72616e646f6dull;
    uint64_t v2 = key.k0 ^ 0x6c7967656e657261ull, v3 = key.k1 ^ 0x7465646279746573ull;
    auto round = [&]
    {
        v0 += v1, v1 = Rotate(v1, 13), v1 ^= v0, v0 = Rotate(v0, 32);
        v2 += v3, v3 = Rotate(v3, 16), v3 ^= v2;
        v0 += v3, v3 = Rotate(v3, 21), v3 ^= v0;
        v2 += v1, v1 = Rotate(v1, 17), v1 ^= v2, v2 = Rotate(v2, 32);
    };
    auto absorb = [&](uint64_t word)
    {
        v3 ^= word;
        round();
        v0 ^= word;
    };
    uint64_t word = 0;
    size_t filled = 0;
    for (char16_t unit : units)
    {
        // Packs four units into a word, the first in the lowest 16 bits.
        word |= uint64_t(ignoreCase ? utf::ToUpper(unit) : unit) << (16 * filled);
        if (++filled == 4)
        {
            absorb(word);
            word = 0;
            filled = 0;
        }
    }
    // The last word holds the zero to three units left over and, in its top byte, the low 8 bits
    // of the byte count. For "abc" that is three units below 6 << 56. An empty text still absorbs
    // this word.
    absorb(word | (uint64_t(units.size() * 2) << 56));
    v2 ^= 0xff;
    round(), round(), round();
    const uint64_t hash = v0 ^ v1 ^ v2 ^ v3;
    // Folds the upper half into the lower and clears the sign bit, so the result is never
    // negative.
    return static_cast<int32_t>((hash ^ (hash >> 32)) & 0x7fffffff);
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
    // Also makes two nulls equal; a null and a string are not.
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
        // Identical units skip the case mapping.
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
    // Unsigned, so that overflow wraps. "ab" and "AB" both give 65 * 31 + 66 = 2081.
    uint32_t hash = 0;
    for (char16_t unit : text->View())
        hash = hash * 31u + utf::ToUpper(unit);
    return static_cast<int32_t>(hash);
}

// The keyed counterpart of GetHashCode; the two values are unrelated and must not be mixed in one
// table.
int32_t StringComparer::TableHash(String* text) const
{
    if (text == nullptr)
        RaiseArgumentNull("obj");
    return SipHash(text->View(), ignoreCase);
}

// Gives what TableHash gives on the ordinal comparer, without needing one. The text must not be
// null.
int32_t StringComparer::OrdinalTableHash(String* text)
{
    return SipHash(text->View(), false);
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
