/*
 * Steps realtime reflection probe updates frame by frame and checks what gets rendered, when a
 * probe becomes ready and which textures it ends up with. A test queues work with RequestUpdate
 * and calls Frame, which runs the manager's Update; the camera render loop is replaced by
 * RecordProbeRender, which writes each render to the global gProbeRenders instead of drawing.
 * SetUp empties that log and installs the hook, and TearDown removes the hook again, so both must
 * run around each test of the fixture. One plain test checks the cube face view matrices without
 * any of this.
 */
#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Probes/ReflectionProbeCapture.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <cmath>
#include <deque>
#include <vector>

namespace
{
// What the capture camera was asked to draw, frame by frame.
struct ProbeRenderLog
{
    // One inner list for each frame, holding the faces rendered in it. A frame that renders
    // nothing leaves an empty list, which is how tests count idle frames. The other lists are flat
    // and run across frames.
    std::vector<std::vector<int>> faces;
    std::vector<int32_t> cameras;
    std::vector<RenderTexture*> targets;
    std::vector<bool> insideRender;
    // Null unless a test wants each render to also look up the reflection that watchedBox would
    // receive at that moment.
    ReflectionProbes* manager = nullptr;
    AABB watchedBox;
    std::vector<float> watchedTextures;
};
// Global because the render loop hook is a plain function and can carry no state of its own.
ProbeRenderLog gProbeRenders;

// The cube face a render looks through (its explicit view), -1 for any other view.
int RenderedCubeFace(const Camera& camera)
{
    // Cube faces are rendered with a view matrix set explicitly, so a view derived from the camera
    // itself cannot be one of them.
    if (camera.IsImplicitWorldToCameraMatrix())
        return -1;
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    for (int face = 0; face < 6; ++face)
    {
        // Built at the camera's own position, so the match depends on the direction alone and
        // works wherever the probe stands.
        const Matrix4x4f expected = GetCubeFaceWorldToCamera(face, camera.GetPosition());
        bool same = true;
        for (int i = 0; i < 16; ++i)
            same = same && std::fabs(view.m_Data[i] - expected.m_Data[i]) < 1e-5f;
        if (same)
            return face;
    }
    return -1;
}

void RecordProbeRender(int, CullingOutput&, Camera& camera)
{
    // A render can also come from outside Frame, as in the off-screen pass test, and back() on an
    // empty vector would be undefined.
    if (gProbeRenders.faces.empty())
        gProbeRenders.faces.emplace_back();
    gProbeRenders.faces.back().push_back(RenderedCubeFace(camera));
    gProbeRenders.cameras.push_back(camera.GetInstanceID());
    gProbeRenders.targets.push_back(camera.GetTargetTexture());
    gProbeRenders.insideRender.push_back(GetRenderManager().IsInsideRender());
    // The lookup happens inside the render, so it sees the state that objects drawn into the
    // capture would see.
    if (gProbeRenders.manager != nullptr)
        gProbeRenders.watchedTextures.push_back(
            gProbeRenders.manager->BlendReflectionData(gProbeRenders.watchedBox, -1, 0, kReflectionProbesBlend)
                .slots[0]
                .textureID);
}

// A manager of realtime probe records, a quality level that allows them and a device that
// renders into cubes; the capture camera's renders are logged instead of drawn.
class ReflectionProbeUpdateTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        Level().realtimeReflectionProbes = true;
        // The capabilities are shared by the whole process, so the old value is kept for TearDown.
        m_CubeSupport = GetGraphicsCaps().supportsRenderToCubemap;
        GetGraphicsCaps().supportsRenderToCubemap = true;
        gProbeRenders = ProbeRenderLog();
        SetCameraRenderLoopFunction(&RecordProbeRender);
        m_Shaders.Add("Hidden/BlitCopy", 1, "_MainTex (\"Texture\", 2D) = \"white\" {}");
    }
    void TearDown() override
    {
        SetCameraRenderLoopFunction(nullptr);
        // Goes while m_Shaders, which supplied its shader, still exists: members are destroyed
        // only after TearDown returns.
        DestroyObjectNow(GetBlitCopyMaterial());
        m_Manager.reset();
        GetGraphicsCaps().supportsRenderToCubemap = m_CubeSupport;
        CameraTest::TearDown();
    }
    QualitySetting& Level() { return m_Quality.Level(); }

    // Registers a realtime probe that updates only when asked. The manager keeps the record's
    // address, and the returned reference lets a test change settings after registration. A null
    // manager means the fixture's own.
    ReflectionProbeRecord& AddRealtimeProbe(Vector3f position, int resolution = 64, ReflectionProbes* manager = nullptr)
    {
        ReflectionProbeRecord& probe = m_Records.emplace_back();
        probe.mode = ReflectionProbeRecord::kRealtime;
        probe.refreshMode = ReflectionProbeRecord::kRefreshViaScripting;
        probe.position = position;
        probe.resolution = resolution;
        probe.hdr = false;
        (manager != nullptr ? manager : m_Manager.get())->AddProbe(&probe);
        return probe;
    }
    // One frame's probe step, with its renders logged apart.
    void Frame()
    {
        // Opened before the update, so that a frame without renders still leaves its empty list.
        gProbeRenders.faces.emplace_back();
        m_Manager->Update();
    }

    TestQualityManager m_Quality;
    TestScriptMapper m_Shaders;
    bool m_CubeSupport = false;
    // A deque, because adding at its end leaves earlier elements in place; a vector could move
    // them and break the references and addresses already handed out.
    std::deque<ReflectionProbeRecord> m_Records;
    std::unique_ptr<ReflectionProbes> m_Manager = std::make_unique<ReflectionProbes>();
};

