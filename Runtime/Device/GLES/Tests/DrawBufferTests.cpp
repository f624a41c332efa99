/*
 * Exercises how vertex and index buffers take data from the CPU: whole uploads through Update, and
 * BeginWrite/EndWrite pairs that hand out either a mapping of the GL buffer or a staging copy. The
 * bytes are then read back from the GL buffer itself, so a write that stays in CPU memory fails.
 * Tests that switch hasMapBufferRange off force the staging path, while the read back still maps
 * through the interface. The usage number given to Update decides whether a buffer can be mapped,
 * is streamed or keeps its staging copy.
 */
#include "Runtime/Device/GLES/BufferManagerGLES.h"
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/DrawBufferGLES.h"
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

#include <cstring>
#include <vector>

TEST(DrawBufferUsage, MappersChooseThePooledUsage)
{
    // Usage 7 lies outside the known values and maps like usage 1: to 5 for index buffers and 1
    // for vertex buffers. Index usage 3 also ends up at 5, while vertex usage 3 keeps a value of
    // its own.
    const int usages[] = {0, 1, 2, 3, 7};
    const int index[] = {4, 5, 6, 5, 5};
    const int vertex[] = {0, 1, 2, 3, 1};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(IndexBufferUsageMapperGLES::Map(usages[i]), index[i]) << usages[i];
        EXPECT_EQ(VertexBufferUsageMapperGLES::Map(usages[i]), vertex[i]) << usages[i];
    }
}

namespace
{
// Returns the first size bytes of the GL buffer. A failed map leaves the zeros from the
// constructor, so the caller's comparison fails instead of the copy reading from null.
std::vector<uint8_t> ReadDrawBufferGLES(GLInterfaceGLES& gl, const DataBufferGLES& data, int size)
{
    const int target = int(DataBufferTargetIndexGLES(data.GetUsage()));
    std::vector<uint8_t> bytes(size_t(size), 0);
    if (const void* mapped = gl.MapBufferRange(data.GetName(), target, 0, size, GL_MAP_READ_BIT))
        std::memcpy(bytes.data(), mapped, size_t(size));
    gl.UnmapBuffer(data.GetName(), target);
    return bytes;
}

// Values wrap at 256: seed 1 gives 1, 8, 15 and so on. As 7 shares no factor with 256, the pattern
// repeats only after 256 bytes, so data written at a slightly wrong offset is noticed.
std::vector<uint8_t> DrawBufferPattern(int size, uint8_t seed)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[size_t(i)] = uint8_t(seed + i * 7);
    return bytes;
}

// Access bits of the latest glMapBufferRange call. They are kept at file scope because a GL entry
// point has no context argument through which the hook could reach the test.
GLbitfield s_LastMapAccess = 0;
void* GL_APIENTRY DrawBufferRecordMapRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    s_LastMapAccess = access;
    return GLCallRecorder::Real().glMapBufferRange(target, offset, length, access);
}
} // namespace

TEST_F(GLInterfaceLevel2Test, MappedWritesCoverTheRangeAndKeepTheRest)
{
    ASSERT_TRUE(caps.gl.hasMapBufferRange);
    GLCallRecorder recorder(*gl);
    gl->gl.glMapBufferRange = &DrawBufferRecordMapRange;
    VertexBufferGLES buffer;
    const std::vector<uint8_t> before = DrawBufferPattern(1000, 1);
    buffer.Update(1, 0, 1000, before.data());

    // Length 0 means up to the end: the whole buffer, invalidated as a whole.
    uint8_t* all = static_cast<uint8_t*>(buffer.BeginWrite(0, 0));
    ASSERT_NE(all, nullptr);
    const std::vector<uint8_t> whole = DrawBufferPattern(1000, 50);
    std::memcpy(all, whole.data(), whole.size());
    buffer.EndWrite(1000);
    // Checked before the read back, because that maps the buffer again with read access and would
    // replace the recorded bits.
    EXPECT_TRUE(s_LastMapAccess & GL_MAP_INVALIDATE_BUFFER_BIT);
    EXPECT_EQ(ReadDrawBufferGLES(*gl, *buffer.GetDataBuffer(), 1000), whole);

    // A partial map must not invalidate what it does not cover.
    uint8_t* part = static_cast<uint8_t*>(buffer.BeginWrite(100, 50));
    ASSERT_NE(part, nullptr);
    std::memset(part, 0xEE, 50);
    buffer.EndWrite(50);
    EXPECT_FALSE(s_LastMapAccess & GL_MAP_INVALIDATE_BUFFER_BIT);
    EXPECT_TRUE(s_LastMapAccess & GL_MAP_INVALIDATE_RANGE_BIT);
    // Bytes 0 to 99 and 150 to 999 must still hold the earlier pattern; only the 50 bytes from
    // offset 100 change.
    std::vector<uint8_t> expected = whole;
    std::memset(expected.data() + 100, 0xEE, 50);
    EXPECT_EQ(ReadDrawBufferGLES(*gl, *buffer.GetDataBuffer(), 1000), expected);
}

