/*
 * Pins the capability record that exists before a graphics device does, and the decisions drawn
 * from it: the API version messages, pre-pass lighting and blend state support. Apart from the
 * defaults test, which reads the shared record, the tests fill in local GraphicsCaps objects, so
 * the shared defaults stay untouched here. Most cases are tables whose rows sit on either side of
 * a limit or change a single input.
 */
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <string>

TEST(GraphicsCaps, DefaultsBeforeAnyDevice)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(caps.shaderLevel, 20);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxRenderTargets, 1);
    EXPECT_EQ(caps.fallbackVertexChannels, 4u);
    EXPECT_FLOAT_EQ(caps.videoMemoryMB, 16.0f);
    // Texture format slots 0 to 21 start as supported and the later ones do not; for render
    // textures only slots 7 and 9 do.
    for (int format = 0; format < GraphicsCaps::kTextureFormatSlots; ++format)
        EXPECT_EQ(caps.supportsTextureFormat[format], format <= 21) << format;
    for (int format = 0; format < GraphicsCaps::kRenderTextureFormatSlots; ++format)
        EXPECT_EQ(caps.supportsRenderTextureFormat[format], format == 7 || format == 9) << format;
    for (int32_t mask : caps.msaaSampleMasks)
        EXPECT_EQ(mask, -1);
    EXPECT_TRUE(caps.isDesktopGLCore);
    EXPECT_TRUE(caps.vertexStreamFlag);
    EXPECT_TRUE(caps.gfxFlagsBit11);
    EXPECT_FALSE(caps.supportsRenderTextures);
}

namespace
{
// Capabilities of "TestGPU" at an API level and context version.
GraphicsCaps CapsAtVersion(int level, int major, int minor)
{
    GraphicsCaps caps;
    // The name is quoted in the failure messages, so the expected texts contain it. Fields not set
    // here keep their defaults.
    caps.rendererName = "TestGPU";
    caps.gl.apiLevel = level;
    caps.gl.glMajorVersion = major;
    caps.gl.glMinorVersion = minor;
    return caps;
}
} // namespace

