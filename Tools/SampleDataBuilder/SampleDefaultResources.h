#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <cstdint>
#include <vector>

class SampleDataSession;
class Shader;

// The engine's built-in resource file, "Library/radir default resources" (stored in the data
// folder as "radir default resources"): the error shader, the clear shader, the default sprite
// shader and its material, the default UI shader, the default font "Arial.ttf", at the path ids the engine's built-in
// resource registry names. The shaders carry GLSL ES 3 text sub-programs (the engine's writer keeps no program blob).
inline constexpr const char* kSampleDefaultResourcesPath = "Library/radir default resources";
inline constexpr const char* kSampleDefaultResourcesFile = "radir default resources";
inline constexpr int64_t kSampleErrorShaderPathID = 17;
inline constexpr int64_t kSampleClearShaderPathID = 68;
inline constexpr int64_t kSampleSpriteShaderPathID = 10753;
inline constexpr int64_t kSampleSpriteMaterialPathID = 10754;
inline constexpr int64_t kSampleUIShaderPathID = 10770;
// The utility shaders: the blit copy, flare, halo and GUI texture shaders at the ids the built-in
// resource registry names; the cube processing shaders (found by name only) after the UI shader.
inline constexpr int64_t kSampleBlitCopyShaderPathID = 66;
inline constexpr int64_t kSampleFlareShaderPathID = 102;
inline constexpr int64_t kSampleHaloShaderPathID = 105;
inline constexpr int64_t kSampleGUITextureShaderPathID = 9002;
inline constexpr int64_t kSampleCubeBlendShaderPathID = 10771;
inline constexpr int64_t kSampleCubeBlurShaderPathID = 10772;
inline constexpr int64_t kSampleCubeCopyShaderPathID = 10773;
// The immediate-mode GUI's shaders: textures, text and blits cut by the GUI clip texture.
inline constexpr int64_t kSampleGUIClipShaderPathID = 9000;
inline constexpr int64_t kSampleGUIClipTextShaderPathID = 9001;
inline constexpr int64_t kSampleGUIBlitShaderPathID = 9003;
inline constexpr int kSampleUtilityShaderCount = 10;
// The default spot-light cookie: white with a round falloff in alpha.
inline constexpr int64_t kSampleSoftCookiePathID = 10001;
inline constexpr int kSampleSoftCookieSize = 32;
// The default font "Arial.ttf" (a dynamic font of DejaVu Sans) with its material, shader and
// atlas texture.
inline constexpr int64_t kSampleFontMaterialPathID = 10100;
inline constexpr int64_t kSampleFontShaderPathID = 10101;
inline constexpr int64_t kSampleDefaultFontPathID = 10102;
inline constexpr int64_t kSampleFontTexturePathID = 10103;
inline constexpr const char* kSampleDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kSampleSpriteShaderName = "Sprites/Default";
// What canvas elements without a material of their own draw with.
inline constexpr const char* kSampleUIShaderName = "UI/Default";

// The shaders written, for the shader name registry of the global managers.
struct SampleDefaultShaders
{
    Shader* error = nullptr;
    Shader* clear = nullptr;
    Shader* sprite = nullptr;
    Shader* ui = nullptr;
    // In the order of the path ids above: blit copy, flare, halo, GUI texture, cube blend, blur, copy.
    Shader* utility[kSampleUtilityShaderCount] = {};
};

// Writes the file; false (with the reason logged) when it could not be written. With the scripting
// runtime running it holds the GUI skin too (SampleGUISkin.h).
bool WriteSampleDefaultResources(SampleDataSession& session, SampleDefaultShaders& shaders);
// The same in two steps, for a writer that starts the scripting runtime in between: the objects
// without the skin, then the file of `entries`.
bool CreateSampleDefaultResources(
    SampleDataSession& session, SampleDefaultShaders& shaders, std::vector<WriteObjectEntry>& entries);
bool WriteSampleDefaultResourcesFile(const std::vector<WriteObjectEntry>& entries);
// The ShaderDef texts, for tests that build the same shaders.
const char* GetSampleErrorShaderText();
const char* GetSampleClearShaderText();
const char* GetSampleSpriteShaderText();
const char* GetSampleUIShaderText();
// The utility shader of that index (order of SampleDefaultShaders::utility), or null.
const char* GetSampleUtilityShaderText(int index);
