/*
 * Interns keyword texts in one process-wide map from text to index. GetOrCreate is the way in for
 * built-ins and later keywords alike: it finds the text, or copies it and gives it the map's size
 * as index, so the built-ins get their fixed numbers from being registered first and in array
 * order. The map is made on demand by GetOrCreate and GetName, and Destroy frees it with its
 * texts.
 */
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ShaderSystem/ShaderText.h"

#include <iterator>
#include <map>
#include <new>

namespace
{
// The position is the keyword's index, so entries must not be reordered: SHADOWS_DEPTH sits at 6,
// one of the bits that ShaderDef::Program tests for.
constexpr const char* kBuiltinShaderKeywords[] = {
    "SPOT",
    "DIRECTIONAL",
    "DIRECTIONAL_COOKIE",
    "POINT",
    "POINT_COOKIE",
    "SHADOWS_OFF",
    "SHADOWS_DEPTH",
    "SHADOWS_SCREEN",
    "SHADOWS_CUBE",
    "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES",
    "SHADOWS_NATIVE",
    "SHADOWS_SINGLE_CASCADE",
    "LIGHTMAP_OFF",
    "LIGHTMAP_ON",
    "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_COMBINED",
    "DIRLIGHTMAP_SEPARATE",
    "DYNAMICLIGHTMAP_OFF",
    "DYNAMICLIGHTMAP_ON",
    "FOG_LINEAR",
    "FOG_EXP",
    "FOG_EXP2",
    "_EMISSION",
    "VERTEXLIGHT_ON",
    "SOFTPARTICLES_ON",
    "HDR_LIGHT_PREPASS_ON",
    "ENABLE_LOD_FADE",
    "RADIR_HDR_ON",
    "LOD_FADE_PERCENTAGE",
    "LOD_FADE_CROSSFADE",
    "ETC1_EXTERNAL_ALPHA",
};
static_assert(std::size(kBuiltinShaderKeywords) == ShaderKeywordRegistry::kBuiltinKeywordCount);

// Byte-wise ordered texts; owns every text.
struct KeywordMap
{
    using Map = std::map<std::string_view, int32_t, std::less<>,
        LabelledAllocator<std::pair<const std::string_view, int32_t>, kMemShader>>;
    Map indices;

    // The keys are views, so the map itself frees only its nodes; the text copies have to be
    // released here.
    ~KeywordMap()
    {
        for (auto& entry : indices)
            FreeLabeled(const_cast<char*>(entry.first.data()), kMemShader);
    }
};

KeywordMap* s_Keywords = nullptr;

void LogKeywordLimit(std::string_view keyword)
{
    CoreString message = FormatString("Maximum number (%i) of shader keywords exceeded, keyword %.*s will be ignored.\n"
                                      "You will have to delete some shaders or make them use less keywords.\n"
                                      "Keywords used in project now:",
        ShaderKeywordRegistry::kMaxShaderKeywords, int(keyword.size()), keyword.data());
    for (const auto& entry : s_Keywords->indices)
    {
        message += " ";
        message += entry.first;
    }
    LogMessageOnce(message.c_str(), kLogModeError, 0);
}
} // namespace

void ShaderKeywordRegistry::RegisterBuiltins()
{
    // Drops an earlier registry with the keywords added to it, so indices above 31 and texts from
    // GetName may not hold afterwards.
    Destroy();
    void* memory = AllocateForNew(sizeof(KeywordMap), kMemShader, alignof(KeywordMap), __FILE__, __LINE__);
    // The pointer must be set before the loop: GetOrCreate calls back into RegisterBuiltins while
    // it is null.
    s_Keywords = new (memory) KeywordMap();
    for (const char* keyword : kBuiltinShaderKeywords)
        GetOrCreate(keyword);
}

void ShaderKeywordRegistry::Destroy()
{
    if (s_Keywords == nullptr)
        return;
    s_Keywords->~KeywordMap();
    FreeLabeled(s_Keywords, kMemShader);
    s_Keywords = nullptr;
}

bool ShaderKeywordRegistry::Exists()
{
    return s_Keywords != nullptr;
}

int32_t ShaderKeywordRegistry::GetOrCreate(std::string_view keyword)
{
    // Normally made by the shader start-up step; a caller that comes first still gets the
    // built-ins at their indices.
    if (s_Keywords == nullptr)
        RegisterBuiltins();
    auto found = s_Keywords->indices.find(keyword);
    if (found != s_Keywords->indices.end())
        return found->second;
    // Entries are not erased singly, so the size is the next free index: the first keyword after
    // the 32 built-ins gets 32, and the last accepted one 127.
    const int32_t count = int32_t(s_Keywords->indices.size());
    if (count >= kMaxShaderKeywords)
    {
        LogKeywordLimit(keyword);
        return kInvalidKeyword;
    }
    const char* copy = CopyShaderText(keyword.data(), keyword.size());
    // The key has to view the copy, since the caller's text may be gone later.
    s_Keywords->indices.emplace(std::string_view(copy, keyword.size()), count);
    return count;
}

const char* ShaderKeywordRegistry::GetName(int32_t index)
{
    if (s_Keywords == nullptr)
        RegisterBuiltins();
    // The map is ordered by text, so finding an index takes a walk through the entries.
    for (const auto& entry : s_Keywords->indices)
    {
        if (entry.second == index)
            return entry.first.data();
    }
    return "";
}

int ShaderKeywordRegistry::GetCount()
{
    return s_Keywords != nullptr ? int(s_Keywords->indices.size()) : 0;
}