TEST(GraphicsCaps, ApiVersionCheck)
{
    struct Case
    {
        int renderer;
        int level;
        int major;
        int minor;
        const char* message;
    };
    // Rows pair a version just under a minimum with one that meets it: at level 9, 3.1 is refused
    // and 3.2 passes. Level 2 has two failures: 0.0 gives the general ES 3 message, while 2.9
    // gives the one that names both versions. Renderers 16 and 4 get no message even at 0.0, and
    // neither does level 7 under renderer 8.
    const Case cases[] = {
        {11, 2, 0, 0, "Your GPU (TestGPU) or driver doesn't support OpenGL ES 3"},
        {11, 2, 2, 9, "OpenGL ES 3.0 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 2.9"},
        {11, 2, 3, 0, ""},
        {11, 3, 3, 0, "OpenGL ES 3.1 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 3.0"},
        {11, 4, 3, 1, ""},
        {8, 1, 1, 9, "OpenGL ES 2.0 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 1.9"},
        {8, 1, 2, 0, ""},
        {8, 7, 0, 0, ""},
        {17, 9, 3, 1, "OpenGL 3.2 is required. Your GPU (TestGPU) or OpenGL drivers only supports OpenGL 3.1"},
        {17, 9, 3, 2, ""},
        {16, 2, 0, 0, ""},
        {4, 1, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(std::string(CapsAtVersion(c.level, c.major, c.minor).CheckGraphicsAPIVersion(c.renderer).c_str()),
            c.message)
            << c.renderer << " level " << c.level << " " << c.major << "." << c.minor;
    }
}

// The start-up check knows the device only by the API level the OpenGL back end records.
TEST(GraphicsCaps, GPUSupportByRecordedApiLevel)
{
    struct Case
    {
        int level;
        int major;
        int minor;
        const char* message;
    };
    // No renderer is passed here, so the level alone selects the requirement: 1 needs ES 2.0, 2
    // needs ES 3.0, 4 needs ES 3.1 and 9 needs OpenGL 3.2. Level 0 passes at version 0.0, which
    // keeps other devices from being refused.
    const Case cases[] = {
        {0, 0, 0, ""}, // not an OpenGL device
        {1, 1, 9, "OpenGL ES 2.0 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 1.9"},
        {2, 0, 0, "Your GPU (TestGPU) or driver doesn't support OpenGL ES 3"},
        {2, 3, 2, ""},
        {4, 3, 0, "OpenGL ES 3.1 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 3.0"},
        {9, 3, 1, "OpenGL 3.2 is required. Your GPU (TestGPU) or OpenGL drivers only supports OpenGL 3.1"},
        {13, 4, 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CheckGPUSupport(CapsAtVersion(c.level, c.major, c.minor)).c_str()), c.message)
            << "level " << c.level;
}

TEST(GraphicsCaps, PrePassLightingNeedsEveryConditionAndEnoughOrUnknownMemory)
{
    GraphicsCaps caps;
    caps.shaderLevel = 30;
    caps.supportsRenderTextures = true;
    // Slot 1 is off by default, so it has to be switched on for the condition to hold.
    caps.supportsRenderTextureFormat[1] = true;
    caps.supportsDepthCubeTextures = true;
    caps.prePassFlag = true;
    // Set to true beforehand to show that the update overwrites the field instead of leaving it
    // alone.
    caps.supportsDeferredShading = true;
    // The limit is 450 MB inclusive; 0 stands for an unknown size and counts as enough.
    const std::pair<int, bool> memory[] = {{449, false}, {450, true}, {0, true}, {4096, true}};
    for (const auto& [megabytes, expected] : memory)
    {
        caps.UpdateDerivedRenderPathCaps(megabytes);
        EXPECT_EQ(caps.supportsPrePassLighting, expected) << megabytes;
        EXPECT_FALSE(caps.supportsDeferredShading);
    }
    caps.shaderLevel = 20;
    caps.UpdateDerivedRenderPathCaps(0);
    EXPECT_FALSE(caps.supportsPrePassLighting);
    // The level is put back before the format is removed, so that each refusal has one cause.
    // Memory is passed as 0 in both, which cannot be the reason.
    caps.shaderLevel = 30;
    caps.supportsRenderTextureFormat[1] = false;
    caps.UpdateDerivedRenderPathCaps(0);
    EXPECT_FALSE(caps.supportsPrePassLighting);
}

TEST(GraphicsCaps, BlendStateSupport)
{
    struct Case
    {
        int src, dst, srcAlpha, dstAlpha, colorOp, alphaOp;
        bool onMinimal;
        bool onFull;
    };
    // Minimal: nothing but plain blending. Full: everything except logic operations.
    const Case cases[] = {
        {1, 0, 1, 0, 0, 0, true, true}, {3, 0, 3, 0, 0, 0, false, true}, // source colour factor
        {1, 4, 1, 4, 0, 0, false, true}, // destination colour factor
        {1, 0, 5, 0, 0, 0, false, true}, // separate alpha
        {1, 0, 1, 0, 2, 2, false, true}, // reverse subtract
        {1, 0, 1, 0, 4, 4, false, true}, // max
        {1, 0, 1, 0, 7, 7, false, false}, // logic operation
        {1, 0, 1, 0, 21, 21, false, true}, // advanced, equal operations
        {1, 0, 1, 0, 21, 22, false, false}, // advanced, unequal
        {1, 0, 1, 0, 0, 25, false, false}, // advanced alpha alone
    };
    GraphicsCaps minimal;
    GraphicsCaps full;
    full.blendUsesColorFactors = full.blendSeparateAlpha = full.blendSubtract = full.blendMinMax = true;
    // No flag for logic operations is set, so operation 7 stays refused on the full record too.
    full.blendAdvancedOps = true;
    for (const Case& c : cases)
    {
        EXPECT_EQ(
            minimal.IsBlendStateSupported(c.src, c.dst, c.srcAlpha, c.dstAlpha, c.colorOp, c.alphaOp), c.onMinimal)
            << c.src << " " << c.dst << " ops " << c.colorOp << "/" << c.alphaOp;
        EXPECT_EQ(full.IsBlendStateSupported(c.src, c.dst, c.srcAlpha, c.dstAlpha, c.colorOp, c.alphaOp), c.onFull)
            << c.src << " " << c.dst << " ops " << c.colorOp << "/" << c.alphaOp;
    }
}
