/*
 * Runs compute work through a GfxDeviceGLES on a real level 3 context, checking what lands in
 * buffers and images and the order of barriers and dispatches. The fixture swaps the device in,
 * then replaces two entry points with functions that write to a shared log and call on. Tests
 * build programs from GLSL strings, make buffers, dispatch and read back. Reading back can log a
 * barrier too, so a test must check or clear the log at the right moment. Programs and buffers
 * from the fixture's helpers are destroyed before the device is swapped out.
 */
#include "Runtime/Device/ComputeTypes.h"
#include "Runtime/Device/GLES/Compute/ComputeProgramGLES.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Every glMemoryBarrier (its bits) and glDispatchCompute ("dispatch") in call order.
std::vector<std::string>& ComputeCallLog()
{
    static std::vector<std::string> log;
    return log;
}
// The replacements are plain functions without an object, so the pointers they call on to are kept
// here. SetUp fills them before it installs the replacements.
PFNGLMEMORYBARRIERPROC s_RealMemoryBarrier = nullptr;
PFNGLDISPATCHCOMPUTEPROC s_RealDispatchCompute = nullptr;

void GL_APIENTRY RecordMemoryBarrier(GLbitfield bits)
{
    char text[32];
    // Hexadecimal without leading zeros, so the shader storage bit reads "barrier 0x2000"; the
    // tests compare these strings exactly.
    std::snprintf(text, sizeof(text), "barrier 0x%X", bits);
    ComputeCallLog().push_back(text);
    s_RealMemoryBarrier(bits);
}

void GL_APIENTRY RecordDispatchCompute(GLuint x, GLuint y, GLuint z)
{
    ComputeCallLog().push_back("dispatch");
    s_RealDispatchCompute(x, y, z);
}

int CountInConsole(const ConsoleCapture& console, const std::string& part)
{
    int count = 0;
    // Goes on from one character past the last match, so overlapping matches are counted as well.
    for (size_t at = console.Text().find(part); at != std::string::npos; at = console.Text().find(part, at + 1))
        ++count;
    return count;
}

