#pragma once

#include <cstdint>
#include <string_view>

// Interned shader keywords ("DIRECTIONAL", "FOG_EXP2" ...): index = entry count at first
// registration, at most kMaxShaderKeywords, never removed while the registry lives. The 32
// built-in keywords take 0-31. Created by the shader start-up step; main thread, no lock.
class ShaderKeywordRegistry
{
public:
    static constexpr int kMaxShaderKeywords = 128;
    static constexpr int kBuiltinKeywordCount = 32;
    static constexpr int32_t kInvalidKeyword = -1;

    // A new registry with the built-ins (replacing none that exists).
    static void RegisterBuiltins();
    static void Destroy();
    static bool Exists();

    // The index of a keyword, registering it when new. Past the limit the keyword is refused:
    // the limit error is logged once and kInvalidKeyword returned, so no other keyword's bit is
    // switched in its place. Creates the registry when missing.
    static int32_t GetOrCreate(std::string_view keyword);
    // The text of an index; "" when no keyword has it. Creates the registry when missing.
    static const char* GetName(int32_t index);
    static int GetCount();
};
