#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>

// Shader tag ids: one registry for tag names and tag values ("LightMode", "Queue",
// "Transparent" ...), compared without regard to ASCII letter case; an entry keeps the spelling
// of its first registration and its id is the entry count at insertion. -1 means no tag.
// Created by the shader start-up step with the predefined tags below; main thread, no lock.
namespace ShaderDef
{
enum PredefinedShaderTag : int32_t
{
    kShaderTagNone = -1,
    kShaderTagLightMode = 0, // "LIGHTMODE"
    kShaderTagShadowCaster = 1, // "SHADOWCASTER"
    kShaderTagShadowCollector = 2, // "SHADOWCOLLECTOR"
    kShaderTagVertex = 3, // "Vertex"
    kShaderTagVertexLM = 4, // "VertexLM"
    kShaderTagVertexLMRGBM = 5, // "VertexLMRGBM"
    kShaderTagTrue = 6, // "true"
    kShaderTagQueue = 7, // "QUEUE"
    kShaderTagRequireOptions = 8, // "REQUIREOPTIONS"
    kShaderTagForceNoShadowCasting = 9, // "FORCENOSHADOWCASTING"
    kShaderTagIgnoreProjector = 10, // "IGNOREPROJECTOR"
    kShaderTagShadowSupport = 11, // "SHADOWSUPPORT"
};

// Light modes, the values of the "LightMode" pass tag.
enum ShaderLightMode : int32_t
{
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrePassBase,
    kLightModePrePassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeDeferred,
    kLightModeMeta,
    kLightModeCount
};

// Render-path groups a light mode serves.
enum ShaderRenderPathGroup : int32_t
{
    kRenderPathGroupVertex = 0,
    kRenderPathGroupVertexLightmapped = 1,
    kRenderPathGroupForward = 2,
    kRenderPathGroupPrePass = 3,
    kRenderPathGroupDeferred = 4,
    kRenderPathGroupNone = 5,
};

// The id of a text, registering it when new; null gives -1. Needs the registry.
int32_t GetShaderTagID(const char* text);
// The stored text of an id, or "<unknown tag>".
CoreString GetShaderTagName(int32_t id);

// A queue tag value: a queue name ("Background" 1000, "Geometry" 2000, "AlphaTest" 2450,
// "Transparent" 3000, "Overlay" 4000, any letter case) alone or followed by a number as strtol
// reads it ("Geometry+1", "Geometry +5"). False, `queue` unchanged, for anything else.
bool ParseRenderQueue(const char* text, int32_t& queue);
// ParseRenderQueue that logs "Undefined Queue: '<text>'" when the text is no queue value.
bool ParseRenderQueueTag(const char* text, int32_t& queue);

// The light-mode index of a "LightMode" value (any letter case), -1 when it names none.
int32_t FindLightMode(const char* text);
// FindLightMode that logs "Invalid lightMode: <text>" and answers "ALWAYS" for an unknown value.
int32_t ParseLightModeTag(const char* text);
const char* GetLightModeName(int32_t lightMode);
ShaderRenderPathGroup GetLightModeRenderPathGroup(int32_t lightMode);

// The shader start-up step: the tag registry with its predefined entries; and its shut-down.
void CreateShaderTagRegistry();
void DestroyShaderTagRegistry();
bool IsShaderTagRegistryCreated();
} // namespace ShaderDef