// Leaves out the terminating zero, since program creation is given the length.
std::vector<uint8_t> SourceBytes(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

// Four invocations a group, so n groups fill the first 4n elements with 3i + 1.
const char* const kWriteIndices
    = "#version 310 es\n"
      "layout(local_size_x = 4) in;\n"
      "layout(std430, binding = 0) buffer Data { uint values[]; };\n"
      "void main() { values[gl_GlobalInvocationID.x] = gl_GlobalInvocationID.x * 3u + 1u; }\n";
const char* const kDoubleInput = "#version 310 es\n"
                                 "layout(local_size_x = 4) in;\n"
                                 "layout(std430, binding = 0) readonly buffer Src { uint src[]; };\n"
                                 "layout(std430, binding = 1) buffer Dst { uint dst[]; };\n"
                                 "void main() { uint i = gl_GlobalInvocationID.x; dst[i] = src[i] * 2u; }\n";
// Each invocation takes the next counter value as its index and writes a 7 there. With one
// invocation a group, a dispatch of n groups appends n sevens.
const char* const kAppendItem = "#version 310 es\n"
                                "layout(local_size_x = 1) in;\n"
                                "layout(std430, binding = 0) buffer Items { uint items[]; };\n"
                                "layout(binding = 0, offset = 0) uniform atomic_uint Items_counter;\n"
                                "void main() { uint i = atomicCounterIncrement(Items_counter); items[i] = 7u; }\n";
const char* const kCopyUniforms = "#version 310 es\n"
                                  "layout(local_size_x = 1) in;\n"
                                  "uniform vec4 values[3];\n"
                                  "layout(std430, binding = 0) buffer Out { vec4 copied[]; };\n"
                                  "void main() { for (int i = 0; i < 3; ++i) copied[i] = values[i]; }\n";
// The four words of a non-indexed indirect draw: six vertices, one instance, first vertex 0 and a
// reserved zero.
const char* const kWriteDrawArguments = "#version 310 es\n"
                                        "layout(local_size_x = 1) in;\n"
                                        "layout(std430, binding = 0) buffer Args { uint args[]; };\n"
                                        "void main() { args[0] = 6u; args[1] = 1u; args[2] = 0u; args[3] = 0u; }\n";
// Image unit 2 here must match the unit in the binding the tests pass. The tests using this
// program look at barriers, not at the stored texel.
const char* const kStoreIntoImageUnit2 = "#version 310 es\n"
                                         "layout(local_size_x = 1) in;\n"
                                         "layout(rgba8, binding = 2) writeonly uniform highp image2D target;\n"
                                         "void main() { imageStore(target, ivec2(0, 0), vec4(1.0)); }\n";
// A draw program that records each vertex in a storage buffer, at the index its counter hands
// out when it has one.
const char* const kSeenVertices = "#version 310 es\n"
                                  "#ifdef VERTEX\n"
                                  "layout(std430, binding = 0) buffer Seen { uint seen[]; };\n"
                                  "void main() { seen[gl_VertexID] = 1u; gl_Position = vec4(0.0, 0.0, 0.0, 1.0);"
                                  " gl_PointSize = 1.0; }\n"
                                  "#endif\n"
                                  "#ifdef FRAGMENT\n"
                                  "out lowp vec4 color;\n"
                                  "void main() { color = vec4(1.0); }\n"
                                  "#endif\n";
// Adds 100 to the vertex number, so that items from a draw can be told from the sevens kAppendItem
// leaves in the same buffer.
const char* const kAppendVertices = "#version 310 es\n"
                                    "#ifdef VERTEX\n"
                                    "layout(std430, binding = 0) buffer Items { uint items[]; };\n"
                                    "layout(binding = 0, offset = 0) uniform atomic_uint Items_counter;\n"
                                    "void main() { uint i = atomicCounterIncrement(Items_counter);"
                                    " items[i] = uint(gl_VertexID) + 100u; gl_Position = vec4(0.0, 0.0, 0.0, 1.0);"
                                    " gl_PointSize = 1.0; }\n"
                                    "#endif\n"
                                    "#ifdef FRAGMENT\n"
                                    "out lowp vec4 color;\n"
                                    "void main() { color = vec4(1.0); }\n"
                                    "#endif\n";

// The GL device at level 3 (Mesa's ES 3.2 context), where compute is available.
class GfxDeviceGLESComputeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!swap.Install(kHostRenderingApiMetal))
            GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
        device = swap.Get();
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->GetApiLevel(), 3);
        ASSERT_TRUE(GetGraphicsCaps().supportsComputeShaders) << "Mesa's ES 3.2 context runs compute programs";
        GLEntryPointsGLES& e = device->GetGLInterface().gl;
        s_RealMemoryBarrier = e.glMemoryBarrier;
        // Both real pointers are saved before either is replaced; the replacements call through
        // them from the first use.
        s_RealDispatchCompute = e.glDispatchCompute;
        e.glMemoryBarrier = &RecordMemoryBarrier;
        e.glDispatchCompute = &RecordDispatchCompute;
        // The log is static and outlives a test, so entries from the one before have to go.
        ComputeCallLog().clear();
    }
    void TearDown() override
    {
        // The device is null when set-up skipped, and then nothing was replaced or created.
        if (device != nullptr)
        {
            GLEntryPointsGLES& e = device->GetGLInterface().gl;
            e.glMemoryBarrier = s_RealMemoryBarrier;
            e.glDispatchCompute = s_RealDispatchCompute;
            // The list can hold nulls, because Program() stores failed creations too.
            for (ComputeProgram*& program : programs)
                device->DestroyComputeProgram(program);
            for (ComputeBufferID id : buffers)
                device->DestroyComputeBuffer(id);
            delete drawProgram;
        }
        // Last, because everything above is destroyed through the device.
        swap.Remove();
    }

    // Returns null when the source does not build. The result is remembered for TearDown either
    // way.
    ComputeProgram* Program(const char* source)
    {
        const std::vector<uint8_t> bytes = SourceBytes(source);
        ComputeProgram* program = device->CreateComputeProgram(bytes.data(), bytes.size());
        programs.push_back(program);
        return program;
    }

    // Elements are four bytes, so the count is in 32-bit words. Flags choose special kinds such as
    // append or indirect-argument buffers.
    ComputeBufferID Buffer(size_t count, uint32_t flags = 0)
    {
        const ComputeBufferID id = device->CreateComputeBufferID();
        device->CreateComputeBuffer(id, count, 4, flags);
        buffers.push_back(id);
        return id;
    }

    std::vector<uint32_t> Read(ComputeBufferID id, size_t count)
    {
        // Filled with a marker so that a read-back that copies nothing does not pass for a buffer
        // of zeros.
        std::vector<uint32_t> values(count, 0xDEADu);
        device->GetComputeBufferData(id, values.data(), count * 4);
        return values;
    }

    // Binds the given resources and then runs the program over a row of groups. Both lists are
    // packed from index 0 in the order given, and must not be longer than the fixed arrays in the
    // binding record. Targets are what the device treats as written, which decides the barriers of
    // later work.
    void Dispatch(ComputeProgram* program, const std::vector<ComputeBufferBinding>& inputs,
        const std::vector<ComputeBufferBinding>& targets, int groups)
    {
        ComputeResourceBindings bindings;
        for (const ComputeBufferBinding& input : inputs)
            bindings.inputBuffers[bindings.inputBufferCount++] = input;
        for (const ComputeBufferBinding& target : targets)
            bindings.randomWriteTargets[bindings.randomWriteCount++] = target;
        device->UpdateComputeResources(bindings);
        device->DispatchComputeProgram(program, groups, 1, 1);
    }

    // Makes the draw program current, as pass set-up does.
    void UseDrawProgram(const char* text)
    {
        // The output record is a member because tests look at its parameters after this returns.
        output.Init();
        // Meant for one call in a test: TearDown deletes only the program this pointer holds at
        // the end.
        drawProgram = device->CreateGpuProgram(kGpuProgramGlslEs31, text, std::strlen(text), output);
        ASSERT_NE(drawProgram, nullptr);
        ASSERT_TRUE(drawProgram->IsSupported());
        ShaderPropertySheet sheet(kMemShader);
        stream.clear();
        // Fills the stream, which may move its storage, so the data pointer is taken only
        // afterwards.
        output.parameters->PrepareValues(&sheet, nullptr, stream, 0, nullptr, nullptr);
        // The program, its parameters and its values must sit at the same index of the three
        // arrays. One GLSL program holds both the vertex and the fragment stage, so a single entry
        // is enough.
        GpuProgram* stages[6] = {nullptr, drawProgram};
        const ProgramParameterSet* sets[6] = {nullptr, output.parameters};
        const uint8_t* values[6] = {nullptr, stream.data()};
        device->SetShadersThreadable(stages, sets, values);
    }

    GLESTestDeviceSwap swap;
    GfxDeviceGLES* device = nullptr;
    // What Program() and Buffer() made, in order of creation, for TearDown to destroy.
    std::vector<ComputeProgram*> programs;
    std::vector<ComputeBufferID> buffers;
    GpuProgram* drawProgram = nullptr;
    CreateGpuProgramOutput output;
    dynamic_array<uint8_t> stream = dynamic_array<uint8_t>(kMemTempAlloc);
};

