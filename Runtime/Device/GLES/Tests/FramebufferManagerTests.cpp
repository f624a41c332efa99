/*
 * Checks how render targets are chosen, cached and switched. Activating a target only records it
 * as pending, and FlushTarget later binds it and does the work that goes with the switch, such as
 * viewport, mipmaps and clears. Framebuffers are cached per distinct set of surfaces and belong to
 * one context, so destroying a surface has to reach the pending target, the current target, the
 * mipmap queue and the caches of other contexts. Most tests therefore look at the state both
 * before and after a flush, and step back to the default target before destroying their surfaces.
 */
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"

#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/Tests/SurfaceTestSupport.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"

#include <string>
#include <vector>

namespace
{
// Names of the hooked GL calls in the order they were made. It is shared by the hooks below and
// outlives a test, so it has to be cleared before a sequence is recorded.
std::vector<std::string> s_FlushCalls;

// Like the hooks after it, logs its name and then forwards to the real function. GL state thus
// still changes as usual, and pixels read back after a hooked flush are real.
void GL_APIENTRY OrderBindFramebuffer(GLenum target, GLuint framebuffer)
{
    s_FlushCalls.push_back("bind");
    GLCallRecorder::Real().glBindFramebuffer(target, framebuffer);
}
void GL_APIENTRY OrderViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    s_FlushCalls.push_back("viewport");
    GLCallRecorder::Real().glViewport(x, y, width, height);
}
void GL_APIENTRY OrderScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    s_FlushCalls.push_back("scissor");
    GLCallRecorder::Real().glScissor(x, y, width, height);
}
void GL_APIENTRY OrderGenerateMipmap(GLenum target)
{
    s_FlushCalls.push_back("mipmap");
    GLCallRecorder::Real().glGenerateMipmap(target);
}
void GL_APIENTRY OrderInvalidate(GLenum target, GLsizei count, const GLenum* attachments)
{
    s_FlushCalls.push_back("invalidate");
    GLCallRecorder::Real().glInvalidateFramebuffer(target, count, attachments);
}
void GL_APIENTRY OrderClear(GLbitfield bits)
{
    s_FlushCalls.push_back("clear");
    GLCallRecorder::Real().glClear(bits);
}
} // namespace

TEST(FramebufferKeyTest, DepthFieldsCountOnlyWhenBothKeysHaveDepth)
{
    FramebufferKeyGLES a;
    a.colorCount = 1;
    a.colorTextures[0] = 7;
    FramebufferKeyGLES b = a;
    b.depthRenderbuffer = 5; // without the depth flag the field is not part of the key
    EXPECT_TRUE(a == b);
    // With the flag on both sides the renderbuffer now counts, and 0 sorts before 5. It is set
    // back to 0 afterwards so that the mip level alone decides the next comparison.
    a.hasDepth = b.hasDepth = true;
    EXPECT_TRUE(a < b);
    b.depthRenderbuffer = 0;
    b.mipLevel = -1; // signed: below 0
    EXPECT_TRUE(b < a);
    b.mipLevel = 0;
    // colorCount is 1, so slot 1 is ignored and leftovers in unused slots cannot split the cache.
    b.colorTextures[1] = 9; // beyond the colour count
    EXPECT_TRUE(a == b);
}

using FramebufferManagerTest = SurfaceTestGLES;

TEST_F(FramebufferManagerTest, OneFramebufferPerDistinctSetAndTheSameTargetTwiceDoesNothing)
{
    RenderSurfaceGLES* color = MakeColorSurface(32, 32);
    RenderSurfaceGLES* depth = MakeDepthSurface(32, 32);
    // Taken as a baseline because the manager may already hold framebuffers; the later checks
    // compare against it.
    const size_t before = manager->CachedFramebufferCount();
    EXPECT_TRUE(manager->SetRenderTargets(SetupOf(color, depth)));
    const GLuint framebuffer = manager->PendingFramebuffer();
    EXPECT_TRUE(gl->CheckFramebuffer(framebuffer));
    manager->FlushTarget();
    // The same set is already current after the flush, so the call reports no change and leaves
    // nothing to flush.
    EXPECT_FALSE(manager->SetRenderTargets(SetupOf(color, depth)));
    EXPECT_FALSE(manager->IsChangePending());

    // The force flag makes the same set pending again, but it still finds the cached framebuffer
    // instead of creating a second one.
    RenderTargetSetup forced = SetupOf(color, depth);
    forced.flags = kRenderTargetForceSet;
    EXPECT_TRUE(manager->SetRenderTargets(forced));
    EXPECT_TRUE(manager->IsChangePending());
    EXPECT_EQ(manager->PendingFramebuffer(), framebuffer);
    // Leaving out the depth surface makes another key, hence two new framebuffers in total.
    EXPECT_TRUE(manager->SetRenderTargets(SetupOf(color)));
    EXPECT_NE(manager->PendingFramebuffer(), framebuffer);
    EXPECT_EQ(manager->CachedFramebufferCount(), before + 2);

    // Leaves the surfaces first, since destroying an active target logs a warning and switches
    // targets by itself. Destroying them then drops both cached framebuffers.
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, false);
    DestroySurface(color);
    DestroySurface(depth);
    EXPECT_EQ(manager->CachedFramebufferCount(), before);
}

