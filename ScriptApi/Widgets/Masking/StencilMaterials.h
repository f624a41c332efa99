#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
struct Material;
}

namespace RadirEngine::UI
{
// One shared stencil instance of a base material and the users that hold it.
struct StencilEntry : managed::Object
{
    Material* baseMat;
    Material* customMat;
    int32_t count;
    int32_t stencilId;
    int32_t operation;
    int32_t compareFunction;
    int32_t readMask;
    int32_t writeMask;
    bool useAlphaClip;
    int32_t colorMask;

    void Construct() { compareFunction = kCompareAlways; }
    static constexpr int32_t kCompareAlways = 8;
};
RADIR_MANAGED_TYPE(StencilEntry);

// The class-wide cache of stencil variants of UI materials: one instance per key (base material,
// reference, operation, comparison, read, write and colour masks), counted, destroyed at the
// last release. Main thread only; a linear scan, as few mask set-ups are on screen at once.
struct StencilMaterials : managed::Object
{
    static inline managed::List<StencilEntry*>* s_List = nullptr;

    // The UI shaders' stencil properties and the alpha-clip switch, by name.
    static inline managed::String* s_StencilRefName = nullptr;
    static inline managed::String* s_StencilOpName = nullptr;
    static inline managed::String* s_StencilCompareName = nullptr;
    static inline managed::String* s_StencilReadMaskName = nullptr;
    static inline managed::String* s_StencilWriteMaskName = nullptr;
    static inline managed::String* s_ColourMaskName = nullptr;
    static inline managed::String* s_AlphaClipName = nullptr;
    static inline managed::String* s_AlphaClipKeyword = nullptr;

    // What the cache instances are: hidden everywhere, never saved, not editable.
    static constexpr int32_t kInstanceHideFlags = 61;
    static constexpr int32_t kAllColourChannels = 15;

    // Also run by every entry point: native callers may come before the class is initialised.
    static void StaticConstruct();

    // The base material itself when no stencil is needed, when base is none or when its shader
    // lacks a stencil property (then a warning, and nothing is counted).
    static Material* Request(Material* baseMat, int32_t stencilId, int32_t operation, int32_t compareFunction,
        int32_t colorWriteMask, int32_t readMask, int32_t writeMask);
    static Material* Request(
        Material* baseMat, int32_t stencilId, int32_t operation, int32_t compareFunction, int32_t colorWriteMask);
    // The retired form: always none. Its use message:
    static constexpr const char* kRetiredRequestMessage = "Use Material.Add instead.";
    static Material* RequestRetired(Material* baseMat, int32_t stencilId);
    static void Release(Material* customMat);
    static void ReleaseAll();

private:
    static bool HasStencilProperties(Material* baseMat);
    static StencilEntry* NewEntry(Material* baseMat, int32_t stencilId, int32_t operation, int32_t compareFunction,
        int32_t colorWriteMask, int32_t readMask, int32_t writeMask);
};
RADIR_MANAGED_TYPE(StencilMaterials);
} // namespace RadirEngine::UI