TEST_F(GfxDeviceGLESComputeTest, WrittenBufferGetsAStorageBarrierBeforeTheNextDispatchReadsIt)
{
    ComputeProgram* write = Program(kWriteIndices);
    ComputeProgram* twice = Program(kDoubleInput);
    ASSERT_NE(write, nullptr);
    ASSERT_NE(twice, nullptr);
    const ComputeBufferID data = Buffer(8);
    const ComputeBufferID doubled = Buffer(8);
    // Two groups of four write 3i + 1 for i from 0 to 7: 1, 4, 7 and so on up to 22.
    Dispatch(write, {}, {{data, 0}}, 2);
    // Reads what the dispatch before it wrote. Without a barrier in between, the shader might see
    // old contents; with it, the doubled values run 2, 8, 14 up to 44.
    Dispatch(twice, {{data, 0}}, {{doubled, 1}}, 2);
    // Checked before the read-back, which adds a barrier of its own to the log.
    ASSERT_EQ(ComputeCallLog().size(), 3u);
    EXPECT_EQ(ComputeCallLog()[0], "dispatch") << "nothing written before the first dispatch";
    EXPECT_EQ(ComputeCallLog()[1], "barrier 0x2000") << "shader storage, before the reading dispatch";
    EXPECT_EQ(ComputeCallLog()[2], "dispatch");
    EXPECT_EQ(Read(doubled, 8), (std::vector<uint32_t> {2, 8, 14, 20, 26, 32, 38, 44}));
    EXPECT_EQ(ComputeCallLog().back(), "barrier 0x200") << "a buffer-update barrier before the read-back";
}

TEST_F(GfxDeviceGLESComputeTest, RandomWriteSlotsOutsideEightWarnAndChangeNothing)
{
    const ComputeBufferID buffer = Buffer(4);
    ConsoleCapture console;
    // Valid slots are 0 to 7, so 8 and -1 are the nearest values outside at either end. One goes
    // through the texture call and the other through the buffer call, and each has to warn.
    device->SetRandomWriteTargetTexture(8, 5);
    device->SetRandomWriteTargetBuffer(-1, buffer);
    EXPECT_EQ(CountInConsole(console, "Random write target index out of bounds"), 2);
    EXPECT_FALSE(device->HasRandomWriteTargets());
    // The last valid slot shows that the limit is not one too low.
    device->SetRandomWriteTargetBuffer(7, buffer);
    EXPECT_TRUE(device->HasRandomWriteTargets());
    device->ClearRandomWriteTargets();
    EXPECT_FALSE(device->HasRandomWriteTargets());
}

