#pragma once

#include <cstdint>
#include <span>

// The game's texts in the sample's two languages, keyed as the screens and the level catalog ask
// for them. The builder stores them as the localisation's key list and one string table per
// language, in the order of this list.
struct SampleString
{
    const char* key;
    const char* english;
    const char* german;
};

// The game's language codes of the two tables (the default first).
inline constexpr int32_t kSampleEnglishLanguage = 44;
inline constexpr int32_t kSampleGermanLanguage = 37;

std::span<const SampleString> GetSampleStrings();