TEST_F(FramebufferManagerTest, EmptySurfacesFallBackToTheDefaultOnes)
{
    // A zero in either dimension makes a surface empty: here only the height is set, while the
    // depth copy below has its height cleared but keeps the other fields of a real surface.
    RenderSurfaceGLES empty = {};
    empty.isColor = true;
    empty.height = 32;
    RenderSurfaceGLES* depth = MakeDepthSurface(32, 32);
    RenderSurfaceGLES emptyDepth = *depth;
    emptyDepth.height = 0;
    manager->ActivateTarget(SetupOf(&empty, &emptyDepth));
    const RenderTargetSetup& pending = manager->PendingTarget();
    EXPECT_EQ(pending.color[0], &manager->DefaultColor());
    EXPECT_EQ(pending.depthSurface, &manager->DefaultDepth());
    // Name 0 is GL's default framebuffer, so no framebuffer object is involved.
    EXPECT_EQ(manager->PendingFramebuffer(), 0u);
    EXPECT_EQ(manager->RequestedViewport(),
        (RectInt {0, 0, GetMasterBackBufferWidthGLES(), GetMasterBackBufferHeightGLES()}));

    manager->FlushTarget();
    EXPECT_EQ(gl->BoundFramebuffer(0), 0u);
    ClearBound(0, 1, 0, 1);
    EXPECT_EQ(ReadPixel(128, 128), (std::array<uint8_t, 4> {0, 255, 0, 255}));
    DestroySurface(depth);
}

TEST_F(FramebufferManagerTest, FirstFlushOfAFrameClearsTheBackBufferOnceInOrder)
{
    // Both flags are set by hand so that the invalidate and the clear happen whatever the driver
    // is.
    caps.gl.clearAtLoad = true;
    caps.gl.discardAtLoad = true;
    // Fills the back buffer with red, so that the black read after the flush proves that the clear
    // took place.
    ClearBound(1, 0, 0, 1);
    // Leaving this surface is what puts the mipmap step into the recorded sequence.
    RenderSurfaceGLES* mipmapped = MakeColorSurface(16, 16, 0, kSurfaceMipMapped | kSurfaceGenerateMips);
    manager->ActivateTarget(SetupOf(mipmapped));
    manager->FlushTarget();

    GLCallRecorder recorder(*gl);
    gl->gl.glBindFramebuffer = &OrderBindFramebuffer;
    gl->gl.glViewport = &OrderViewport;
    gl->gl.glScissor = &OrderScissor;
    gl->gl.glGenerateMipmap = &OrderGenerateMipmap;
    gl->gl.glInvalidateFramebuffer = &OrderInvalidate;
    gl->gl.glClear = &OrderClear;
    s_FlushCalls.clear();
    // What BeginFrame does.
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, true);
    // Activation alone makes none of the hooked calls; they all wait for the flush.
    EXPECT_TRUE(s_FlushCalls.empty());
    manager->FlushTarget();
    // The bind comes first because invalidate and clear act on the bound framebuffer, and by the
    // time mipmaps are built the texture is no longer the target. The scissor box precedes the
    // clear, which it can restrict. Invalidating after the clear would allow the driver to drop
    // the cleared pixels.
    EXPECT_EQ(s_FlushCalls, (std::vector<std::string> {"bind", "viewport", "scissor", "mipmap", "invalidate", "clear"}));
    EXPECT_EQ(ReadPixel(10, 10), (std::array<uint8_t, 4> {0, 0, 0, 255}));

    // Later flushes of the frame keep what was drawn.
    ClearBound(1, 0, 0, 1);
    s_FlushCalls.clear();
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, false);
    manager->FlushTarget();
    // The back buffer is already current and the frame's clear is done, so the flush has nothing
    // to send.
    EXPECT_TRUE(s_FlushCalls.empty());
    EXPECT_EQ(ReadPixel(10, 10), (std::array<uint8_t, 4> {255, 0, 0, 255}));
    DestroySurface(mipmapped);
}

TEST_F(FramebufferManagerTest, AutomaticMipmapsAreMadeAfterTheTargetIsLeft)
{
    RenderSurfaceGLES* mipmapped = MakeColorSurface(16, 16, 0, kSurfaceMipMapped | kSurfaceGenerateMips);
    GLCallRecorder recorder(*gl);
    manager->ActivateTarget(SetupOf(mipmapped));
    manager->FlushTarget();
    EXPECT_EQ(recorder.Counts().glGenerateMipmap, 0);
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, false);
    // Choosing another target is not enough: the mipmapped surface stays bound until the flush,
    // and its levels are built then.
    EXPECT_EQ(recorder.Counts().glGenerateMipmap, 0);
    manager->FlushTarget();
    EXPECT_EQ(recorder.Counts().glGenerateMipmap, 1);
    manager->ActivateTarget(SetupOf(mipmapped));
    manager->FlushTarget();
    // Destroyed while queued: the queue forgets it.
    DestroySurface(mipmapped);
    EXPECT_TRUE(manager->Device().MipmapQueue().empty());
}