TEST_F(GfxDeviceGLESComputeTest, UniformArrayTakesAtMostItsElementsAndRefusesTooFew)
{
    ComputeProgram* program = Program(kCopyUniforms);
    ASSERT_NE(program, nullptr);
    ComputeUniformParam parameter;
    // The parameter is filled in by hand instead of by resolving the program's resources, so the
    // location is asked of GL directly.
    parameter.location
        = device->GetGLInterface().gl.glGetUniformLocation(static_cast<ComputeProgramGLES*>(program)->name, "values");
    // Three vec4 elements of four columns make 12 floats, and the "elements" in the messages below
    // count floats.
    parameter.arraySize = 3;
    parameter.columnCount = 4;
    ASSERT_GE(parameter.location, 0);
    float values[16];
    // Values 1 to 16: the uniform takes 1 to 12, and 13 to 16 are the excess.
    for (int i = 0; i < 16; ++i)
        values[i] = float(i + 1);
    const ComputeBufferID out = Buffer(12);
    struct Case
    {
        int given;
        const char* message;
        float firstExpected;
    };
    const Case cases[] = {
        {16,
            "ComputeShader: Trying to set uniform with 16 elements whereas only 12 were expected. The excess data is "
            "being discarded.",
            1.0f},
        {8, "ComputeShader: Trying to set uniform with 8 elements whereas 12 were expected. Could not set uniform.",
            1.0f}, // unchanged from the case before
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so the count covers that case's messages only.
        ConsoleCapture console;
        // Shifts the values for the refused case, so a wrong upload would be seen: the first float
        // would come back as 101 instead of 1.
        if (c.given == 8)
            for (float& value : values)
                value += 100.0f;
        device->SetComputeUniformParam(program, parameter, c.given, values);
        EXPECT_EQ(CountInConsole(console, c.message), 1) << c.given;
        Dispatch(program, {}, {{out, 0}}, 1);
        std::vector<float> copied(12);
        // The 12 floats take 48 bytes.
        device->GetComputeBufferData(out, copied.data(), 48);
        EXPECT_EQ(copied[0], c.firstExpected) << c.given;
        EXPECT_EQ(copied[11], 12.0f) << "three elements set; " << c.given;
    }
}

TEST_F(GfxDeviceGLESComputeTest, AppendBuffersSharingACounterSlotKeepTheirOwnCounts)
{
    ComputeProgram* append = Program(kAppendItem);
    ASSERT_NE(append, nullptr);
    const ComputeBufferID first = Buffer(16, kComputeBufferAppend);
    const ComputeBufferID second = Buffer(16, kComputeBufferAppend);
    const ComputeBufferID neverBound = Buffer(16, kComputeBufferAppend);
    const ComputeBufferID counts = Buffer(3);
    // A value no counter reaches here, so an untouched word can be told from a copied count.
    const uint32_t filled[3] = {99, 99, 99};
    device->SetComputeBufferData(counts, filled, sizeof(filled));
    // All three dispatches use counter slot 0. The first leaves a count of 5, which must stay with
    // its buffer while the second buffer uses the slot, so that the third dispatch continues at 5
    // and ends at 7.
    Dispatch(append, {}, {{first, 0, 0, 0}}, 5);
    Dispatch(append, {}, {{second, 0, 0, 0}}, 3);
    Dispatch(append, {}, {{first, 0, 0, 0}}, 2);
    // The last argument is a byte offset, so 0, 4 and 8 address the three words.
    device->CopyComputeBufferCount(first, counts, 0);
    device->CopyComputeBufferCount(second, counts, 4);
    device->CopyComputeBufferCount(neverBound, counts, 8);
    EXPECT_EQ(Read(counts, 3), (std::vector<uint32_t> {7, 3, 99})) << "a never-bound counter copies nothing";
    // The first dispatch fills indices 0 to 4 and the third 5 and 6, leaving index 7 at zero. Had
    // the count started over, only five sevens would be here.
    EXPECT_EQ(Read(first, 8), (std::vector<uint32_t> {7, 7, 7, 7, 7, 7, 7, 0}));
}

