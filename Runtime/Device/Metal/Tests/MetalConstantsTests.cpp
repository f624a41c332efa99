/*
 * Follows shader constants from a parameter stream through the constant ring to the buffer
 * bindings that the encoder records. SetShaders applies the values, and each draw binds an area of
 * the ring with a part for the vertex and one for the fragment stage. The ring goes on to another
 * buffer when one is full and when a frame starts, and may reuse one only after its frame has
 * completed. In a recorded binding `values[0]` is the byte offset, `values[1]` the buffer index
 * and `object` the buffer, which is how the tests find the bytes to compare.
 */
#include "Runtime/Device/Metal/Tests/MetalDrawFixture.h"

namespace
{
// Copies the bytes out, so the offset need not be aligned for a float. The cast is there because
// contents() is not const.
float FloatAt(const mtl::Buffer* buffer, size_t offset)
{
    float value;
    std::memcpy(
        &value, static_cast<const uint8_t*>(const_cast<mtl::Buffer*>(buffer)->contents()) + offset, sizeof(value));
    return value;
}

// Valid only for calls that bind a buffer: the recorded object has no type of its own to check.
const mtl::Buffer* BoundBuffer(const mtl::EncodedCall& call)
{
    return static_cast<const mtl::Buffer*>(call.object);
}
} // namespace

TEST_F(MetalDrawTest, TheVertexProgramBindsWithVertexCallsTheFragmentWithFragmentCalls)
{
    StartFrame();
    SetShaders();
    Draw();
    const std::vector<mtl::EncodedCall> vertex = LastEncoder().CallsNamed("setVertexBuffer");
    const std::vector<mtl::EncodedCall> fragment = LastEncoder().CallsNamed("setFragmentBuffer");
    ASSERT_EQ(fragment.size(), 1u);
    ASSERT_FALSE(vertex.empty());
    EXPECT_EQ(vertex[0].values[1], 0) << "constants at index 0";
    EXPECT_EQ(fragment[0].values[1], 0);
    // The vertex constants fit in the first 256 bytes, so the fragment part starts at the next
    // multiple.
    EXPECT_EQ(fragment[0].values[0] - vertex[0].values[0], 256) << "stage parts start at multiples of 256";
    EXPECT_EQ(m_Vertex->GetStage(), kGpuProgramStageVertex);
    EXPECT_EQ(m_Fragment->GetStage(), kGpuProgramStageFragment);
}

TEST_F(MetalDrawTest, ADrawWithoutProgramChangesSeesThePreviousValues)
{
    StartFrame();
    const std::vector<uint8_t> values = Stream({{PositionOf(m_VertexSet, 64), {1.5f, 2.5f, 3.5f, 4.5f}}});
    SetShaders(&values);
    Draw();
    // No SetShaders in between: the second draw gets a new area, which must start with the values
    // of the first.
    Draw();
    const std::vector<mtl::EncodedCall> binds = LastEncoder().CallsNamed("setVertexBuffer");
    std::vector<mtl::EncodedCall> constants;
    for (const mtl::EncodedCall& call : binds)
    {
        // Index 0 holds the constants; bindings at other indices are of no interest here.
        if (call.values[1] == 0)
            constants.push_back(call);
    }
    ASSERT_EQ(constants.size(), 2u);
    EXPECT_NE(constants[0].values[0], constants[1].values[0]) << "each draw has its own area";
    for (const mtl::EncodedCall& call : constants)
    {
        EXPECT_EQ(FloatAt(BoundBuffer(call), size_t(call.values[0]) + 64), 1.5f);
        // 64 + 3 * 4 = 76 is the fourth component, so the whole vector was carried over.
        EXPECT_EQ(FloatAt(BoundBuffer(call), size_t(call.values[0]) + 76), 4.5f);
    }
}

