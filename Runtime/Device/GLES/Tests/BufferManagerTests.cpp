/*
 * Tests how the buffer manager pools buffers, tracks frames and reads fences, then how single
 * buffers and constant buffer sets upload. The usual path is acquire, upload, record a use,
 * release: a released buffer is free at once if no use was recorded, otherwise it stays pending
 * until the frame of that use completes. Several tests turn fence sync off, which makes frame
 * completion a fixed count, while the fence test scripts the driver's answers instead. Expected
 * frame numbers build on a new manager starting at frame 4.
 */
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

#include "Runtime/Device/GLES/BufferManagerGLES.h"
#include "Runtime/Device/GLES/ConstantBufferSetGLES.h"

#include <vector>

namespace
{
constexpr int kDynamicVertexUsage = 1;

// Frames until the completed frame has reached the current one (no fences: it trails by 4).
void AdvanceFrames(BufferManagerGLES& manager, int count)
{
    for (int i = 0; i < count; ++i)
        manager.AdvanceFrame();
}
} // namespace

TEST_F(GLInterfaceLevel2Test, ReleasedBufferIsReusedOnlyBelowOneAndAHalfTimesTheRequest)
{
    caps.gl.hasFenceSync = false;
    // For a request of 100 the accepted sizes run from 100 up to, but not including, 150. So 149
    // is reused, 150 is too wasteful and 99 is too small.
    struct Case
    {
        int pooled;
        int request;
        bool reused;
    } cases[] = {{149, 100, true}, {150, 100, false}, {100, 100, true}, {99, 100, false}};
    for (const Case& c : cases)
    {
        BufferManagerGLES& manager = GetBufferManager();
        DataBufferGLES* pooled = manager.AcquireBuffer(c.pooled, kDynamicVertexUsage, false);
        manager.ReleaseBuffer(pooled);
        DataBufferGLES* acquired = manager.AcquireBuffer(c.request, kDynamicVertexUsage, false);
        // A buffer that was not reused still sits in the free list, so a new one cannot happen to
        // have the same address.
        EXPECT_EQ(acquired == pooled, c.reused) << c.pooled << " for " << c.request;
        if (c.reused)
        {
            // A reused buffer keeps its full size, here 149 for a request of 100.
            EXPECT_EQ(acquired->GetSize(), c.pooled);
        }
        manager.ReleaseBuffer(acquired);
        // Each case needs an empty pool; otherwise the 149 buffer of the first case could serve a
        // later request for 100.
        DestroyBufferManager();
    }
}

TEST_F(GLInterfaceLevel2Test, FreeListPicksTheSmallestFittingBuffer)
{
    caps.gl.hasFenceSync = false;
    BufferManagerGLES& manager = GetBufferManager();
    DataBufferGLES* large = manager.AcquireBuffer(140, 8, false);
    DataBufferGLES* small = manager.AcquireBuffer(110, 8, false);
    // At 105 this is the closest fit for the requests of 100 below, but it has another usage and
    // must not be handed out for usage 8.
    DataBufferGLES* other = manager.AcquireBuffer(105, 9, false);
    manager.ReleaseBuffer(large);
    manager.ReleaseBuffer(small);
    manager.ReleaseBuffer(other);
    EXPECT_EQ(manager.AcquireBuffer(100, 8, false), small);
    // With the 110 buffer taken, 140 is the next fit and still below the limit of 150.
    EXPECT_EQ(manager.AcquireBuffer(100, 8, false), large);
    manager.ReleaseBuffer(small);
    manager.ReleaseBuffer(large);
}

TEST_F(GLInterfaceLevel2Test, BufferDrawnThisFrameWaitsUntilTheFrameCompletes)
{
    caps.gl.hasFenceSync = false;
    BufferManagerGLES& manager = GetBufferManager();
    EXPECT_EQ(manager.GetCurrentFrame(), 4);
    EXPECT_EQ(manager.GetCompletedFrame(), 0);
    DataBufferGLES* buffer = manager.AcquireBuffer(64, kDynamicVertexUsage, false);
    buffer->Upload(0, 64, nullptr);
    // Marks the buffer as used in frame 4, so its release has to wait for frame 4 to complete.
    buffer->RecordUse();
    manager.ReleaseBuffer(buffer);
    EXPECT_EQ(manager.GetPendingCount(), 1u);
    // Now at frame 7 with frame 3 completed, one short of the frame that used the buffer.
    AdvanceFrames(manager, 3);
    EXPECT_EQ(manager.GetPendingCount(), 1u);
    AdvanceFrames(manager, 1);
    EXPECT_EQ(manager.GetCompletedFrame(), 4);
    EXPECT_EQ(manager.GetPendingCount(), 0u);
    EXPECT_EQ(manager.AcquireBuffer(64, kDynamicVertexUsage, false), buffer);
    manager.ReleaseBuffer(buffer);
}