TEST_F(FramebufferManagerTest, DestroyingThePendingTargetFallsBackToTheBackBuffer)
{
    RenderSurfaceGLES* color = MakeColorSurface(32, 32);
    manager->ActivateTarget(SetupOf(color));
    {
        // Scoped so that this capture ends before the one at the end of the test starts.
        ConsoleCapture console;
        DestroySurface(color);
        EXPECT_NE(console.Text().find("RenderTexture warning: Destroying active render texture. Switching to main context."),
            std::string::npos);
    }
    EXPECT_EQ(manager->PendingTarget().color[0], &manager->DefaultColor());
    manager->FlushTarget();
    EXPECT_EQ(gl->BoundFramebuffer(0), 0u);
    ClearBound(0, 0, 1, 1);
    EXPECT_EQ(ReadPixel(200, 200), (std::array<uint8_t, 4> {0, 0, 255, 255}));

    // Destroyed while still current behind another pending target: the current target forgets
    // the freed record, so the next target change (before any flush) does not read it.
    RenderSurfaceGLES* current = MakeColorSurface(16, 16);
    manager->ActivateTarget(SetupOf(current));
    manager->FlushTarget();
    RenderSurfaceGLES* next = MakeColorSurface(16, 16);
    manager->ActivateTarget(SetupOf(next));
    DestroySurface(current);
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, false);
    manager->FlushTarget();
    DestroySurface(next);

    // A surface that is not part of the target goes quietly.
    RenderSurfaceGLES* other = MakeColorSurface(8, 8);
    // Caches a framebuffer for the surface without making it a target, so destroying it has
    // something to remove but no reason to warn.
    manager->GetOrCreateFramebuffer(SetupOf(other));
    ConsoleCapture console;
    DestroySurface(other);
    EXPECT_EQ(console.Text().find("RenderTexture warning"), std::string::npos);
}

TEST_F(FramebufferManagerTest, OtherContextsDeleteTheirFramebuffersWhenSelectedAgain)
{
    // Made-up pointer values that merely tell the two contexts apart.
    void* const second = reinterpret_cast<void*>(uintptr_t(2));
    void* const master = reinterpret_cast<void*>(uintptr_t(1));
    RenderSurfaceGLES* color = MakeColorSurface(32, 32);
    // Gives the first manager a framebuffer for the surface too, so that both contexts hold one
    // when it is destroyed. GL does not share framebuffer objects between contexts.
    manager->GetOrCreateFramebuffer(SetupOf(color));
    device->SetActiveContext(second);
    FramebufferManagerGLES& other = device->GetFramebufferManager();
    ASSERT_NE(&other, manager);
    other.ActivateTarget(SetupOf(color));
    const size_t otherCount = other.CachedFramebufferCount();

    device->SetActiveContext(master);
    DestroySurface(color);
    // The count stays the same for now: the name means nothing in the active context, so the
    // deletion waits until its own context is selected.
    EXPECT_EQ(other.CachedFramebufferCount(), otherCount);
    // The other context no longer targets the freed record.
    EXPECT_EQ(other.PendingTarget().colorCount, 0);
    // Starts after the surface is destroyed, so the one deletion counted is the postponed one.
    GLCallRecorder recorder(*gl);
    device->SetActiveContext(second);
    EXPECT_EQ(other.CachedFramebufferCount(), otherCount - 1);
    EXPECT_EQ(recorder.Counts().glDeleteFramebuffers, 1);
    // Makes the first context active again before the fixture tears down.
    device->SetActiveContext(master);
}

TEST_F(FramebufferManagerTest, StoreActionDontCareInvalidatesWhenTheTargetIsLeft)
{
    RenderSurfaceGLES* color = MakeColorSurface(32, 32);
    RenderSurfaceGLES* depth = MakeDepthSurface(32, 32);
    manager->ActivateTarget(SetupOf(color, depth));
    manager->FlushTarget();
    // Set after the flush, while the surface is the current target, so it takes effect on leaving.
    color->storeAction = kSurfaceStoreDontCare;
    GLCallRecorder recorder(*gl);
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, false);
    // Happens at activation and not at the flush, because the old framebuffer has to be still
    // bound for its contents to be invalidated.
    EXPECT_EQ(recorder.Counts().glInvalidateFramebuffer, 1);
    // The request holds for one use. It falls back to keep, which is why returning to the surface
    // leaves the count at 1.
    EXPECT_EQ(color->storeAction, kSurfaceStoreKeep);
    manager->FlushTarget();
    manager->ActivateTarget(SetupOf(color, depth));
    EXPECT_EQ(recorder.Counts().glInvalidateFramebuffer, 1);
    manager->ActivateByIndex(FramebufferManagerGLES::kTargetDefault, false);
    DestroySurface(color);
    DestroySurface(depth);
}