const std::vector<int> kAllProbeFaces = {0, 1, 2, 3, 4, 5};
} // namespace

TEST_F(ReflectionProbeUpdateTest, TimeSlicingSpreadsAnUpdateOverFrames)
{
    struct Case
    {
        int timeSlicing;
        std::vector<std::vector<int>> facesPerFrame;
    };
    // Each inner list is one frame. Individual faces take eight frames, six with a face each and
    // two that render nothing; all faces at once take three, again with two idle ones at the end;
    // without slicing a single frame does everything.
    const Case cases[] = {
        {ReflectionProbeRecord::kIndividualFaces, {{0}, {1}, {2}, {3}, {4}, {5}, {}, {}}},
        {ReflectionProbeRecord::kAllFacesAtOnce, {kAllProbeFaces, {}, {}}},
        {ReflectionProbeRecord::kNoTimeSlicing, {kAllProbeFaces}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.timeSlicing);
        m_Records.clear();
        m_Manager = std::make_unique<ReflectionProbes>();
        gProbeRenders.faces.clear();
        ReflectionProbeRecord& probe = AddRealtimeProbe(Vector3f(1, 2, 3));
        // A refused request returns -1, so any value from 0 up means it was accepted.
        EXPECT_GE(m_Manager->RequestUpdate(&probe, c.timeSlicing, nullptr, false), 0);
        for (size_t frame = 0; frame < c.facesPerFrame.size(); ++frame)
        {
            // Checked before each step, so the probe must stay unready until the last listed frame
            // has run. With individual faces that is still the case after seven frames, and the
            // eighth makes it ready.
            EXPECT_FALSE(probe.realtimeReady) << "frame " << frame;
            // Until it is ready, the probe hands out the default texture in place of a
            // half-rendered cube.
            EXPECT_EQ(GetReflectionProbeTextureID(probe), GetDefaultTextureID(4));
            Frame();
        }
        EXPECT_EQ(gProbeRenders.faces, c.facesPerFrame);
        ASSERT_TRUE(probe.realtimeReady);
        EXPECT_FALSE(m_Manager->IsUpdatePending(&probe));
        EXPECT_EQ(m_Manager->GetQueuedRequestCount(), 0);
        ASSERT_NE(probe.realtimeTexture, nullptr);
        EXPECT_EQ(probe.realtimeTexture->GetDimension(), RenderTexture::kDimensionCube);
        // The default resolution of AddRealtimeProbe.
        EXPECT_EQ(probe.realtimeTexture->GetWidth(), 64);
        EXPECT_EQ(GetReflectionProbeTextureID(probe), probe.realtimeTexture->GetTextureID());
    }
}