TEST_F(GLInterfaceLevel2Test, WritesThatCannotMapReturnNull)
{
    VertexBufferGLES buffer;
    buffer.Update(0, 0, 256, nullptr);
    EXPECT_EQ(buffer.BeginWrite(0, 0), nullptr); // immutable buffers take Update only
    IndexBufferGLES dynamic;
    dynamic.Update(1, 0, 256, nullptr);
    EXPECT_EQ(dynamic.GetDataUsage(), 5);
    // With 256 bytes, 200+100 runs past the end, 256 and 300 leave nothing for a length of 0 to
    // cover, and -4 starts before the buffer. The later 200+56 ends exactly at 256 and is
    // accepted.
    struct Range
    {
        int64_t offset, length;
    } outside[] = {{200, 100}, {256, 0}, {300, 0}, {-4, 8}};
    for (const Range& r : outside)
        EXPECT_EQ(dynamic.BeginWrite(r.offset, r.length), nullptr) << r.offset << "+" << r.length;
    EXPECT_NE(dynamic.BeginWrite(200, 56), nullptr);
    dynamic.EndWrite(56);
}

TEST_F(GLInterfaceLevel2Test, ChangingTheUsageReleasesTheGLBuffer)
{
    VertexBufferGLES buffer;
    buffer.Update(0, 0, 512, nullptr);
    const DataBufferGLES* first = buffer.GetDataBuffer();
    EXPECT_EQ(first->GetUsage(), 0);
    buffer.Update(1, 0, 512, nullptr);
    EXPECT_EQ(buffer.GetDataBuffer()->GetUsage(), 1);
    // The released buffer may still be pending or already be free, so the sum is checked instead
    // of either count.
    EXPECT_EQ(GetBufferManager().GetPendingCount() + GetBufferManager().GetFreeCount(0), 1u);
    VertexBufferGLES feedback;
    feedback.Update(3, 0, 64, nullptr);
    EXPECT_EQ(feedback.GetDataUsage(), 3);
}

TEST_F(GLInterfaceLevel2Test, StagedRangeWritesOfAStreamBothLand)
{
    caps.gl.hasMapBufferRange = false;
    VertexBufferGLES buffer;
    buffer.Update(2, 0, 400, nullptr);
    uint8_t* first = static_cast<uint8_t*>(buffer.BeginWrite(0, 100));
    ASSERT_NE(first, nullptr);
    std::memset(first, 0x11, 100);
    buffer.EndWrite(100);
    // The second write must not cost the first one its bytes: if EndWrite sent just the range 100
    // to 199 to a fresh GL buffer, the 0x11 half would be missing from the read back.
    uint8_t* second = static_cast<uint8_t*>(buffer.BeginWrite(100, 100));
    ASSERT_NE(second, nullptr);
    std::memset(second, 0x22, 100);
    buffer.EndWrite(100);
    const std::vector<uint8_t> read = ReadDrawBufferGLES(*gl, *buffer.GetDataBuffer(), 200);
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 100), std::vector<uint8_t>(100, 0x11));
    EXPECT_EQ(std::vector<uint8_t>(read.begin() + 100, read.end()), std::vector<uint8_t>(100, 0x22));
    EXPECT_GE(buffer.GetStagingCapacity(), 400u); // streamed buffers keep their staging copy
}

TEST_F(GLInterfaceLevel2Test, AReplacedBufferGetsTheWholeStagingCopy)
{
    caps.gl.hasMapBufferRange = false;
    VertexBufferGLES buffer;
    const std::vector<uint8_t> contents = DrawBufferPattern(300, 3);
    buffer.Update(1, 0, 300, contents.data());
    DataBufferGLES* busy = buffer.GetDataBuffer();
    // Recording a use puts the buffer in flight, which makes the coming EndWrite move to another
    // GL buffer instead of changing this one.
    busy->RecordUse();
    ASSERT_TRUE(busy->IsInFlight());
    uint8_t* part = static_cast<uint8_t*>(buffer.BeginWrite(10, 20));
    ASSERT_NE(part, nullptr);
    std::memset(part, 0x5A, 20);
    buffer.EndWrite(20);
    ASSERT_NE(buffer.GetDataBuffer(), busy);
    // The replacement starts without the old contents, so sending just the 20 changed bytes would
    // leave the other 280 undefined.
    std::vector<uint8_t> expected = contents;
    std::memset(expected.data() + 10, 0x5A, 20);
    EXPECT_EQ(ReadDrawBufferGLES(*gl, *buffer.GetDataBuffer(), 300), expected);
}

TEST_F(GLInterfaceLevel2Test, ImmutableStagedWritesDropTheirCopy)
{
    caps.gl.hasMapBufferRange = false;
    VertexBufferGLES buffer;
    buffer.Update(0, 0, 128, nullptr);
    uint8_t* bytes = static_cast<uint8_t*>(buffer.BeginWrite(0, 0));
    // Usage 0 refuses BeginWrite when mapping is available, yet here it gets a staging pointer.
    // The copy is released at EndWrite, so the capacity drops to 0.
    ASSERT_NE(bytes, nullptr);
    std::memset(bytes, 0x7F, 128);
    buffer.EndWrite(128);
    EXPECT_EQ(buffer.GetStagingCapacity(), 0u);
    EXPECT_EQ(ReadDrawBufferGLES(*gl, *buffer.GetDataBuffer(), 128), std::vector<uint8_t>(128, 0x7F));
}
