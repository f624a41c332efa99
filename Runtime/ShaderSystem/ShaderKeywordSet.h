#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>
#include <string_view>

// 128 keyword bits: index i is bit (i mod 64) of word (i div 64). A plain value.
struct ShaderKeywordSet
{
    uint64_t words[2] = {0, 0};

    void Enable(int32_t index)
    {
        if (IsValidIndex(index))
            words[index >> 6] |= uint64_t(1) << (index & 63);
    }
    void Disable(int32_t index)
    {
        if (IsValidIndex(index))
            words[index >> 6] &= ~(uint64_t(1) << (index & 63));
    }
    void Set(int32_t index, bool enabled)
    {
        if (enabled)
            Enable(index);
        else
            Disable(index);
    }
    bool IsEnabled(int32_t index) const
    {
        return IsValidIndex(index) && (words[index >> 6] & (uint64_t(1) << (index & 63))) != 0;
    }
    void Clear() { words[0] = words[1] = 0; }
    int Count() const;

    ShaderKeywordSet& operator|=(const ShaderKeywordSet& other)
    {
        words[0] |= other.words[0];
        words[1] |= other.words[1];
        return *this;
    }
    friend ShaderKeywordSet operator|(ShaderKeywordSet a, const ShaderKeywordSet& b) { return a |= b; }
    friend bool operator==(const ShaderKeywordSet& a, const ShaderKeywordSet& b)
    {
        return a.words[0] == b.words[0] && a.words[1] == b.words[1];
    }

    // The keywords of a text split at spaces (byte 32 only; tabs belong to a keyword), empty
    // pieces skipped, new keywords registered.
    static void Parse(std::string_view text, ShaderKeywordSet& out);
    // The names of the set's keywords, sorted byte-wise.
    static void GetNames(const ShaderKeywordSet& set, dynamic_array<CoreString>& out);
    // The sorted names joined by single spaces: the form a material stores.
    static void ToString(const ShaderKeywordSet& set, CoreString& out);

private:
    static bool IsValidIndex(int32_t index) { return index >= 0 && index < 128; }
};

static_assert(sizeof(ShaderKeywordSet) == 16);