TEST_F(GfxDeviceGLESComputeTest, AppendBufferOfADrawStartsAtZero)
{
    ComputeProgram* append = Program(kAppendItem);
    ASSERT_NE(append, nullptr);
    const ComputeBufferID items = Buffer(16, kComputeBufferAppend);
    const ComputeBufferID other = Buffer(16, kComputeBufferAppend);
    const ComputeBufferID counts = Buffer(1);
    // Leaves a count of 5 and sevens at indices 0 to 4, which the draw must not continue from.
    Dispatch(append, {}, {{items, 0, 0, 0}}, 5);
    Dispatch(append, {}, {{other, 0, 0, 0}}, 2); // takes the counter slot in between
    UseDrawProgram(kAppendVertices);
    // Makes sure the draw program reports its buffer together with a counter; without that, the
    // test below would not exercise the counter at all.
    ASSERT_EQ(output.parameters->GetBuffers().size(), 1u);
    ASSERT_EQ(output.parameters->GetBuffers()[0].counterOffset, 0);
    // Slot 0 matches the storage binding in the vertex shader.
    device->SetRandomWriteTargetBuffer(0, items);
    device->DrawNullGeometry(kPrimitivePoints, 3, 1);
    device->ClearRandomWriteTargets();
    device->CopyComputeBufferCount(items, counts, 0);
    // Three vertices counted from zero give 3; carrying on from the dispatch would give 5 + 3 = 8.
    EXPECT_EQ(Read(counts, 1)[0], 3u);
    const std::vector<uint32_t> written = Read(items, 4);
    // Vertices may take counter values in any order, so each item is only checked to come from the
    // draw.
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(written[size_t(i)], 100u) << "the draw's vertices are at the start: " << i;
    EXPECT_EQ(written[3], 7u) << "the earlier dispatch's items beyond the draw's are kept";
}

TEST_F(GfxDeviceGLESComputeTest, IndirectDrawTakesItsVertexCountFromADispatch)
{
    ComputeProgram* arguments = Program(kWriteDrawArguments);
    ASSERT_NE(arguments, nullptr);
    const ComputeBufferID indirect = Buffer(4, kComputeBufferIndirectArguments);
    const ComputeBufferID seen = Buffer(16);
    // Writes the draw's arguments on the GPU, so the vertex count of 6 is never known to the
    // test's own calls.
    Dispatch(arguments, {}, {{indirect, 0}}, 1);
    UseDrawProgram(kSeenVertices);
    ASSERT_EQ(output.parameters->GetBuffers().size(), 1u);
    device->SetRandomWriteTargetBuffer(0, seen);
    // Drops the dispatch entry, so that the first entry is whatever the indirect draw issues
    // before reading its arguments.
    ComputeCallLog().clear();
    device->DrawNullGeometryIndirect(kPrimitivePoints, indirect, 0);
    device->ClearRandomWriteTargets();
    ASSERT_FALSE(ComputeCallLog().empty());
    EXPECT_EQ(ComputeCallLog()[0], "barrier 0x40") << "a command barrier: a dispatch wrote the arguments";
    // Six vertices mark indices 0 to 5; the two words after them stay zero, so no further vertex
    // ran.
    EXPECT_EQ(Read(seen, 8), (std::vector<uint32_t> {1, 1, 1, 1, 1, 1, 0, 0}));
}

TEST_F(GfxDeviceGLESComputeTest, UnlinkableProgramLeavesNoProgram)
{
    // A compute program without a work-group size compiles but does not link.
    ConsoleCapture console;
    const char* const noGroupSize = "#version 310 es\nvoid main() { }\n";
    EXPECT_EQ(Program(noGroupSize), nullptr);
    // Counted before the next program is tried, so the one message belongs to the link failure.
    EXPECT_EQ(CountInConsole(console, "ERROR: Unable to link compute shader!"), 1);
    // Fails a stage earlier, at compilation, because of the undeclared name, and must give null as
    // well.
    EXPECT_EQ(Program("#version 310 es\nlayout(local_size_x = 1) in;\nvoid main() { oops }\n"), nullptr);
}

