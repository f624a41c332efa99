/*
 * Interns shader tag texts as small integer ids and turns queue and light-mode tag values into
 * numbers. The start-up step creates the one registry and seeds it with the predefined tags; from
 * then on a lookup either finds a text or appends it under the next id. The queue and light-mode
 * functions read only the constant tables, so they work without the registry. Their Parse...Tag
 * forms wrap the silent lookups and add an error log entry.
 */
#include "Runtime/ShaderSystem/ShaderTags.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderText.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <new>
#include <string_view>

namespace
{
struct TagTextLess
{
    // Two spellings that differ only in case are one key to the map, so "Queue" finds the entry
    // stored as "QUEUE".
    bool operator()(const char* a, const char* b) const { return StrICmp(a, b) < 0; }
};

// Case-insensitive map of every tag text to its id; owns the texts.
struct ShaderTagRegistry
{
    using TagMap = std::map<const char*, int32_t, TagTextLess,
        LabelledAllocator<std::pair<const char* const, int32_t>, kMemShader>>;
    // Keys are bare pointers, so the map itself never frees the texts behind them.
    TagMap ids;

    ~ShaderTagRegistry()
    {
        // The keys dangle after this loop until the map member is destroyed. That is harmless
        // because destroying the nodes compares no keys.
        for (auto& entry : ids)
            FreeLabeled(const_cast<char*>(entry.first), kMemShader);
    }
};

ShaderTagRegistry* s_TagRegistry = nullptr;

// Position decides the id, so the order must match PredefinedShaderTag: "QUEUE" is added when
// seven entries exist and gets 7. A duplicate, even in another letter case, would add nothing and
// shift every later id down by one.
constexpr const char* kPredefinedShaderTags[] = {
    "LIGHTMODE",
    "SHADOWCASTER",
    "SHADOWCOLLECTOR",
    "Vertex",
    "VertexLM",
    "VertexLMRGBM",
    "true",
    "QUEUE",
    "REQUIREOPTIONS",
    "FORCENOSHADOWCASTING",
    "IGNOREPROJECTOR",
    "SHADOWSUPPORT",
};

struct LightModeEntry
{
    const char* name;
    ShaderDef::ShaderRenderPathGroup group;
};

// Indexed directly by ShaderLightMode, so rows must follow the enum order. The assertion below
// checks the row count, not the order.
constexpr LightModeEntry kLightModes[] = {
    {"ALWAYS", ShaderDef::kRenderPathGroupNone},
    {"VERTEX", ShaderDef::kRenderPathGroupVertex},
    {"VERTEXLM", ShaderDef::kRenderPathGroupVertexLightmapped},
    {"VERTEXLMRGBM", ShaderDef::kRenderPathGroupVertexLightmapped},
    {"FORWARDBASE", ShaderDef::kRenderPathGroupForward},
    {"FORWARDADD", ShaderDef::kRenderPathGroupForward},
    {"PREPASSBASE", ShaderDef::kRenderPathGroupPrePass},
    {"PREPASSFINAL", ShaderDef::kRenderPathGroupPrePass},
    {"SHADOWCASTER", ShaderDef::kRenderPathGroupNone},
    {"SHADOWCOLLECTOR", ShaderDef::kRenderPathGroupNone},
    {"DEFERRED", ShaderDef::kRenderPathGroupDeferred},
    {"META", ShaderDef::kRenderPathGroupNone},
};
static_assert(std::size(kLightModes) == ShaderDef::kLightModeCount);

struct RenderQueueName
{
    std::string_view name;
    int32_t value;
};

// Tried in this order.
constexpr RenderQueueName kRenderQueueNames[] = {
    {"BACKGROUND", 1000},
    {"GEOMETRY", 2000},
    {"ALPHATEST", 2450},
    {"TRANSPARENT", 3000},
    {"OVERLAY", 4000},
};

// The shader start-up step: keywords first, so that class initialisers find the built-ins.
void StartShaderDef(void*)
{
    ShaderKeywordRegistry::RegisterBuiltins();
    ShaderDef::CreateShaderTagRegistry();
}

void StopShaderDef(void*)
{
    // Reverse order of the start step.
    ShaderDef::DestroyShaderTagRegistry();
    ShaderKeywordRegistry::Destroy();
}

StartupShutdownRegistration s_ShaderDefLifetime(&StartShaderDef, &StopShaderDef);
} // namespace