TEST_F(GLInterfaceLevel2Test, IdleBuffersAreCollectedSoonerTheLargerTheyAre)
{
    caps.gl.hasFenceSync = false;
    BufferManagerGLES& manager = GetBufferManager();
    DataBufferGLES* small = manager.AcquireBuffer(64, kDynamicVertexUsage, false);
    DataBufferGLES* large = manager.AcquireBuffer(300000, kDynamicVertexUsage, false);
    small->Upload(0, 64, nullptr);
    small->RecordUse();
    large->RecordUse();
    manager.ReleaseBuffer(small);
    manager.ReleaseBuffer(large);
    // Both were used in frame 4; a collection runs at every tenth frame.
    AdvanceFrames(manager, 6); // frame 10: large is 6 + 50 old
    // Frame 6 is complete by now, so both buffers have moved from pending to free. The large one's
    // size adds 50 frames to its age, yet 56 is still too young to collect.
    EXPECT_EQ(manager.GetFreeCount(kDynamicVertexUsage), 2u);
    AdvanceFrames(manager, 10); // frame 20: large 66, small 16
    EXPECT_EQ(manager.GetFreeCount(kDynamicVertexUsage), 1u);
    AdvanceFrames(manager, 40); // frame 60: small 56
    // The small buffer survives at age 56, just as the large one did, and goes at 66. Size only
    // shifts the age; the limit is the same for both.
    EXPECT_EQ(manager.GetFreeCount(kDynamicVertexUsage), 1u);
    AdvanceFrames(manager, 10); // frame 70: small 66
    EXPECT_EQ(manager.GetFreeCount(kDynamicVertexUsage), 0u);
}

namespace
{
std::vector<GLenum> s_FenceAnswers;
std::vector<GLsync> s_FencesAsked;
// Stands in for glClientWaitSync: it notes which fence was asked about and hands out the scripted
// answers in order. Once the script runs out, every fence counts as unsignalled.
GLenum GL_APIENTRY ScriptedClientWaitSync(GLsync fence, GLbitfield, GLuint64)
{
    s_FencesAsked.push_back(fence);
    const GLenum answer = s_FenceAnswers.empty() ? GL_TIMEOUT_EXPIRED : s_FenceAnswers.front();
    if (!s_FenceAnswers.empty())
        s_FenceAnswers.erase(s_FenceAnswers.begin());
    return answer;
}
} // namespace

TEST_F(GLInterfaceLevel2Test, FenceWalkStopsAtTheFirstUnsignalledFence)
{
    ASSERT_TRUE(caps.gl.hasFenceSync);
    BufferManagerGLES& manager = GetBufferManager();
    GLCallRecorder recorder(*gl);
    gl->gl.glClientWaitSync = &ScriptedClientWaitSync;
    s_FenceAnswers = {};
    AdvanceFrames(manager, 3); // fences of frames 4, 5, 6, none signalled yet
    EXPECT_EQ(manager.GetFenceCount(), 3u);
    EXPECT_EQ(manager.GetCompletedFrame(), 0);

    // The oldest is not signalled, the younger ones are: the walk stops at once.
    s_FenceAnswers = {GL_TIMEOUT_EXPIRED, GL_ALREADY_SIGNALED, GL_ALREADY_SIGNALED};
    // Drops the queries made by the three advances above, so the count below covers one walk only.
    s_FencesAsked.clear();
    manager.AdvanceFrame();
    EXPECT_EQ(s_FencesAsked.size(), 1u);
    EXPECT_EQ(manager.GetCompletedFrame(), 0);
    // The fence of frame 7 has joined those of 4, 5 and 6, and none was removed.
    EXPECT_EQ(manager.GetFenceCount(), 4u);

    // The fences of frames 4 and 5 are signalled and that of 6 is not. Completion moves to 5, two
    // fences are deleted, and 6, 7 and 8 remain.
    s_FenceAnswers = {GL_ALREADY_SIGNALED, GL_ALREADY_SIGNALED, GL_TIMEOUT_EXPIRED};
    manager.AdvanceFrame();
    EXPECT_EQ(manager.GetCompletedFrame(), 5);
    EXPECT_EQ(manager.GetFenceCount(), 3u);
    EXPECT_EQ(recorder.Counts().glDeleteSync, 2);
    // These answers cover frames 6, 7 and 8. A query for frame 9 would get the default timeout, so
    // completion ends at 8.
    s_FenceAnswers = {GL_ALREADY_SIGNALED, GL_ALREADY_SIGNALED, GL_ALREADY_SIGNALED};
    manager.AdvanceFrame();
    EXPECT_EQ(manager.GetCompletedFrame(), 8);
    DestroyBufferManager();
}

TEST_F(GLInterfaceLevel2Test, InvalidUsageIsReportedAndNeverIndexesATarget)
{
    caps.gl.buffersBindToAnyTarget = true; // binds then use the buffer's own target index
    ConsoleCapture console;
    DataBufferGLES* buffer = GetBufferManager().AcquireBuffer(32, 11, true);
    EXPECT_NE(console.Text().find("ERROR: Invalid DataBufferGLES usage: 11\n"), std::string::npos) << console.Text();
    EXPECT_EQ(buffer->GetGLUsage(), GLenum(GL_DYNAMIC_DRAW));
    EXPECT_EQ(DataBufferTargetIndexGLES(11), kInvalidBufferTargetGLES);
    // With no valid target, each call below has to leave the buffer without storage. Flush and
    // unmap must also cope with the map having failed.
    const uint8_t bytes[32] = {};
    buffer->Upload(0, 32, bytes);
    buffer->Upload(8, 8, bytes);
    buffer->EnsureSize(64);
    EXPECT_EQ(buffer->Map(0, 32, GL_MAP_WRITE_BIT), nullptr);
    buffer->FlushMapped(0, 32);
    buffer->Unmap();
    buffer->CopyFrom(*buffer, 0, 16, 16);
    EXPECT_FALSE(buffer->IsAllocated());
    buffer->Release();
}

