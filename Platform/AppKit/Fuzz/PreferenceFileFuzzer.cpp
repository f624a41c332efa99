// libFuzzer entry over the preference store's file ("Preferences.txt"); built by
// radir_fuzz_target and run by scripts/fuzz, seeded with Fuzz/Corpus. What parses must be written back
// into text that parses into the same values.
#include "Platform/AppKit/PreferenceObjectText.h"
#include "Platform/AppKit/PreferenceStore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
std::string ObjectText(const PreferenceValue& value)
{
    std::string text;
    if (value.object != nullptr)
        FormatPreferenceObject(*value.object, text);
    return text;
}

bool SameValue(const PreferenceValue& a, const PreferenceValue& b)
{
    // Reals compare by their bits, so that a stored NaN counts as kept.
    return a.type == b.type && a.integer == b.integer && std::memcmp(&a.real, &b.real, sizeof(double)) == 0
        && a.text == b.text && ObjectText(a) == ObjectText(b);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::map<std::string, PreferenceValue> values;
    if (!ParsePreferenceFile(std::string(reinterpret_cast<const char*>(data), size), values))
        return 0;
    std::map<std::string, PreferenceValue> again;
    if (!ParsePreferenceFile(FormatPreferenceFile(values), again) || again.size() != values.size())
        std::abort();
    for (auto first = values.begin(), second = again.begin(); first != values.end(); ++first, ++second)
    {
        if (first->first != second->first || !SameValue(first->second, second->second))
            std::abort();
    }
    return 0;
}