TEST_F(GfxDeviceGLESComputeTest, WithoutComputeEveryOperationDoesNothing)
{
    // Turned off after set-up has made the device, so the operations below have to look at the
    // capability at the time of the call.
    GetGraphicsCaps().supportsComputeShaders = false;
    EXPECT_EQ(Program(kWriteIndices), nullptr);
    const ComputeBufferID id = Buffer(4);
    // An ID is still handed out, but no buffer stands behind it.
    EXPECT_EQ(device->GetComputeResources().Find(id), nullptr);
    const uint32_t sizes[2] = {16, 32};
    // The handles start with non-zero ids, so the zeros checked below must have been written by
    // the call.
    ConstantBufferHandle handles[2] = {{5}, {6}};
    device->CreateComputeConstantBuffers(2, sizes, handles);
    EXPECT_EQ(handles[0].id, 0);
    EXPECT_EQ(handles[1].id, 0);
    ComputeCallLog().clear();
    // Even the null program is acceptable here, since nothing may be dispatched.
    device->DispatchComputeProgram(nullptr, 1, 1, 1);
    EXPECT_TRUE(ComputeCallLog().empty());
}
} // namespace

namespace
{
// Resolved resources carry ids instead of names, so the expected names are turned into ids the
// same way.
int32_t ComputeNameId(const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return id;
}

TEST_F(GfxDeviceGLESComputeTest, ResolvedResourcesListWhatTheProgramDeclares)
{
    // Declares one resource of each kind, so that each list must end up with exactly one entry and
    // a resource put in the wrong list shows in two sizes.
    const char* const source = "#version 310 es\n"
                               "layout(local_size_x = 1) in;\n"
                               "uniform vec4 tint;\n"
                               "layout(std140) uniform Params { vec4 scale; float bias; };\n"
                               "layout(std430, binding = 2) buffer Items { vec4 items[]; };\n"
                               "layout(binding = 0, offset = 0) uniform atomic_uint Items_counter;\n"
                               "uniform highp sampler2D source;\n"
                               "layout(rgba8, binding = 1) writeonly uniform highp image2D target;\n"
                               "void main() {\n"
                               "  uint i = atomicCounterIncrement(Items_counter);\n"
                               "  vec4 c = textureLod(source, vec2(0.5), 0.0) * scale + tint + vec4(bias);\n"
                               "  items[i] = c; imageStore(target, ivec2(0), c);\n"
                               "}\n";
    ComputeProgram* program = Program(source);
    ASSERT_NE(program, nullptr);
    dynamic_array<ComputeConstantBufferLayout> layouts(kMemTempAlloc);
    ComputeProgramResources resources;
    // The layouts live outside the resource record, which only points to them, so they must
    // outlive its use.
    resources.layouts = &layouts;
    device->ResolveComputeProgramResources(program, resources, false);

    // Only tint counts as a plain uniform: the members of Params belong to its layout, and the
    // sampler and image have lists of their own.
    ASSERT_EQ(resources.uniforms.size(), 1u);
    EXPECT_EQ(resources.uniforms[0].nameID, ComputeNameId("tint"));
    EXPECT_EQ(resources.uniforms[0].columnCount, 4);
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0].nameID, ComputeNameId("Params"));
    EXPECT_EQ(layouts[0].members.size(), 2u);
    ASSERT_EQ(resources.constantBuffers.size(), 1u);
    ASSERT_EQ(resources.buffers.size(), 1u);
    EXPECT_EQ(resources.buffers[0].nameID, ComputeNameId("Items"));
    EXPECT_EQ(resources.buffers[0].binding, 2u);
    ASSERT_EQ(resources.counters.size(), 1u);
    EXPECT_EQ(resources.counters[0].size, 4);
    ASSERT_EQ(resources.textures.size(), 1u);
    EXPECT_EQ(resources.textures[0].nameID, ComputeNameId("source"));
    ASSERT_EQ(resources.images.size(), 1u);
    EXPECT_EQ(resources.images[0].unit, 1);

    // An update keeps the lists, refreshes bindings and drops what the program no longer has.
    resources.buffers[0].binding = 0x00050000u;
    resources.buffers.push_back({ComputeNameId("Gone"), 9});
    resources.counters.push_back({4, 0});
    device->ResolveComputeProgramResources(program, resources, true);
    ASSERT_EQ(resources.buffers.size(), 1u);
    // Only the low 16 bits are refreshed: the 5 in the upper half is kept and the program's
    // binding 2 is filled in, so 0x00050000 becomes 0x00050002.
    EXPECT_EQ(resources.buffers[0].binding, 0x00050002u);
    EXPECT_EQ(resources.counters.size(), 1u);
    // The counter itself is declared at binding 0; the 2 is the binding of Items, the buffer it
    // counts for.
    EXPECT_EQ(resources.counters[0].binding, 2);
    EXPECT_EQ(layouts.size(), 1u) << "the layout of the same block is shared";
}
} // namespace

