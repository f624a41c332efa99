/*
 * Checks how driver answers become the capability record. Two helpers, the version parser and the
 * video memory estimate, are tested as plain functions; the rest runs the detection against a real
 * context. Tests of vendor flags and limits put made-up strings and integers into two global maps,
 * install query functions that look there first, and run the detection again. The maps and the
 * command line are global, so the fixture resets them after each test.
 */
#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/Device/GLES/GLCapsDetectGLES.h"
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

#include <map>
#include <string>

TEST(GLCapsDetect, VersionStringRules)
{
    // The prefix is matched exactly, including case: "OpenGL es" and "OpenGL ESx" give version 0.
    // Text after the number becomes the driver info, or "n/a" if there is none. A string that does
    // not begin with OpenGL gets that word put in front, so "4.6 Core Profile" turns into "OpenGL
    // 4.6 Core Profile" and an empty one into "OpenGL " with its trailing space.
    struct Case
    {
        const char* version;
        int glesVersion;
        const char* driverInfo;
        const char* fixedVersion;
    } cases[] = {
        {"OpenGL ES 3.0 Vendor Driver 1.2", 3, "Vendor Driver 1.2", "OpenGL ES 3.0 Vendor Driver 1.2"},
        {"OpenGL ES 3.2", 3, "n/a", "OpenGL ES 3.2"},
        {"OpenGL  ES   2.0   build 7", 2, "build 7", "OpenGL  ES   2.0   build 7"}, // runs of spaces
        {"OpenGL ESx 3.0 driver", 0, "n/a", "OpenGL ESx 3.0 driver"},
        {"OpenGL es 3.0 driver", 0, "n/a", "OpenGL es 3.0 driver"},
        {"4.6 Core Profile", 0, "n/a", "OpenGL 4.6 Core Profile"},
        {"OpenGL ES", 0, "n/a", "OpenGL ES"},
        {"", 0, "n/a", "OpenGL "},
    };
    for (const Case& c : cases)
    {
        GraphicsCaps caps;
        ParseGLVersionStringGLES(c.version, caps);
        EXPECT_EQ(caps.gl.glesVersion, c.glesVersion) << c.version;
        EXPECT_STREQ(caps.driverVersionText.c_str(), c.driverInfo) << c.version;
        EXPECT_STREQ(caps.fullVersionText.c_str(), c.fixedVersion) << c.version;
    }
}

TEST(GLCapsDetect, VideoMemoryIsAQuarterOfThePowerOfTwoAboveThePhysicalMemory)
{
    // 1000 rounds up to 1024, and a quarter of that is 256. An exact power of two is not raised
    // further, so 1024 gives 256 as well, while 1025 goes to 2048 and gives 512. 3000 goes to 4096
    // and gives 1024.
    const std::pair<int, float> cases[] = {{1000, 256.0f}, {1024, 256.0f}, {1025, 512.0f}, {3000, 1024.0f}};
    for (const auto& [physical, video] : cases)
        EXPECT_EQ(VideoMemoryMBForPhysicalGLES(physical), video) << physical;
}

namespace
{
// Driver answers the detection tests replace; everything else reaches the real context.
std::map<GLenum, std::string> s_CapsStrings;
// Integer limits by GL name, looked up by CapsFakeGetIntegerv. A name that is absent gets the
// driver's own value.
std::map<GLenum, GLint> s_CapsIntegers;

// The pointer handed out leads into s_CapsStrings, so the map must not change while a caller still
// reads the text.
const GLubyte* GL_APIENTRY CapsFakeGetString(GLenum name)
{
    const auto found = s_CapsStrings.find(name);
    if (found != s_CapsStrings.end())
        return reinterpret_cast<const GLubyte*>(found->second.c_str());
    return GLCallRecorder::Real().glGetString(name);
}

void GL_APIENTRY CapsFakeGetIntegerv(GLenum name, GLint* value)
{
    const auto found = s_CapsIntegers.find(name);
    if (found != s_CapsIntegers.end())
        *value = found->second;
    else
        GLCallRecorder::Real().glGetIntegerv(name, value);
}

// Re-runs detection at the level with the fake answers installed.
void RedetectWithFakes(GLInterfaceGLES& gl, int level)
{
    // Constructed before the two query functions are replaced, which go to GLCallRecorder::Real()
    // for names without a fake answer.
    GLCallRecorder recorder(gl);
    gl.gl.glGetString = &CapsFakeGetString;
    gl.gl.glGetIntegerv = &CapsFakeGetIntegerv;
    // Captures the report that detection prints, which would otherwise fill the test output on
    // every repeated run.
    ConsoleCapture quiet;
    DetectGraphicsCapsGLES(gl, level, 1024);
}

// Does not choose a level by itself: each test calls SetUpInterface with the one it needs, and
// must then check for a skip, as that returns only from the call. TearDown empties the fakes and
// the arguments, which would otherwise leak into later tests.
class GLCapsFakeDriverTest : public GLInterfaceTest
{
protected:
    void TearDown() override
    {
        s_CapsStrings.clear();
        s_CapsIntegers.clear();
        SetupCommandLineArguments(0, nullptr);
        GLInterfaceTest::TearDown();
    }
};
} // namespace