TEST_F(ReflectionProbeUpdateTest, RequestsAreRefusedOrIgnoredWhereTheyCannotRun)
{
    ReflectionProbeRecord stray;
    stray.mode = ReflectionProbeRecord::kRealtime;
    EXPECT_EQ(m_Manager->RequestUpdate(&stray, ReflectionProbeRecord::kAllFacesAtOnce, nullptr, false), -1)
        << "not registered";
    EXPECT_EQ(m_Manager->RequestUpdate(nullptr, ReflectionProbeRecord::kAllFacesAtOnce, nullptr, false), -1);

    ReflectionProbeRecord& baked = AddRealtimeProbe(Vector3f(0, 0, 0));
    // Changed after registration, so the refusal comes from the mode and not from the probe being
    // unknown.
    baked.mode = ReflectionProbeRecord::kBaked;
    EXPECT_EQ(m_Manager->RequestUpdate(&baked, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false), -1)
        << "only realtime probes render at once";
    EXPECT_EQ(m_Manager->GetQueuedRequestCount(), 0);

    ReflectionProbeRecord& probe = AddRealtimeProbe(Vector3f(5, 0, 0));
    m_Manager->RequestUpdate(&probe, ReflectionProbeRecord::kIndividualFaces, nullptr, false);
    // Six faces and the two steps that follow them, one queue entry for each frame of the update.
    EXPECT_EQ(m_Manager->GetQueuedRequestCount(), 8);
    Frame();
    EXPECT_EQ(m_Manager->GetQueuedRequestCount(), 7);
    m_Manager->RequestUpdate(&probe, ReflectionProbeRecord::kIndividualFaces, nullptr, false);
    EXPECT_EQ(m_Manager->GetQueuedRequestCount(), 7) << "a pending probe is not queued again";
    m_Manager->RequestUpdate(&probe, ReflectionProbeRecord::kAllFacesAtOnce, nullptr, true);
    // The seven remaining steps are dropped before the three of the new request go in; adding to
    // them would give 10.
    EXPECT_EQ(m_Manager->GetQueuedRequestCount(), 3) << "a forced request starts over";
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_TRUE(probe.realtimeReady);
}

TEST_F(ReflectionProbeUpdateTest, NothingRendersWhileTheQualityLevelForbidsRealtimeProbes)
{
    ReflectionProbeRecord& probe = AddRealtimeProbe(Vector3f(0, 0, 0));
    // Such a probe is queued by Update itself, which is why this test never calls RequestUpdate.
    probe.refreshMode = ReflectionProbeRecord::kRefreshEveryFrame;
    probe.timeSlicingMode = ReflectionProbeRecord::kNoTimeSlicing;
    Level().realtimeReflectionProbes = false;
    Frame();
    Frame();
    EXPECT_TRUE(m_Manager->IsUpdatePending(&probe));
    EXPECT_EQ(m_Manager->GetQueuedRequestCount(), 1) << "the every-frame request waits, once";
    // The camera list is checked because the face log already holds two empty frames.
    EXPECT_TRUE(gProbeRenders.cameras.empty());

    Level().realtimeReflectionProbes = true;
    // The request that was waiting runs in the first frame that allows it, with no new call.
    Frame();
    EXPECT_TRUE(probe.realtimeReady);
    Frame();
    EXPECT_EQ(gProbeRenders.faces.back(), kAllProbeFaces) << "an every-frame probe renders every frame";
}