TEST_F(GLInterfaceLevel2Test, WholeUploadOfAnUnallocatedBufferAllocatesWithTheData)
{
    BufferManagerGLES& manager = GetBufferManager();
    DataBufferGLES* buffer = manager.AcquireBuffer(16, 0, false);
    // Moves to frame 5, so the allocated frame checked below can only come from the upload and not
    // from the acquire in frame 4.
    manager.AdvanceFrame();
    GLCallRecorder recorder(*gl);
    const uint32_t words[4] = {1, 2, 3, 4};
    buffer->Upload(0, 16, words);
    EXPECT_EQ(recorder.Counts().glBufferData, 1);
    EXPECT_EQ(recorder.Counts().glBufferSubData, 0);
    // An upload that allocates is recorded as an allocation, not as an update, so the updated
    // frame is still 0.
    EXPECT_EQ(buffer->GetUpdatedFrame(), 0);
    EXPECT_EQ(buffer->GetAllocatedFrame(), 5);
    // The source pointer is read from its start, so words[0] lands in the second element. That is
    // why mapped[1] is 1 below and no longer 2.
    buffer->Upload(4, 4, words);
    EXPECT_EQ(recorder.Counts().glBufferSubData, 1);
    EXPECT_EQ(buffer->GetUpdatedFrame(), 5);

    uint32_t* mapped = static_cast<uint32_t*>(buffer->Map(0, 16, GL_MAP_READ_BIT));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(mapped[0], 1u);
    EXPECT_EQ(mapped[1], 1u);
    buffer->Unmap();
    buffer->Release();
}

TEST_F(GLInterfaceLevel2Test, ClearedBufferReadsZero)
{
    BufferManagerGLES& manager = GetBufferManager();
    DataBufferGLES* buffer = manager.AcquireBuffer(64, 9, true);
    ASSERT_TRUE(buffer->IsAllocated());
    // Only the first eight bytes are 1; they would show through if the reuse below skipped the
    // clear.
    const uint8_t ones[64] = {1, 1, 1, 1, 1, 1, 1, 1};
    buffer->Upload(0, 64, ones);
    manager.ReleaseBuffer(buffer);
    // A request of 60 accepts sizes below 90, so the 64-byte buffer comes back. The clear has to
    // cover all 64 bytes, not just the 60 asked for.
    DataBufferGLES* again = manager.AcquireBuffer(60, 9, true);
    ASSERT_EQ(again, buffer);
    const uint8_t* mapped = static_cast<const uint8_t*>(again->Map(0, 64, GL_MAP_READ_BIT));
    ASSERT_NE(mapped, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(mapped[i], 0) << i;
    again->Unmap();
    again->Release();
}

TEST_F(GLInterfaceLevel2Test, ConstantBuffersUploadOnlyChangedContents)
{
    caps.gl.hasFenceSync = false;
    ConstantBufferSetGLES set;
    set.Add(7, 64);
    // Adding the same id and size again must not create a second entry.
    set.Add(7, 64);
    ASSERT_EQ(set.Count(), 1u);
    // The size has to match as well as the id.
    EXPECT_EQ(set.Find(7, 32, 0), -1);
    const int index = set.Find(7, 64, 2);
    ASSERT_EQ(index, 0);
    GLCallRecorder recorder(*gl);
    // Nothing has been set yet, but a new entry still uploads once, so that its GL buffer exists
    // and is bound.
    set.UploadDirty(*gl);
    EXPECT_EQ(recorder.Counts().glBufferData, 1);
    EXPECT_EQ(recorder.Counts().glBindBufferBase, 1);

    const float zero = 0.0f, one = 1.0f;
    recorder.Reset();
    // The contents start as zero, so writing 0.0f changes nothing and must not cause an upload.
    set.SetData(index, 4, &zero, 4);
    set.UploadDirty(*gl);
    EXPECT_EQ(recorder.Counts().glBufferData + recorder.Counts().glBufferSubData, 0);

    // A change while the GPU may still read the buffer moves the data into a fresh buffer.
    set.RecordUse();
    // Kept to show that the upload switches buffers. The old one was used in the current frame, so
    // it becomes the single pending buffer.
    DataBufferGLES* before = set.GetEntry(index).buffer;
    set.SetData(index, 4, &one, 4);
    set.UploadDirty(*gl);
    EXPECT_NE(set.GetEntry(index).buffer, before);
    EXPECT_EQ(GetBufferManager().GetPendingCount(), 1u);
    set.RemoveAll();
}