TEST_F(GLInterfaceLevel2Test, MesaContextFillsTheRecord)
{
    // Has to exist before the detection runs, since the report is printed during it.
    ConsoleCapture console;
    int level = 2;
    DetectGraphicsCapsGLES(*gl, level);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The expected text is built from the record itself, so the test does not depend on the exact
    // driver name or version.
    const std::string version = caps.apiVersionText.c_str();
    const std::string& text = console.Text();
    EXPECT_NE(text.find("Renderer: " + std::string(caps.rendererName.c_str()) + "\n"), std::string::npos);
    EXPECT_NE(text.find("Vendor:   " + std::string(caps.vendorName.c_str()) + "\n"), std::string::npos);
    EXPECT_NE(text.find("Version:  " + version + "\n"), std::string::npos);
    EXPECT_NE(text.find("GLES:     3\n"), std::string::npos);
    EXPECT_NE(text.find("GL_EXT_"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    ASSERT_EQ(version.rfind("OpenGL ES 3.", 0), 0u) << version;
    EXPECT_EQ(caps.gl.glesVersion, 3);
    EXPECT_EQ(caps.gl.glMajorVersion, 3);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(caps.gl.apiLevel, 2);
    EXPECT_EQ(caps.shaderLevel, 40);
    EXPECT_EQ(caps.shaderFeatureBits, 134);
    ASSERT_EQ(caps.gl.shaderApiTagCount, 1);
    EXPECT_STREQ(caps.gl.shaderApiTags[0], "gles3 ");
    // The driver's number is capped at 11, and ES 3 guarantees more than the 8 asked for here.
    EXPECT_GE(caps.gl.maxVertexAttributes, 8);
    EXPECT_LE(caps.gl.maxVertexAttributes, 11);
    EXPECT_TRUE(caps.gl.isPowerVR);
    EXPECT_TRUE(caps.gl.clearAtLoad);
    EXPECT_TRUE(caps.gl.isOpenGLES);
    EXPECT_TRUE(caps.gl.hasMapBufferRange);
    // sRGB textures and write control: sRGB writing can be switched, so linear rendering is offered.
    ASSERT_TRUE(caps.gl.hasSRGBTextures && caps.gl.hasSRGBWriteControl);
    EXPECT_TRUE(caps.hasSRGBBlitControl);
    EXPECT_TRUE(caps.gfxFlagsBit9);
    EXPECT_TRUE(caps.supportsRenderTextureMSAA);
    EXPECT_GE(caps.gl.maxSamples, 2);
    EXPECT_GE(caps.maxTextureImageUnits, 8);
    EXPECT_LE(caps.maxTextureImageUnits, 32);
    EXPECT_EQ(caps.maxTextureUnitsForDelete, caps.maxTextureImageUnits);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[4]); // RGB565 renders on every ES 3 driver
    EXPECT_TRUE(caps.supportsRenderTextureFormat[17]); // integer RGBA is core in ES 3
    EXPECT_FALSE(caps.supportsRenderTextureFormat[10]);
}

// The general names of the record that readers outside the device use carry the values the
// detection's rules give (slots were once matched by position, which set the wrong ones).
TEST_F(GLInterfaceLevel2Test, GeneralCapabilityNamesCarryTheDetectedValues)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // 134 is 2 + 4 + 128, one bit for each of the three channels.
    EXPECT_EQ(caps.fallbackVertexChannels, 134u); // normal, colour and tangent
    EXPECT_TRUE(caps.supportsNonES2Features);
    EXPECT_FALSE(caps.desktopClassFeatures);
    EXPECT_EQ(caps.supportsMSAAResolve, caps.hasMultisampledRenderToTexture);
    EXPECT_EQ(caps.uploadFormatFlag, caps.hasS3TC);
    EXPECT_FALSE(caps.supportsViewportClear);
    EXPECT_FALSE(caps.usesHalfTexelOffset);
    for (bool flag : {caps.backEndInternalFlag, caps.gfxFlagsBit10, caps.renderLoopFlag, caps.prePassFlag,
             caps.supportsMipmappedRenderTextures, caps.supportsRenderTextures, caps.supportsRenderToCubemap})
        EXPECT_TRUE(flag);
    // Compared slot by slot, so that a single shifted entry is reported with its format number.
    for (int id = 0; id < GraphicsCaps::kRenderTextureFormatSlots; ++id)
        EXPECT_EQ(caps.furtherFormatFlags[id], caps.supportsRandomWriteFormat[id]) << id;
}