TEST_F(ReflectionProbeUpdateTest, ProbesOfEqualSettingsShareCaptureTargets)
{
    ReflectionProbeRecord& first = AddRealtimeProbe(Vector3f(0, 0, 0));
    ReflectionProbeRecord& second = AddRealtimeProbe(Vector3f(10, 0, 0));
    // Differs from the other two only in position and resolution. Since position does not keep the
    // first two from sharing, it is the resolution that calls for a second capture.
    ReflectionProbeRecord& small = AddRealtimeProbe(Vector3f(20, 0, 0), 32);
    // Each update finishes in its own frame before the next is requested, so the two never need
    // the shared targets at once.
    for (ReflectionProbeRecord* probe : {&first, &second})
    {
        m_Manager->RequestUpdate(probe, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false);
        Frame();
    }
    EXPECT_EQ(m_Manager->GetCaptureCount(), 1);
    ASSERT_TRUE(first.realtimeReady && second.realtimeReady);
    EXPECT_NE(first.realtimeTexture, second.realtimeTexture) << "each probe keeps a texture of its own";

    m_Manager->RequestUpdate(&small, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false);
    Frame();
    EXPECT_EQ(m_Manager->GetCaptureCount(), 2);
    ASSERT_NE(small.realtimeTexture, nullptr);
    EXPECT_EQ(small.realtimeTexture->GetWidth(), 32);

    // A second update of the first probe hands its old texture to the pool, shape intact.
    RenderTexture* old = first.realtimeTexture;
    m_Manager->RequestUpdate(&first, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false);
    Frame();
    EXPECT_NE(first.realtimeTexture, old);
    EXPECT_NE(RenderTexture::FindByInstanceID(old->GetInstanceID()), nullptr);
    // Updating again reuses the existing capture, so the count does not grow with the number of
    // updates.
    EXPECT_EQ(m_Manager->GetCaptureCount(), 2);
}

TEST_F(ReflectionProbeUpdateTest, RemovingAProbeMidUpdateDropsItsRequestsAndTexture)
{
    ReflectionProbeRecord& probe = AddRealtimeProbe(Vector3f(0, 0, 0));
    // A complete update comes first, so that the probe owns a finished texture when it is removed
    // in the middle of the second one.
    m_Manager->RequestUpdate(&probe, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false);
    Frame();
    // The id is kept rather than the pointer, because removal destroys the texture and only a
    // lookup by id can show that.
    const int32_t textureID = probe.realtimeTexture->GetInstanceID();
    m_Manager->RequestUpdate(&probe, ReflectionProbeRecord::kIndividualFaces, nullptr, false);
    // Runs one of the eight steps, so seven are still queued at the removal.
    Frame();
    m_Manager->RemoveProbe(&probe);
    EXPECT_EQ(m_Manager->GetQueuedRequestCount(), 0);
    EXPECT_FALSE(m_Manager->IsUpdatePending(&probe));
    EXPECT_EQ(probe.capture, nullptr);
    EXPECT_FALSE(probe.realtimeReady);
    EXPECT_EQ(RenderTexture::FindByInstanceID(textureID), nullptr);
    // A leftover step would render here and put a face into this frame's list.
    Frame();
    EXPECT_TRUE(gProbeRenders.faces.back().empty());
}

