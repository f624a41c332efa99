/*
 * Exercises GPU program creation and the small parsing helpers around it. The creation tests
 * replace the GLSL and Metal factories with counting ones, install a recording device and GL
 * capabilities, and then compare what CreateGpuProgram returns, how often a factory ran and what
 * was logged. The remaining tests need no device: they cover ownership in CreateGpuProgramOutput,
 * the splitting of shader text by ExtractIfdefBlocks and the array test for uniform names.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The smallest concrete program: applying it does nothing, so creation can be tested without a
// graphics context.
class CountedProgram : public GpuProgram
{
public:
    void ApplyGpuProgram(const ProgramParameterSet&, const uint8_t*) override { }
};

// These counters are globals because the factories are plain function pointers and have no object
// to count in. They have to be zeroed before each measurement.
int s_GlslBuilds = 0;
int s_MetalBuilds = 0;

GpuProgram* BuildCountedGlsl(int, const char*, size_t, CreateGpuProgramOutput&)
{
    ++s_GlslBuilds;
    return new CountedProgram();
}

GpuProgram* BuildCountedMetal(int, const char*, size_t, CreateGpuProgramOutput&)
{
    ++s_MetalBuilds;
    return new CountedProgram();
}

const char* const kUnrecognisedTypeWarning = "GpuProgram creation error: shader program type is unrecognised. You "
                                             "might have a precompiled shader asset from an old Radir version.";

// Installs the counting factories for each test and removes them afterwards. The device slot, the
// factories and the capabilities are all global, so anything left set here would carry over into
// the next test.
class GpuProgramCreation : public ConsoleCapture
{
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        SetGlslGpuProgramFactory(&BuildCountedGlsl);
        SetMetalGpuProgramFactory(&BuildCountedMetal);
        s_GlslBuilds = 0;
        s_MetalBuilds = 0;
    }
    void TearDown() override
    {
        // Tests that install a device themselves rely on this to empty the slot.
        SetGfxDevice(nullptr);
        SetGlslGpuProgramFactory(nullptr);
        SetMetalGpuProgramFactory(nullptr);
        GetGraphicsCaps() = GraphicsCaps {};
        ConsoleCapture::TearDown();
    }

    // Builds (and frees) one program of the type on a device of that renderer and level.
    bool Builds(int renderer, int apiLevel, int type, bool es3Compat = false, bool es31Compat = false)
    {
        RecordingGfxDevice device(renderer);
        // The level is a GL one, so a Metal device is not initialised with it. It still goes into
        // the GL capabilities below, which lets a case show that a Metal device refuses GLSL even
        // with a usable GL level.
        if (renderer != kGfxRendererMetal)
            device.Init(apiLevel);
        EXPECT_EQ(device.GetRenderer(), renderer);
        SetGfxDevice(&device);
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.gl.apiLevel = apiLevel;
        caps.gl.hasES3Compatibility = es3Compat;
        caps.gl.hasES31Compatibility = es31Compat;
        CreateGpuProgramOutput output;
        output.Init();
        // The counting factories ignore the source text, so a single character is enough.
        GpuProgram* program = CreateGpuProgram(type, "x", 1, output);
        const bool built = program != nullptr;
        // The query has to agree with creation: a type counts as unsupported exactly when it lies
        // in the known range 1 to 24 and no program came back. For 0 or 25 creation also fails,
        // but the query answers false.
        EXPECT_EQ(IsGpuProgramTypeUnsupported(type), !built && type >= 1 && type <= 24)
            << "renderer " << renderer << " level " << apiLevel << " type " << type;
        delete program;
        output.Destroy();
        // The device is a local object, so the global slot must be emptied before it goes out of
        // scope.
        SetGfxDevice(nullptr);
        return built;
    }
};
} // namespace

TEST_F(GpuProgramCreation, TypesBuildOnlyWhereTheDeviceRunsThem)
{
    struct Case
    {
        int renderer;
        int level;
        int type;
        bool es3;
        bool es31;
        bool built;
    };
    // The rows come largely in pairs around a threshold: ES 3.1 is refused at level 2 and built at
    // 3, its extended form needs 4, core 4.1 is refused at 8 and built at 9, and core 4.3 is
    // refused at 10 and built at 11. A desktop core device builds the ES 3.0 and ES 3.1 types when
    // the matching compatibility flag is set. Type 15 lies inside the known range but is still
    // refused.
    const Case cases[] = {
        {kGfxRendererOpenGLES3x, 2, kGpuProgramGlslEs20, false, false, true},
        {kGfxRendererOpenGLES20, 1, kGpuProgramGlslEs30, false, false, false},
        {kGfxRendererOpenGLES3x, 2, kGpuProgramGlslEs30, false, false, true},
        {kGfxRendererOpenGLES3x, 2, kGpuProgramGlslEs31, false, false, false},
        {kGfxRendererOpenGLES3x, 3, kGpuProgramGlslEs31, false, false, true},
        {kGfxRendererOpenGLES3x, 3, kGpuProgramGlslEs31Extended, false, false, false},
        {kGfxRendererOpenGLES3x, 4, kGpuProgramGlslEs31Extended, false, false, true},
        {kGfxRendererOpenGLCore, 13, kGpuProgramGlslEs31, false, false, false},
        {kGfxRendererOpenGLCore, 13, kGpuProgramGlslEs31, false, true, true},
        {kGfxRendererOpenGLCore, 13, kGpuProgramGlslEs30, true, false, true},
        {kGfxRendererOpenGLCore, 13, kGpuProgramGlslEs20, false, false, false},
        {kGfxRendererOpenGLCore, 6, kGpuProgramGlslCore32, false, false, true},
        {kGfxRendererOpenGLCore, 8, kGpuProgramGlslCore41, false, false, false},
        {kGfxRendererOpenGLCore, 9, kGpuProgramGlslCore41, false, false, true},
        {kGfxRendererOpenGLCore, 10, kGpuProgramGlslCore43, false, false, false},
        {kGfxRendererOpenGLCore, 11, kGpuProgramGlslCore43, false, false, true},
        {kGfxRendererOpenGLES3x, 2, kGpuProgramGlslCore32, false, false, false},
        {kGfxRendererMetal, 2, kGpuProgramGlslEs20, false, false, false},
        {kGfxRendererOpenGLES3x, 2, kGpuProgramMetalVertex, false, false, false},
        {kGfxRendererMetal, 0, kGpuProgramMetalFragment, false, false, true},
        {kGfxRendererOpenGLES3x, 2, kGpuProgramUnsupported, false, false, false},
        {kGfxRendererOpenGLES3x, 2, 15, false, false, false},
    };
    for (const Case& c : cases)
    {
        s_GlslBuilds = 0;
        s_MetalBuilds = 0;
        EXPECT_EQ(Builds(c.renderer, c.level, c.type, c.es3, c.es31), c.built)
            << "renderer " << c.renderer << " level " << c.level << " type " << c.type;
        // The sum of both counters also proves that a refused request never reached a factory.
        EXPECT_EQ(s_GlslBuilds + s_MetalBuilds, c.built ? 1 : 0) << "one program object per successful request";
    }
    // The log is not cleared inside the loop, so this covers all rows at once.
    EXPECT_EQ(AllText(), "") << "known types are refused without a message";
}

TEST_F(GpuProgramCreation, UnrecognisedTypesAreReportedOnEveryDevice)
{
    const int devices[][2] = {{kGfxRendererOpenGLES20, 1}, {kGfxRendererOpenGLES3x, 2}, {kGfxRendererMetal, 0}};
    // The three types lie just below, just above and well outside the known range. The outcome
    // must not depend on the device, so each is tried on two GL renderers and on Metal.
    for (const auto& device : devices)
        for (int type : {0, 25, -3})
        {
            // Cleared for each pair, so that a warning from an earlier one cannot satisfy the
            // search below.
            s_Lines.clear();
            EXPECT_FALSE(Builds(device[0], device[1], type));
            EXPECT_FALSE(IsGpuProgramTypeUnsupported(type)) << "reported later, by creation";
            EXPECT_NE(AllText().find(kUnrecognisedTypeWarning), std::string::npos) << type;
        }
}

TEST_F(GpuProgramCreation, TheDeviceSlotBuildsThroughTheFreeFunction)
{
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    device.Init(2);
    SetGfxDevice(&device);
    GetGraphicsCaps().gl.apiLevel = 2;
    CreateGpuProgramOutput output;
    output.Init();
    // The device's own method has to end in the same factory as the free function, which the build
    // counter shows.
    GpuProgram* program = device.CreateGpuProgram(kGpuProgramGlslEs30, "x", 1, output);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(s_GlslBuilds, 1);
    EXPECT_TRUE(program->IsSupported());
    // Support is a flag that can change after creation; a program that was built may still be
    // marked unusable later.
    program->notSupported = true;
    EXPECT_FALSE(program->IsSupported());
    device.DestroyGpuProgram(program);
}

TEST(CreateGpuProgramOutput, OwnsWhatItCreatedUntilTakenOver)
{
    CreateGpuProgramOutput output;
    sorted_vector<int32_t> names;
    // The names vector lives on the stack and belongs to the caller, so Init has to leave the
    // pointer alone.
    output.usedNames = &names;
    output.Init();
    EXPECT_EQ(output.usedNames, &names) << "left for the caller";
    VertexChannelBinding& binding = output.CreateChannelBinding();
    EXPECT_EQ(binding.targetMask, 0u);
    EXPECT_EQ(binding.channelPerSlot[5], -1) << "created cleared";
    output.CreateParameters();
    // Taking over means copying the pointer out and clearing the member. Destroy then finds
    // nothing to free there, and the parameters must be deleted by the new owner. The channel
    // binding is not taken, so Destroy releases it and clears the pointer.
    ProgramParameterSet* taken = output.parameters;
    output.parameters = nullptr;
    output.Destroy();
    EXPECT_EQ(output.channelBinding, nullptr);
    delete taken;
}

TEST(ExtractIfdefBlocks, CollectsMatchingBlocksAndLeavesTheRest)
{
    struct Case
    {
        const char* text;
        const char* result;
        const char* rest;
    };
    // A block's text begins right after the name, so each result starts with the line end of its
    // "#ifdef" line. Several matching blocks are joined in order: the fifth case yields "\nv\n"
    // followed by "\nw\n", while a, b, c and the open block remain in the rest.
    const Case cases[] = {
        // The name must end at white space: VERTEXCOLOR is another block.
        {"#ifdef VERTEXCOLOR\nc\n#endif\n#ifdef VERTEX\nv\n#endif\n", "\nv\n", "#ifdef VERTEXCOLOR\nc\n#endif\n"},
        // Nested conditionals stay inside; the line end after the closing "#endif" goes with it.
        {"#ifdef VERTEX\n#if A\na\n#endif\nb\n#endif\n", "\n#if A\na\n#endif\nb\n", ""},
        {"shared\n#ifdef FRAGMENT\nf\n#endif\n", "", "shared\n#ifdef FRAGMENT\nf\n#endif\n"},
        // An unterminated block contributes nothing and stays in the rest.
        {"#ifdef VERTEX\nv\n", "", "#ifdef VERTEX\nv\n"},
        {"a\n#ifdef VERTEX\nv\n#endif\nb\n#ifdef VERTEX\nw\n#endif\nc\n#ifdef VERTEX\nopen", "\nv\n\nw\n",
            "a\nb\nc\n#ifdef VERTEX\nopen"},
        {"#ifdef VERTEX", "", "#ifdef VERTEX"},
    };
    for (const Case& c : cases)
    {
        // Starts with other text to show that the rest is replaced and not appended to.
        CoreString rest("stale");
        const CoreString result = ExtractIfdefBlocks("VERTEX", CoreString(c.text), &rest);
        EXPECT_EQ(std::string(result.c_str()), c.result) << c.text;
        EXPECT_EQ(std::string(rest.c_str()), c.rest) << c.text;
        EXPECT_EQ(std::string(ExtractIfdefBlocks("VERTEX", CoreString(c.text), nullptr).c_str()), c.result);
    }
}

TEST(IsUniformArray, ANameEndingInIndexZeroOrASizeAboveOne)
{
    struct Case
    {
        const char* name;
        int size;
        bool array;
        bool endsWithZero;
    };
    // The suffix counts only when a name stands before it, so "[0]" alone is no array. The name
    // "ab" is shorter than the suffix and is an array through its size of 4 alone; the suffix flag
    // stays false there.
    const Case cases[] = {
        {"_Colors[0]", 1, true, true},
        {"[0]", 1, false, false},
        {"ab", 4, true, false},
        {"_Color", 1, false, false},
        {"a[0]", 3, true, true},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected value, so the check fails if the function does
        // not write the flag. The pointer is optional, as the null call below shows.
        bool endsWith = !c.endsWithZero;
        EXPECT_EQ(IsUniformArray(c.name, std::strlen(c.name), c.size, &endsWith), c.array) << c.name;
        EXPECT_EQ(endsWith, c.endsWithZero) << c.name;
        EXPECT_EQ(IsUniformArray(c.name, std::strlen(c.name), c.size, nullptr), c.array) << c.name;
    }
}