// One area takes 65536 + 256 = 65792 bytes and a ring buffer 524288, so seven fit and an eighth
// does not. Twelve draws therefore need exactly two buffers.
TEST_F(MetalDrawTest, AFrameOverflowingTheRingMovesTheAreaToAFreshBufferWithItsContents)
{
    m_VertexConstantSize = 64 * 1024;
    // The small constant buffer is swapped for a big one before any shader is set, and MakeReady
    // comes after the parameter is added.
    m_VertexSet.ClearConstantBuffers();
    const int buffer = m_VertexSet.AddConstantBuffer("MetalTestBig", m_VertexConstantSize, 0);
    m_VertexSet.AddVectorParam(64, kProgramValueFloat, 4, "_MetalTestOffset", buffer, nullptr);
    m_VertexSet.MakeReady();
    StartFrame();
    const std::vector<uint8_t> values = Stream({{0, {9.0f, 8.0f, 7.0f, 6.0f}}});
    SetShaders(&values);
    const int buffersBefore = m_Metal->buffersMade;
    for (int i = 0; i < 12; ++i) // 12 areas of 64 KiB + 256 in 512 KiB
        Draw();
    EXPECT_GT(m_Metal->buffersMade, buffersBefore) << "a fresh buffer was started";
    std::vector<const mtl::Buffer*> seen;
    for (const mtl::EncodedCall& call : LastEncoder().CallsNamed("setVertexBuffer"))
    {
        if (call.values[1] != 0)
            continue;
        EXPECT_LE(call.values[0] + m_VertexConstantSize, MetalConstantBufferRing::kBufferSize) << "never split";
        // The value was set only once, so finding it in each area shows that the contents moved
        // along to the fresh buffer.
        EXPECT_EQ(FloatAt(BoundBuffer(call), size_t(call.values[0]) + 64), 9.0f);
        // Comparing with the last buffer is enough to count the changes, as the draws are recorded
        // in order.
        if (seen.empty() || seen.back() != BoundBuffer(call))
            seen.push_back(BoundBuffer(call));
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MetalDrawTest, ParametersAreConvertedByType)
{
    StartFrame();
    const std::vector<uint8_t> values = Stream({{PositionOf(m_FragmentSet, 16), {1.0f, 0.0f, -2.0f, 0.5f}}});
    SetShaders(nullptr, &values);
    const uint8_t* flags = m_Device->GetConstantRing().StageData(kShaderStageFragment) + 16;
    // Any value other than zero becomes 1, so -2 and 0.5 count as true just like 1.
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[2], 1);
    EXPECT_EQ(flags[3], 1);
    EXPECT_EQ(flags[4], 0) << "one byte per component, nothing past the fourth";

    struct Case
    {
        int type;
        float value;
        std::vector<uint8_t> bytes;
    };
    // The expected bytes are little-endian. Type 3 gives a half (1.0 is 0x3C00), type 4 a 16-bit
    // integer and type 1 a 32-bit one. Integers are cut towards zero, so -1.7 gives -1 and -2.9
    // gives -2, and 1e20 stops at the largest int, 0x7FFFFFFF.
    const Case cases[] = {
        {3, 1.0f, {0x00, 0x3C}},
        {3, 1.0009765f, {0x00, 0x3C}}, // truncated, not rounded up
        {4, -1.7f, {0xFF, 0xFF}},
        {1, -2.9f, {0xFE, 0xFF, 0xFF, 0xFF}},
        {1, 1e20f, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases)
    {
        uint8_t out[8] = {};
        const float record[4] = {c.value, 0, 0, 0};
        WriteMetalConstant(out, c.type, 1, 1, record);
        EXPECT_EQ(std::vector<uint8_t>(out, out + c.bytes.size()), c.bytes) << c.type << " " << c.value;
    }
}

TEST_F(MetalDrawTest, BadSourceIsReportedAndItsProgramDrawsNothing)
{
    // The source has an empty line in the middle, and the report expected below prints the source
    // without it.
    std::unique_ptr<GpuProgramMetal> broken(NewProgram(kGpuProgramMetalVertex, "#error here\n\nsecond line"));
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_NE(m_Console.find("Compilation failed\nprogram_source: error: bad source\n\n#error here\nsecond line\n"),
        std::string::npos)
        << m_Console;

    // Cleared so that the next message can be compared as a whole.
    m_Console.clear();
    // This source compiles but has no function of the expected name, which is a failure of its own
    // with its own message.
    std::unique_ptr<GpuProgramMetal> missing(NewProgram(kGpuProgramMetalFragment, "fragment half4 other() {}"));
    EXPECT_FALSE(missing->IsSupported());
    EXPECT_EQ(m_Console, "Metal: Failed to get shader entry point 'xlatMtlMain'\n");

    std::unique_ptr<GpuProgramMetal> warned(NewProgram(kGpuProgramMetalFragment, "#warning fine xlatMtlMain"));
    EXPECT_TRUE(warned->IsSupported()) << "warnings still give a program";

    StartFrame();
    // The fragment program is a working one, so the missing draw is down to the vertex program
    // alone.
    SetShaders(nullptr, nullptr, broken.get());
    EXPECT_FALSE(m_Device->IsShaderActive(kShaderStageVertex));
    Draw();
    EXPECT_EQ(LastEncoder().Count("drawPrimitives"), 0);
}

TEST_F(MetalDrawTest, AStillUsedRingBufferIsReplacedAndACompletedOneReused)
{
    MetalConstantBufferRing& ring = m_Device->GetConstantRing();
    StartFrame();
    // Takes the ring on to its fourth frame without committing anything.
    for (int i = 0; i < 3; ++i)
    {
        MetalFrameEnd();
        StartFrame();
    }
    const mtl::Buffer* fourth = ring.CurrentBuffer().get();
    MetalFrameEnd(); // never committed: the GPU may still read every buffer
    StartFrame();
    const int before = m_Metal->buffersMade;
    for (int i = 0; i < 3; ++i)
    {
        MetalFrameEnd();
        StartFrame();
    }
    // Each new frame meets a buffer that the GPU may still be reading, so a new one is made in its
    // place.
    EXPECT_EQ(m_Metal->buffersMade - before, 3) << "replaced, never waited for";
    EXPECT_NE(ring.CurrentBuffer().get(), fourth);

    mtl::CommandBufferRef done = MetalFrameEnd();
    // Committing completes the frame at once here, which frees ring buffers for reuse.
    done->commit();
    StartFrame();
    // Counted after one more frame start, so the check below covers only the start that follows
    // the second commit.
    const int afterCommit = m_Metal->buffersMade;
    MetalFrameEnd()->commit();
    StartFrame();
    EXPECT_EQ(m_Metal->buffersMade, afterCommit) << "a buffer of a completed frame is reused";
}

// The engine's clip depth runs from -w to w and Metal's from 0 to w, so the written matrix has z'
// = 0.5 * z + 0.5 * w. With only a translation by (1, 2, 3) this leaves x and y alone and gives
// 0.5 at element 10 and 0.5 * 3 + 0.5 = 2 at element 14.
TEST_F(MetalDrawTest, TheModelViewProjectionIsWrittenWithDepthFromZeroToW)
{
    StartFrame();
    m_Device->SetViewMatrix(Matrix4x4f::identity);
    m_Device->SetProjectionMatrix(Matrix4x4f::identity);
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    m_Device->SetWorldMatrix(world);
    SetShaders();
    Draw();
    const mtl::EncodedCall constants = LastEncoder().CallsNamed("setVertexBuffer").front();
    ASSERT_EQ(constants.values[1], 0);
    const size_t at = size_t(constants.values[0]);
    // Matrices are stored by column, so elements 12 to 14 are the translation, four bytes each.
    EXPECT_EQ(FloatAt(BoundBuffer(constants), at + 12 * 4), 1.0f);
    EXPECT_EQ(FloatAt(BoundBuffer(constants), at + 13 * 4), 2.0f);
    EXPECT_EQ(FloatAt(BoundBuffer(constants), at + 10 * 4), 0.5f);
    EXPECT_EQ(FloatAt(BoundBuffer(constants), at + 14 * 4), 0.5f * 3.0f + 0.5f);
    // The depth change is applied only to what the shader gets; an adjusted projection would have
    // 0.5 here.
    EXPECT_EQ(m_Device->GetProjectionMatrix().Get(2, 2), 1.0f) << "the projection as given is kept";
}