TEST_F(ReflectionProbeUpdateTest, OtherProbesShowTheDefaultCubeWhileOneRenders)
{
    ReflectionProbeRecord& shown = AddRealtimeProbe(Vector3f(0, 0, 0));
    ReflectionProbeRecord& rendering = AddRealtimeProbe(Vector3f(100, 0, 0));
    m_Manager->RequestUpdate(&shown, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false);
    Frame();
    ASSERT_TRUE(shown.realtimeReady);
    const float shownTexture = float(shown.realtimeTexture->GetTextureID());

    // Set only after the first probe's update, so that watchedTextures holds just the six renders
    // of the second.
    gProbeRenders.manager = m_Manager.get();
    gProbeRenders.watchedBox.m_Center = Vector3f(0, 0, 0);
    gProbeRenders.watchedBox.m_Extent = Vector3f(1, 1, 1);
    m_Manager->RequestUpdate(&rendering, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false);
    Frame();
    ASSERT_EQ(gProbeRenders.watchedTextures.size(), 6u);
    // The first probe is ready and covers the box, yet during the capture the default texture is
    // found in its place. The lookup after the frame finds its own texture again.
    for (float texture : gProbeRenders.watchedTextures)
        EXPECT_EQ(texture, float(GetDefaultTextureID(4)));
    EXPECT_EQ(m_Manager->BlendReflectionData(gProbeRenders.watchedBox, -1, 0, kReflectionProbesBlend).slots[0].textureID,
        shownTexture);
}

TEST_F(ReflectionProbeUpdateTest, TheHiddenCaptureCameraNeverStaysCurrent)
{
    Camera& main = MakeCamera("main");
    // Gives the update a current camera to restore; with none set, the check at the end would
    // prove little.
    GetRenderManager().SetCurrentCamera(&main);
    ReflectionProbeRecord& probe = AddRealtimeProbe(Vector3f(0, 0, 0));
    m_Manager->RequestUpdate(&probe, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false);
    Frame();
    Camera* capture = m_Manager->GetCaptureCamera();
    ASSERT_NE(capture, nullptr);
    // One camera renders all six faces.
    EXPECT_EQ(gProbeRenders.cameras, std::vector<int32_t>(6, capture->GetInstanceID()));
    EXPECT_EQ(capture->GetGameObjectPtr()->GetName(), std::string("Reflection Probes Camera"));
    EXPECT_EQ(capture->GetGameObjectPtr()->GetHideFlags(), 61);
    EXPECT_FALSE(capture->GetEnabled());
    EXPECT_EQ(GetRenderManager().GetCurrentCamera(), &main);
    // The target and the face are cleared as well, so the camera keeps no hold on a capture
    // texture between updates.
    EXPECT_EQ(capture->GetTargetTexture(), nullptr);
    EXPECT_EQ(capture->GetTargetCubeFace(), -1);
}

// The off-screen pass of the render manager ends with the probes' captures, still inside the
// render, so that cameras the captures add or remove wait for the pass's end like any other.
TEST_F(ReflectionProbeUpdateTest, TheOffscreenCameraPassRendersThePendingProbesInsideTheRender)
{
    // Noted before the call below, so that the end of the test destroys the global manager only if
    // there was none beforehand.
    const bool ownManager = GetReflectionProbes() == nullptr;
    CreateReflectionProbes();
    ReflectionProbes& global = *GetReflectionProbes();
    // Registered with the global manager, since that is the one the off-screen pass updates; the
    // fixture's own is not involved.
    ReflectionProbeRecord& probe = AddRealtimeProbe(Vector3f(0, 0, 0), 16, &global);
    ASSERT_GE(global.RequestUpdate(&probe, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false), 0);
    GetRenderManager().RenderOffscreenCameras();
    EXPECT_EQ(gProbeRenders.insideRender, std::vector<bool>(6, true));
    EXPECT_TRUE(probe.realtimeReady);
    EXPECT_FALSE(GetRenderManager().IsInsideRender());
    // The record dies with the fixture while the global manager may live on, so its address must
    // not stay registered.
    global.RemoveProbe(&probe);
    if (ownManager)
        DestroyReflectionProbes();
}