namespace
{
TEST_F(GfxDeviceGLESComputeTest, ConstantBuffersReachTheirBindPointsWhenDirty)
{
    const char* const source = "#version 310 es\n"
                               "layout(local_size_x = 1) in;\n"
                               "layout(std140, binding = 3) uniform Params { uvec4 p; };\n"
                               "layout(std430, binding = 0) buffer Out { uvec4 copied; };\n"
                               "void main() { copied = p; }\n";
    ComputeProgram* program = Program(source);
    ASSERT_NE(program, nullptr);
    const uint32_t sizes[1] = {16};
    ConstantBufferHandle handles[1];
    device->CreateComputeConstantBuffers(1, sizes, handles);
    ASSERT_NE(handles[0].id, 0);
    const ComputeBufferID out = Buffer(4);
    // The buffer's 16 bytes start at byte offset 16, which is the fifth word, so 4 to 7 are
    // expected. Reading from the start would give zeros.
    const uint32_t data[8] = {0, 0, 0, 0, 4, 5, 6, 7};
    const uint32_t offsets[1] = {16};
    // Must be the binding declared for Params in the shader.
    const int bindPoints[1] = {3};
    struct Case
    {
        uint32_t dirtyMask;
        const uint8_t* bytes;
        std::vector<uint32_t> expected;
    };
    const uint32_t changed[8] = {0, 0, 0, 0, 9, 9, 9, 9};
    // The order matters: the second case offers changed bytes with a clear dirty bit, so it must
    // still show what the first uploaded. The third sets bit 0 and gets the new bytes through.
    const Case cases[] = {
        {1, reinterpret_cast<const uint8_t*>(data), {4, 5, 6, 7}},
        {0, reinterpret_cast<const uint8_t*>(changed), {4, 5, 6, 7}}, // clean: bound, not uploaded
        {1, reinterpret_cast<const uint8_t*>(changed), {9, 9, 9, 9}},
    };
    for (const Case& c : cases)
    {
        device->UpdateComputeConstantBuffers(1, handles, c.dirtyMask, c.bytes, sizes, offsets, bindPoints);
        Dispatch(program, {}, {{out, 0}}, 1);
        EXPECT_EQ(Read(out, 4), c.expected) << "dirty mask " << c.dirtyMask;
    }
    // Also zeroes the handles, so they cannot be mistaken for live buffers.
    device->DestroyComputeConstantBuffers(1, handles);
    EXPECT_EQ(handles[0].id, 0);
}
} // namespace

namespace
{
TEST_F(GfxDeviceGLESComputeTest, RenderTextureTakesRandomWritesAsAnImage)
{
    const char* const store = "#version 310 es\n"
                              "layout(local_size_x = 1) in;\n"
                              "layout(rgba8, binding = 2) writeonly uniform highp image2D target;\n"
                              "void main() { imageStore(target, ivec2(1, 2), vec4(1.0, 0.5, 0.0, 1.0)); }\n";
    const char* const load = "#version 310 es\n"
                             "layout(local_size_x = 1) in;\n"
                             "layout(rgba8, binding = 2) readonly uniform highp image2D target;\n"
                             "layout(std430, binding = 0) buffer Out { vec4 texel; };\n"
                             "void main() { texel = imageLoad(target, ivec2(1, 2)); }\n";
    ComputeProgram* writer = Program(store);
    ComputeProgram* reader = Program(load);
    ASSERT_NE(writer, nullptr);
    ASSERT_NE(reader, nullptr);
    const int32_t textureID = device->CreateTextureID();
    RenderSurfaceBase* surface = device->CreateRenderColorSurface(textureID, 4, 4, 1, 1, 2, 0, 0);
    ASSERT_NE(surface, nullptr);
    const ComputeBufferID out = Buffer(4);
    // The top bit marks the target as an image and not a buffer, and the low bits give the image
    // unit, 2 in both shaders.
    const int32_t imageBinding = int32_t(0x80000000u | 2u);
    Dispatch(writer, {}, {{textureID, imageBinding}}, 1);
    // Forgets the writer's entries, so that the first one left is the barrier ahead of the reader.
    ComputeCallLog().clear();
    Dispatch(reader, {}, {{textureID, imageBinding}, {out, 0}}, 1);
    ASSERT_FALSE(ComputeCallLog().empty());
    EXPECT_EQ(ComputeCallLog()[0], "barrier 0x20") << "image access, after the first dispatch wrote the image";
    std::vector<float> texel(4);
    device->GetComputeBufferData(out, texel.data(), 16);
    // An 8-bit channel cannot hold 0.5 exactly: the nearest steps are 127/255 = 0.498 and 128/255
    // = 0.502, hence the tolerance.
    EXPECT_NEAR(texel[0], 1.0f, 0.01f);
    EXPECT_NEAR(texel[1], 0.5f, 0.01f);
    EXPECT_NEAR(texel[2], 0.0f, 0.01f);

    // A format the capabilities refuse for random writes is not bound.
    GetGraphicsCaps().supportsRandomWriteFormat[0] = false;
    ConsoleCapture console;
    // The same request that worked above must now be turned down with one message, so the format
    // is checked at each bind and not only when the surface is made.
    Dispatch(reader, {}, {{textureID, imageBinding}}, 1);
    EXPECT_EQ(
        CountInConsole(console, "Bad render texture format for random writes: Not supported as GL image unit format."),
        1);
    // The surface and texture are not in the fixture's lists, so the test destroys them itself.
    device->DestroyRenderSurface(surface, 0);
    device->DeleteTexture(textureID);
}
} // namespace