TEST_F(GLInterfaceLevel1Test, Level1KeepsTheES2VersionAndTag)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Level 1 reports version 2.0, shader level 30 and the tag "gles ", where level 2 reports
    // major version 3, level 40 and "gles3 ". The trailing space is part of the tag.
    EXPECT_EQ(caps.gl.glMajorVersion, 2);
    EXPECT_EQ(caps.gl.glMinorVersion, 0);
    EXPECT_EQ(caps.shaderLevel, 30);
    ASSERT_EQ(caps.gl.shaderApiTagCount, 1);
    EXPECT_STREQ(caps.gl.shaderApiTags[0], "gles ");
    EXPECT_TRUE(caps.isOpenGLES2);
    EXPECT_FALSE(caps.supportsNonES2Features);
    EXPECT_FALSE(caps.supportsRenderTextureFormat[17]); // integer formats need ES 3
}

TEST_F(GLCapsFakeDriverTest, VendorFlagsComeFromTheRendererAndVendorStrings)
{
    SetUpInterface(2);
    if (IsSkipped())
        return;
    // Every row expects at most one vendor flag, so a search that matches too much shows up as a
    // second one. The second row expects none.
    struct Case
    {
        const char* renderer;
        const char* vendor;
        bool adreno, amd, mali, vivante, nvidia;
    } cases[] = {
        {"Adreno (TM) 640", "Qualcomm", true, false, false, false, false},
        {"Generic GPU", "ATI Technologies", false, false, false, false, false}, // vendor text is not searched for AMD
        {"AMD Radeon Pro", "Other", false, true, false, false, false},
        {"Mali-G78", "ARM", false, false, true, false, false},
        {"GC7000", "Vivante Corporation", false, false, false, true, false},
        {"GeForce", "NVIDIA Corporation", false, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        // Assigning replaces the whole map, so nothing is left from the row before. Both strings
        // are faked, because the real vendor or renderer could otherwise set a flag too.
        s_CapsStrings = {{GL_RENDERER, c.renderer}, {GL_VENDOR, c.vendor}};
        RedetectWithFakes(*gl, 2);
        const GraphicsCaps& caps = GetGraphicsCaps();
        EXPECT_EQ(caps.gl.isAdreno, c.adreno) << c.renderer;
        // This and the checks below cover settings that follow from a vendor flag: Adreno discards
        // at load and gives up uniform buffers, AMD loses format 45, Mali may bind buffers to any
        // target.
        EXPECT_EQ(caps.gl.discardAtLoad, c.adreno) << c.renderer;
        EXPECT_EQ(caps.gl.hasUsableUniformBuffers, !c.adreno) << c.renderer;
        EXPECT_EQ(caps.gl.isAMD, c.amd) << c.renderer;
        EXPECT_EQ(caps.supportsTextureFormat[45], !c.amd) << c.renderer; // ETC2 is off on AMD
        EXPECT_EQ(caps.gl.isMali, c.mali) << c.renderer;
        EXPECT_EQ(caps.gl.buffersBindToAnyTarget, c.mali) << c.renderer;
        EXPECT_EQ(caps.gl.isVivante, c.vivante) << c.renderer;
        EXPECT_EQ(caps.gl.s3tcNoTextureStorage, c.vivante) << c.renderer;
        // Vivante alone uses the separate draw target; the other rows keep GL_FRAMEBUFFER.
        EXPECT_EQ(caps.gl.framebufferTarget, c.vivante ? GLenum(GL_DRAW_FRAMEBUFFER) : GLenum(GL_FRAMEBUFFER));
        EXPECT_EQ(caps.gl.isNvidia, c.nvidia) << c.renderer;
        EXPECT_TRUE(caps.gl.isPowerVR) << c.renderer;
        EXPECT_TRUE(caps.gl.clearAtLoad) << c.renderer;
    }
}

TEST_F(GLCapsFakeDriverTest, DriverLimitsAreClamped)
{
    SetUpInterface(2);
    if (IsSkipped())
        return;
    // Each value is above what the engine accepts, so the record must hold the cap: 16 becomes 11,
    // 96 becomes 32, 12 becomes 8 and 90 becomes 64.
    s_CapsIntegers = {{GL_MAX_VERTEX_ATTRIBS, 16}, {GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 96},
        {GL_MAX_COLOR_ATTACHMENTS, 12}, {GL_MAX_UNIFORM_BUFFER_BINDINGS, 90}};
    RedetectWithFakes(*gl, 2);
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(caps.gl.maxVertexAttributes, 11);
    EXPECT_EQ(caps.maxTextureImageUnits, 32);
    EXPECT_EQ(caps.maxTextureUnitsForDelete, 32);
    EXPECT_EQ(caps.maxRenderTargets, 8);
    EXPECT_EQ(caps.gl.maxUniformBufferBindings, 64);
}

TEST_F(GLCapsFakeDriverTest, NoSamplesTurnsMultisamplingOff)
{
    SetUpInterface(2);
    if (IsSkipped())
        return;
    s_CapsIntegers = {{GL_MAX_SAMPLES, 0}};
    RedetectWithFakes(*gl, 2);
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_FALSE(caps.supportsRenderTextureMSAA);
    EXPECT_FALSE(caps.hasMultisampledRenderToTexture);
    // A driver answer of 0 is stored as 1, so the record never claims less than one sample per
    // pixel.
    EXPECT_EQ(caps.gl.maxSamples, 1);
}

TEST_F(GLCapsFakeDriverTest, ForceClampedAtLevel1IgnoresMultisampleExtensions)
{
    SetUpInterface(1);
    if (IsSkipped())
        return;
    // Replaces the whole extension list, leaving one multisample and one anisotropy extension for
    // the argument to suppress.
    s_CapsStrings = {{GL_EXTENSIONS, "GL_APPLE_framebuffer_multisample GL_EXT_texture_filter_anisotropic"}};
    const char* arguments[] = {"player", "-force-clamped"};
    // Must come before the detection, which reads the arguments while it runs. The first entry
    // takes the place of the program name.
    SetupCommandLineArguments(2, arguments);
    RedetectWithFakes(*gl, 1);
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_TRUE(caps.gl.forceClamped);
    EXPECT_FALSE(caps.supportsRenderTextureMSAA);
    EXPECT_EQ(caps.gl.maxSamples, 1);
    EXPECT_EQ(caps.maxAnisotropy, 1);
    EXPECT_TRUE(caps.gl.hasSeparateReadDrawFramebuffers); // an always-test: clamping does not switch it off

    // The extension string stays in place and only the argument goes, so the features coming back
    // show that clamping alone had held them off.
    SetupCommandLineArguments(0, nullptr);
    RedetectWithFakes(*gl, 1);
    EXPECT_TRUE(GetGraphicsCaps().supportsRenderTextureMSAA);
    EXPECT_GT(GetGraphicsCaps().maxAnisotropy, 1);
}