TEST(ReflectionProbeCaptureTest, EachFaceLooksAlongItsAxis)
{
    // Away from the origin, so that the translation is tested along with the rotation.
    const Vector3f position(3, -2, 7);
    const Vector3f axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        const Matrix4x4f view = GetCubeFaceWorldToCamera(face, position);
        // A point two units out along the face's axis must land straight ahead of the camera. For
        // face 0 the world point (5, -2, 7) becomes (0, 0, -2).
        const Vector3f ahead = view.MultiplyPoint3(position + axes[face] * 2.0f);
        EXPECT_NEAR(ahead.x, 0.0f, 1e-6f);
        EXPECT_NEAR(ahead.y, 0.0f, 1e-6f);
        EXPECT_NEAR(ahead.z, -2.0f, 1e-6f) << "cameras look down their -z";
        EXPECT_EQ(view.MultiplyPoint3(position), Vector3f(0, 0, 0));
    }
}

TEST_F(ReflectionProbeUpdateTest, APlanarProbeRendersOnceIntoAFlatTarget)
{
    ReflectionProbeRecord& probe = AddRealtimeProbe(Vector3f(0, 1, 0), 32);
    // Set before the request, so the update already treats the probe as planar.
    probe.type = ReflectionProbeRecord::kPlanar;
    m_Manager->RequestUpdate(&probe, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false);
    Frame();
    // A single render whose view matches no cube face.
    EXPECT_EQ(gProbeRenders.faces.back(), std::vector<int> {-1});
    ASSERT_TRUE(probe.realtimeReady);
    EXPECT_EQ(probe.realtimeTexture->GetDimension(), RenderTexture::kDimension2D);
    // Planar and cube probes are captured by the same camera, so settings left behind would leak
    // into the next capture.
    Camera* capture = m_Manager->GetCaptureCamera();
    EXPECT_FALSE(capture->GetOrthographic()) << "the capture camera's settings come back";
    EXPECT_EQ(capture->GetTargetTexture(), nullptr);
}

TEST_F(ReflectionProbeUpdateTest, AGivenTargetReceivesTheRenderAndTheProbeKeepsItsTexture)
{
    ReflectionProbeRecord& probe = AddRealtimeProbe(Vector3f(0, 0, 0));
    m_Manager->RequestUpdate(&probe, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false);
    Frame();
    RenderTexture* own = probe.realtimeTexture;
    ASSERT_NE(own, nullptr);

    // A cube of the same 64 pixels as the probe, borrowed from the pool; the test has to give it
    // back at the end.
    RenderTexture* given = RenderTexture::EnsureCreated(GetRenderBufferManager().GetTempBuffer(
        64, 64, 2, RenderTexture::kFormatDefault, RenderBufferManager::kRequestCube));
    ASSERT_NE(given, nullptr);
    // Drops the six targets logged by the first update.
    gProbeRenders.targets.clear();
    RecordingGfxDevice& device = GetCamerasTestDevice();
    // The device may record a copy either as a draw or as a drawn chunk, so both are counted, and
    // only the growth since here matters.
    const size_t copies = device.m_Draws.size() + device.Recorder().m_DrawnChunks.size();
    m_Manager->RequestUpdate(&probe, ReflectionProbeRecord::kNoTimeSlicing, given, false);
    Frame();
    // The faces are drawn into a square temporary of the given target's size, then copied in.
    ASSERT_EQ(gProbeRenders.targets.size(), 6u);
    // Neither the given texture nor the probe's own is rendered into directly.
    for (RenderTexture* target : gProbeRenders.targets)
    {
        ASSERT_NE(target, nullptr);
        EXPECT_NE(target, given);
        EXPECT_NE(target, own);
        EXPECT_EQ(target->GetWidth(), given->GetWidth());
    }
    EXPECT_EQ(device.m_Draws.size() + device.Recorder().m_DrawnChunks.size() - copies, 6u) << "one copy per face";
    EXPECT_TRUE(given->IsCreated());
    // Rendering into a given target leaves the probe's earlier result in place, and the probe
    // stays ready.
    EXPECT_EQ(probe.realtimeTexture, own);
    EXPECT_TRUE(probe.realtimeReady);
    EXPECT_FALSE(m_Manager->IsUpdatePending(&probe));
    GetRenderBufferManager().ReleaseTempBuffer(given);
}