namespace
{
TEST_F(GfxDeviceGLESComputeTest, AResolveIntoAnImageWrittenTextureWaitsForTheWrites)
{
    ComputeProgram* writer = Program(kStoreIntoImageUnit2);
    ASSERT_NE(writer, nullptr);
    const int32_t textureID = device->CreateTextureID();
    RenderSurfaceBase* resolved = device->CreateRenderColorSurface(textureID, 4, 4, 1, 1, 2, 0, 0);
    // Four samples and no texture ID: this surface serves only as the source of the resolve.
    RenderSurfaceBase* multisampled = device->CreateRenderColorSurface(0, 4, 4, 4, 1, 2, 0, 0);
    ASSERT_NE(resolved, nullptr);
    ASSERT_NE(multisampled, nullptr);

    // The same resolve before any image write shows that the barrier expected later comes from the
    // write and not from resolving as such.
    device->ResolveColorSurface(multisampled, resolved);
    EXPECT_TRUE(ComputeCallLog().empty()) << "never written as an image: nothing to wait for";

    Dispatch(writer, {}, {{textureID, int32_t(0x80000000u | 2u)}}, 1);
    // Removes the dispatch and anything logged with it, so the comparison below can be made on the
    // whole log.
    ComputeCallLog().clear();
    device->ResolveColorSurface(multisampled, resolved);
    EXPECT_EQ(ComputeCallLog(), (std::vector<std::string> {"barrier 0x400"})) << "a framebuffer barrier first";

    device->DestroyRenderSurface(multisampled, 0);
    device->DestroyRenderSurface(resolved, 0);
    device->DeleteTexture(textureID);
}

// A grab neither copy nor blit can do reads the pixels back and uploads them into the
// destination: after an image write to it, a pixel-buffer barrier goes first.
TEST_F(GfxDeviceGLESComputeTest, AGrabReadBackIntoAnImageWrittenTextureWaitsForTheWrites)
{
    ComputeProgram* writer = Program(kStoreIntoImageUnit2);
    ASSERT_NE(writer, nullptr);
    const int32_t textureID = device->CreateTextureID();
    RenderSurfaceBase* grabbed = device->CreateRenderColorSurface(textureID, 4, 4, 1, 1, 2, 0, 0);
    ASSERT_NE(grabbed, nullptr);
    GraphicsCaps& caps = GetGraphicsCaps();
    // The whole record is saved because the device goes on using it after the two changes below.
    const GraphicsCaps saved = caps;
    // A half-float back buffer without framebuffer blit: only the read-back reaches an RGBA8 texture.
    caps.gl.defaultRenderTextureFormat = 2;
    caps.gl.hasFramebufferBlit = false;

    Dispatch(writer, {}, {{textureID, int32_t(0x80000000u | 2u)}}, 1);
    ComputeCallLog().clear();
    device->GrabIntoRenderTexture(grabbed, nullptr, 0, 0, 4, 4);
    // Put back straight after the grab, so that the clean-up below runs with the real
    // capabilities.
    caps = saved;
    // Comparing the whole log checks the order of the two barriers and that nothing else was
    // issued.
    EXPECT_EQ(ComputeCallLog(), (std::vector<std::string> {"barrier 0x100", "barrier 0x80"}))
        << "texture update, then pixel buffer";

    device->DestroyRenderSurface(grabbed, 0);
    device->DeleteTexture(textureID);
}
} // namespace