namespace ShaderDef
{
void CreateShaderTagRegistry()
{
    // A repeated call keeps the existing registry and the ids already given out.
    if (s_TagRegistry != nullptr)
        return;
    void* memory
        = AllocateForNew(sizeof(ShaderTagRegistry), kMemShader, alignof(ShaderTagRegistry), __FILE__, __LINE__);
    // The pointer must be set before the loop, because GetShaderTagID registers nothing while it
    // is null.
    s_TagRegistry = new (memory) ShaderTagRegistry();
    for (const char* text : kPredefinedShaderTags)
        GetShaderTagID(text);
}

void DestroyShaderTagRegistry()
{
    if (s_TagRegistry == nullptr)
        return;
    // The object was built by placement new, so its destructor runs by hand before the block is
    // released.
    s_TagRegistry->~ShaderTagRegistry();
    FreeLabeled(s_TagRegistry, kMemShader);
    s_TagRegistry = nullptr;
}

bool IsShaderTagRegistryCreated()
{
    return s_TagRegistry != nullptr;
}

int32_t GetShaderTagID(const char* text)
{
    if (text == nullptr || s_TagRegistry == nullptr)
        return kShaderTagNone;
    auto found = s_TagRegistry->ids.find(text);
    if (found != s_TagRegistry->ids.end())
        return found->second;
    // Entries are never removed singly, so the count is always an unused id; the first text after
    // the twelve predefined ones gets 12.
    const int32_t id = int32_t(s_TagRegistry->ids.size());
    s_TagRegistry->ids.emplace(CopyShaderText(text, std::strlen(text)), id);
    return id;
}

CoreString GetShaderTagName(int32_t id)
{
    if (s_TagRegistry != nullptr)
    {
        // The map is ordered by text, so finding an id takes a linear scan.
        for (const auto& entry : s_TagRegistry->ids)
        {
            if (entry.second == id)
                return CoreString(entry.first);
        }
    }
    return CoreString("<unknown tag>");
}

bool ParseRenderQueue(const char* text, int32_t& queue)
{
    if (text == nullptr)
        return false;
    const std::string_view value(text);
    for (const RenderQueueName& candidate : kRenderQueueNames)
    {
        // Only the prefix has to match here; what follows the name is examined below.
        if (value.size() < candidate.name.size()
            || !EqualsIgnoreCase(value.substr(0, candidate.name.size()), candidate.name))
            continue;
        if (value.size() == candidate.name.size())
        {
            queue = candidate.value;
            return true;
        }
        const char* rest = text + candidate.name.size();
        char* end = nullptr;
        const long offset = std::strtol(rest, &end, 10);
        // Equal pointers mean strtol found no number, as in "GeometryX", and the next name is
        // tried. "Transparent-10" leaves "-10" and gives 2990.
        if (end != rest)
        {
            // 32-bit wrap on purpose, as the stored queue is 32-bit.
            queue = int32_t(uint32_t(candidate.value) + uint32_t(offset));
            return true;
        }
    }
    return false;
}

bool ParseRenderQueueTag(const char* text, int32_t& queue)
{
    if (ParseRenderQueue(text, queue))
        return true;
    const CoreString message = ConcatStrings(ConcatStrings("Undefined Queue: '", text != nullptr ? text : ""), "'");
    WriteLogEntry(message.c_str(), 0, __FILE_NAME__, __LINE__, kLogModeError, 0);
    return false;
}

int32_t FindLightMode(const char* text)
{
    if (text == nullptr)
        return -1;
    for (int32_t mode = 0; mode < kLightModeCount; ++mode)
    {
        // The row index is the result: "ForwardAdd" gives 5, kLightModeForwardAdd.
        if (EqualsIgnoreCase(text, kLightModes[mode].name))
            return mode;
    }
    return -1;
}

int32_t ParseLightModeTag(const char* text)
{
    const int32_t mode = FindLightMode(text);
    if (mode >= 0)
        return mode;
    const CoreString message = ConcatStrings("Invalid lightMode: ", text != nullptr ? text : "");
    WriteLogEntry(message.c_str(), 0, __FILE_NAME__, __LINE__, kLogModeError, 0);
    // The fallback is a valid table index, unlike the -1 from FindLightMode.
    return kLightModeAlways;
}

const char* GetLightModeName(int32_t lightMode)
{
    // The range check lets callers pass a -1 from FindLightMode, which gives an empty name rather
    // than null.
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModes[lightMode].name : "";
}

ShaderRenderPathGroup GetLightModeRenderPathGroup(int32_t lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModes[lightMode].group : kRenderPathGroupNone;
}
} // namespace ShaderDef
