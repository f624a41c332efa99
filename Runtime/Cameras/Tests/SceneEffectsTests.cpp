// Halos, lens flares and projectors on the recording device.
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Effects/EffectVertex.h"
#include "Runtime/Cameras/Effects/FlareLayer.h"
#include "Runtime/Cameras/Effects/FlareManager.h"
#include "Runtime/Cameras/Effects/HaloManager.h"
#include "Runtime/Cameras/Effects/Projector.h"
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IRaycast.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Texture2D.h"

#include <initializer_list>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

namespace
{
// A camera at the origin looking down +z, the current camera, with a job system and the effect
// shaders registered.
class SceneEffectsTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (GetJobQueue() == nullptr)
        {
            // Only a job system made here is destroyed in TearDown; one that already runs is left
            // alone.
            CreateJobSystem();
            m_CreatedJobs = true;
        }
        // The number is the pass count of the test shader; the effects find their shaders by these
        // names.
        m_Shaders.Add("Hidden/Internal-Halo", 1);
        m_Shaders.Add("Hidden/Internal-Flare", 1);
        m_Camera = &MakeCamera("Effects");
        GetRenderManager().SetCurrentCamera(m_Camera);
    }
    void TearDown() override
    {
        // The render manager must not point to the camera once the base class tears down.
        GetRenderManager().SetCurrentCamera(nullptr);
        for (Object* object : m_Objects)
            DestroyObjectNow(object);
        CameraTest::TearDown();
        // The job system goes last, after the cameras and objects whose work might use it.
        if (m_CreatedJobs)
            DestroyJobSystem();
    }
    size_t DrawnChunks() { return GetCamerasTestDevice().Recorder().m_DrawnChunks.size(); }
    const RecordingDynamicVBO::ChunkRecord* LastDrawnChunk()
    {
        RecordingDynamicVBO& recorder = GetCamerasTestDevice().Recorder();
        return recorder.m_DrawnChunks.empty() ? nullptr : recorder.Find(recorder.m_DrawnChunks.back());
    }

    TestScriptMapper m_Shaders;
    Camera* m_Camera = nullptr;
    bool m_CreatedJobs = false;
    std::vector<Object*> m_Objects;
};
} // namespace

TEST(HaloManager, IdsFollowTheLastRecord)
{
    HaloManager halos;
    EXPECT_EQ(halos.AddHalo(), 1);
    EXPECT_EQ(halos.AddHalo(), 2);
    EXPECT_EQ(halos.AddHalo(), 3);
    halos.RemoveHalo(3);
    // With 1 and 2 left, the new id is one above the last record's, so 3 is handed out again; an
    // empty list starts over at 1.
    EXPECT_EQ(halos.AddHalo(), 3);
    halos.RemoveHalo(99);
    EXPECT_EQ(halos.GetHalos().size(), 3u) << "an unknown id changes nothing";
    for (int id : {1, 2, 3})
        halos.RemoveHalo(id);
    EXPECT_EQ(halos.AddHalo(), 1);
    EXPECT_EQ(halos.GetHalos()[0].color, ColorRGBA32(0, 0, 0, 255));
}

// At one size in front of the camera a halo is invisible, at two sizes it is full.
TEST(HaloManager, HalosFadeOutWithinTwoSizesOfTheCamera)
{
    HaloRecord halo;
    halo.size = 1.0f;
    halo.color = ColorRGBA32(200, 100, 50, 255);
    EffectVertex vertices[HaloManager::kVerticesPerHalo];
    struct FadeCase
    {
        float z;
        ColorRGBA32 expected;
    };
    // View space looks down -z, so these halos are 1, 2 and 5 units ahead. With size 1 the fade
    // ends at distance 2; at 5 the colour must not grow beyond its own value. Alpha fades with the
    // other channels.
    for (const FadeCase& test : {FadeCase {-1.0f, ColorRGBA32(0, 0, 0, 0)},
             FadeCase {-2.0f, ColorRGBA32(200, 100, 50, 255)}, FadeCase {-5.0f, ColorRGBA32(200, 100, 50, 255)}})
    {
        halo.viewPosition = Vector3f(0.0f, 0.0f, test.z);
        FillHaloVertices(halo, false, vertices);
        for (const EffectVertex& vertex : vertices)
            EXPECT_EQ(vertex.color, test.expected) << "z " << test.z;
    }
    // The strip: doubled centres at both ends, raised a third of the size towards the camera.
    EXPECT_FLOAT_EQ(vertices[0].position.z, -5.0f + 0.333f);
    // The loop leaves the vertices of its last case, z -5, and these checks use them. Equal
    // vertices at the ends of a strip make triangles without area, which lets many halos follow
    // each other in one strip.
    EXPECT_EQ(vertices[0].position, vertices[1].position);
    EXPECT_EQ(vertices[19].position, vertices[20].position);
    EXPECT_EQ(vertices[2].position, Vector3f(-1.0f, 0.0f, -5.0f)) << "L";
    EXPECT_EQ(vertices[18].position, vertices[2].position) << "the fan closes on L";
}

// 65 visible halos: two jobs (64 and 1), one draw of 65 x 21 vertices; halos behind the camera or
// on a layer it does not see are left out but still get their view position.
TEST_F(SceneEffectsTest, VisibleHalosAreDrawnInOneDrawFromJobsOf64)
{
    // The manager is not the test's own, so the halos added here are removed again at the end.
    HaloManager& halos = *GetHaloManager();
    std::vector<int32_t> ids;
    for (int i = 0; i < 65; ++i)
    {
        ids.push_back(halos.AddHalo());
        halos.UpdateHalo(
            ids.back(), Vector3f(float(i) * 0.1f, 0.0f, 10.0f), ColorRGBA32(255, 255, 255, 255), 1, nullptr, 1.0f);
    }
    const int32_t behind = halos.AddHalo();
    halos.UpdateHalo(behind, Vector3f(0.0f, 0.0f, -10.0f), ColorRGBA32(255, 255, 255, 255), 1, nullptr, 1.0f);
    const int32_t hidden = halos.AddHalo();
    // In front of the camera but on bit 5, which the culling mask below leaves out.
    halos.UpdateHalo(hidden, Vector3f(0.0f, 0.0f, 10.0f), ColorRGBA32(255, 255, 255, 255), 1 << 5, nullptr, 1.0f);
    m_Camera->SetCullingMask(~(1u << 5));

    // Its visible nodes stay empty: halos come from the manager's own records and not from culled
    // renderers.
    CullingOutput output;
    const size_t drawn = DrawnChunks();
    halos.RenderRenderable(output, GetDefaultPassContext());
    EXPECT_EQ(halos.GetLastJobCount(), 2);
    ASSERT_EQ(DrawnChunks(), drawn + 1);
    const RecordingDynamicVBO::ChunkRecord* chunk = LastDrawnChunk();
    ASSERT_NE(chunk, nullptr);
    // 65 x 21 = 1365; with the two left-out halos it would be 67 x 21 = 1407.
    EXPECT_EQ(chunk->vertexCount, 65u * 21u);
    EXPECT_EQ(chunk->topology, int(kPrimitiveTriangleStrip));
    EXPECT_EQ(chunk->stride, 24u);
    // Record 65 is the halo behind the camera: world z -10 becomes +10 in view space, where the
    // camera looks down -z.
    EXPECT_FLOAT_EQ(halos.GetHalos()[65].viewPosition.z, 10.0f) << "refreshed though not drawn";

    // A replacement shader draws no halos.
    output.replacementShader = m_Shaders.Add("Test/Replacement", 1);
    halos.RenderRenderable(output, GetDefaultPassContext());
    EXPECT_EQ(DrawnChunks(), drawn + 1);
    for (int32_t id : ids)
        halos.RemoveHalo(id);
    halos.RemoveHalo(behind);
    halos.RemoveHalo(hidden);
}

namespace
{
// A std::map keeps its entries in place, so a pointer handed out by the resolver stays valid while
// others are added.
std::map<int32_t, FlareDescription> gTestFlares;
const FlareDescription* ResolveTestFlare(int32_t id)
{
    const auto found = gTestFlares.find(id);
    return found != gTestFlares.end() ? &found->second : nullptr;
}
} // namespace

TEST(FlareManager, AtlasCellsFollowTheLayout)
{
    float cell[4];
    // The result is left, right, top and bottom. The cell covers 0.5 to 1 both ways and is drawn
    // in by the insets: 0.5 + 0.01 = 0.51 and 1 - 0.01 = 0.99 across, 0.52 and 0.98 down.
    GetFlareAtlasCell(3, 3, 0.01f, 0.02f, cell);
    EXPECT_FLOAT_EQ(cell[0], 0.51f) << "the lower-right cell of a 2 x 2 grid";
    EXPECT_FLOAT_EQ(cell[1], 0.99f);
    EXPECT_FLOAT_EQ(cell[2], 0.52f);
    EXPECT_FLOAT_EQ(cell[3], 0.98f);
    GetFlareAtlasCell(0, 0, 0.0f, 0.0f, cell);
    EXPECT_FLOAT_EQ(cell[3], 0.5f);
    GetFlareAtlasCell(1, 4, 0.0f, 0.0f, cell);
    EXPECT_FLOAT_EQ(cell[0], 0.75f);
    EXPECT_FLOAT_EQ(cell[2], 0.5f);
}

// A flare in view fades in at its fade speed per second and out at half of it; a deleted slot is
// reused and fades in again from 0 for every camera.
TEST_F(SceneEffectsTest, FlaresFadeInAndOutAndReuseDeletedSlots)
{
    FlareManager& flares = GetFlareManager();
    // Brightness is kept per camera, so the camera has to be known before a fade can be read for
    // it.
    flares.AddCamera(*m_Camera);
    std::vector<int> indices;
    for (int i = 0; i < 5; ++i)
        indices.push_back(flares.AddFlare());
    EXPECT_EQ(indices, (std::vector<int> {0, 1, 2, 3, 4}));
    const int visible = indices[2];
    flares.UpdateFlare(visible, 0, Vector3f(0.0f, 0.0f, 10.0f), false, ColorRGBAf(1, 1, 1, 1), 1, 6, 1.0f, 3.0f);
    flares.UpdateFlare(indices[3], 0, Vector3f(100.0f, 0.0f, 10.0f), false, ColorRGBAf(1, 1, 1, 1), 1, 6, 1.0f, 3.0f);
    // Fade speed 3 for 0.1 seconds adds 0.3; the next call adds as much again.
    flares.UpdateVisibility(0.1f);
    EXPECT_FLOAT_EQ(flares.GetBrightness(*m_Camera, visible), 0.3f);
    flares.UpdateVisibility(0.1f);
    EXPECT_FLOAT_EQ(flares.GetBrightness(*m_Camera, visible), 0.6f);
    EXPECT_FLOAT_EQ(flares.GetBrightness(*m_Camera, indices[3]), 0.0f) << "outside the view";
    // 10 seconds would add 30; the brightness stops at 1.
    flares.UpdateVisibility(10.0f);
    EXPECT_FLOAT_EQ(flares.GetBrightness(*m_Camera, visible), 1.0f);
    // The same flare, moved far to the side: it now loses 0.5 x 3 x 0.1 = 0.15 from 1.
    flares.UpdateFlare(visible, 0, Vector3f(100.0f, 0.0f, 10.0f), false, ColorRGBAf(1, 1, 1, 1), 1, 6, 1.0f, 3.0f);
    flares.UpdateVisibility(0.1f);
    EXPECT_FLOAT_EQ(flares.GetBrightness(*m_Camera, visible), 0.85f) << "out at half the speed";

    flares.DeleteFlare(visible);
    EXPECT_EQ(flares.AddFlare(), visible);
    // Zero before any update: the 0.85 of the deleted flare must not carry over.
    EXPECT_FLOAT_EQ(flares.GetBrightness(*m_Camera, visible), 0.0f);
    flares.RemoveCamera(*m_Camera);
    // -1 marks a camera the manager does not know, as opposed to 0 for a dark flare.
    EXPECT_FLOAT_EQ(flares.GetBrightness(*m_Camera, visible), -1.0f);
    // The next GetFlareManager starts with no flares, so indices begin at 0 again.
    DestroyFlareManager();
}

namespace
{
// A ray cast that logs its rays and answers as told; flares cast from job workers.
class LoggingRaycast : public IRaycast
{
public:
    struct Ray
    {
        Vector3f origin, direction;
        float length;
        uint32_t mask;
    };
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float length, uint32_t layerMask) const override
    {
        // Several workers may call at once, and push_back on a shared vector needs the lock. The
        // method is const, so the mutex and the list are mutable.
        const std::lock_guard<std::mutex> lock(mutex);
        rays.push_back({origin, direction, length, layerMask});
        return hits;
    }
    int32_t ParticleWorldCollision(const ParticleCollisionQuery*, int32_t, ParticleCollisionHit*, uint32_t, bool,
        int32_t, int32_t, bool) const override
    {
        return 0;
    }
    bool hits = true;
    mutable std::mutex mutex;
    mutable std::vector<Ray> rays;
};
} // namespace

// With a ray cast installed, a hit between the camera and a flare in view keeps it dark; the ray
// goes to a positioned flare and 10000 units against an infinite one's direction, in every layer
// but the ignored ones.
TEST_F(SceneEffectsTest, AColliderOnTheRayHidesAFlare)
{
    FlareManager& flares = GetFlareManager();
    flares.AddCamera(*m_Camera);
    const int near = flares.AddFlare();
    const int infinite = flares.AddFlare();
    flares.UpdateFlare(near, 0, Vector3f(0.0f, 0.0f, 10.0f), false, ColorRGBAf(1, 1, 1, 1), 1, 6, 1.0f, 3.0f);
    // For an infinite flare the vector is a direction. It ignores no layers, so its mask is ~0u,
    // while the first flare ignores 6 and gets ~6u.
    flares.UpdateFlare(infinite, 0, Vector3f(0.0f, 0.0f, 1.0f), true, ColorRGBAf(1, 1, 1, 1), 1, 0, 1.0f, 3.0f);
    LoggingRaycast raycast;
    SetIRaycast(&raycast);
    flares.UpdateVisibility(0.1f);
    EXPECT_FLOAT_EQ(flares.GetBrightness(*m_Camera, near), 0.0f);
    EXPECT_FLOAT_EQ(flares.GetBrightness(*m_Camera, infinite), 0.0f);
    ASSERT_EQ(raycast.rays.size(), 2u);
    // The rays may arrive in either order, so the length tells them apart.
    for (const LoggingRaycast::Ray& ray : raycast.rays)
    {
        EXPECT_EQ(ray.origin, m_Camera->GetPosition());
        if (ray.length == 10000.0f)
        {
            EXPECT_EQ(ray.direction, Vector3f(0.0f, 0.0f, -1.0f));
            EXPECT_EQ(ray.mask, ~0u);
        }
        else
        {
            // The ray ends at the flare: 10 - 0 = 10 with the camera at the origin, so a collider
            // behind the flare does not count.
            EXPECT_FLOAT_EQ(ray.length, 10.0f - m_Camera->GetPosition().z);
            EXPECT_EQ(ray.direction, Vector3f(0.0f, 0.0f, 1.0f));
            EXPECT_EQ(ray.mask, ~6u);
        }
    }
    raycast.hits = false;
    flares.UpdateVisibility(0.1f);
    EXPECT_FLOAT_EQ(flares.GetBrightness(*m_Camera, near), 0.3f) << "nothing on the ray";
    // The ray cast is a local object and has to be uninstalled before it goes out of scope.
    SetIRaycast(nullptr);
    flares.RemoveCamera(*m_Camera);
    DestroyFlareManager();
}

// Consecutive flares of one texture share a draw; another texture between them splits it.
TEST_F(SceneEffectsTest, FlaresOfOneTextureShareADraw)
{
    Texture2D* textures[2];
    for (Texture2D*& texture : textures)
    {
        texture = static_cast<Texture2D*>(
            Object::CreateByClassID(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr);
        m_Objects.push_back(texture);
    }
    for (int i = 0; i < 2; ++i)
    {
        FlareDescription& flare = gTestFlares[1000 + i];
        flare.texture = textures[i]->GetInstanceID();
        flare.elements.resize_initialized(2);
        flare.elements[0].size = 10.0f;
        flare.elements[1].position = 1.0f;
    }
    FlareManager::SetDescriptionResolver(&ResolveTestFlare);
    FlareManager& flares = GetFlareManager();
    flares.AddCamera(*m_Camera);
    struct OrderCase
    {
        std::vector<int32_t> flares;
        size_t draws;
    };
    // A draw is one run of equal textures in the order the flares were added: 1000 twice and then
    // 1001 makes two runs, 1000, 1001, 1000 makes three. Flares are not sorted by texture.
    for (const OrderCase& test : {OrderCase {{1000, 1000, 1001}, 2}, OrderCase {{1000, 1001, 1000}, 3}})
    {
        std::vector<int> indices;
        for (int32_t flare : test.flares)
        {
            indices.push_back(flares.AddFlare());
            flares.UpdateFlare(
                indices.back(), flare, Vector3f(0.5f, 0.0f, 10.0f), false, ColorRGBAf(1, 1, 1, 1), 1, 6, 1.0f, 3.0f);
        }
        // One second at speed 3 brings the flares to full brightness, so they are lit before they
        // are drawn.
        flares.UpdateVisibility(1.0f);
        const size_t before = DrawnChunks();
        flares.RenderFlares();
        EXPECT_EQ(DrawnChunks() - before, test.draws);
        const RecordingDynamicVBO::ChunkRecord* chunk = LastDrawnChunk();
        ASSERT_NE(chunk, nullptr);
        // Three flares of two elements with four vertices each make 24. The count is the same in
        // both cases, because the draws share one chunk.
        EXPECT_EQ(chunk->vertexCount, 3u * 2u * 4u);
        // Otherwise the second case would draw six flares instead of three.
        for (int index : indices)
            flares.DeleteFlare(index);
    }
    // The resolver returns pointers into gTestFlares, so it is taken out before the map is
    // cleared.
    FlareManager::SetDescriptionResolver(nullptr);
    gTestFlares.clear();
    DestroyFlareManager();
}

// An enabled FlareLayer gives its camera brightnesses; disabling it takes them away.
TEST_F(SceneEffectsTest, AFlareLayerRegistersItsCamera)
{
    Radir::GameObject* gameObject = CreateGameObject("Flared", "Transform", "Camera", "FlareLayer", nullptr);
    m_GameObjects.push_back(gameObject);
    auto* camera = static_cast<Camera*>(gameObject->GetComponentByClass(Camera::kClassID));
    auto* layer = static_cast<FlareLayer*>(gameObject->GetComponentByClass(FlareLayer::kClassID));
    ASSERT_NE(layer, nullptr);
    // The layer registered its camera when the object was created, before this flare was added, so
    // a new flare must also get an entry for cameras already known.
    FlareManager& flares = GetFlareManager();
    const int index = flares.AddFlare();
    EXPECT_FLOAT_EQ(flares.GetBrightness(*camera, index), 0.0f);
    layer->SetEnabled(false);
    EXPECT_FLOAT_EQ(flares.GetBrightness(*camera, index), -1.0f);
    DestroyFlareManager();
}

namespace
{
// A renderer with a box in world space, counting its draws.
class ProjectedBoxRenderer : public BaseRenderer
{
public:
    ProjectedBoxRenderer(const AABB& box, int layer)
        : BaseRenderer(kRendererTypeDefault)
        , m_Layer(layer)
    {
        m_WorldAABB = m_LocalAABB = box;
    }
    void Render(int, const VertexChannelBinding&) override { ++draws; }
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    InstanceID GetMaterialInstanceID(int) const override { return 0; }
    // Keeps the box given at construction and just marks it as settled.
    void UpdateTransformInfo() override { m_TransformDirty = m_BoundsDirty = false; }

    int draws = 0;

private:
    int m_Layer;
};
} // namespace

// The projector's consistency rules, table-driven.
TEST_F(SceneEffectsTest, ProjectorPlanesAndAnglesStayUsable)
{
    Radir::GameObject* gameObject = CreateGameObject("Slide", "Transform", "Projector", nullptr);
    m_GameObjects.push_back(gameObject);
    auto* projector = static_cast<Projector*>(gameObject->GetComponentByClass(Projector::kClassID));
    ASSERT_NE(projector, nullptr);
    struct PlaneCase
    {
        bool orthographic;
        float nearPlane, farPlane, expectedNear, expectedFar;
    };
    // A perspective near plane of 0 is raised to 0.01. Far must be at least 0.01 away from near,
    // on the side where it already lies: 0 becomes 0.01 + 0.01 = 0.02, 5 becomes 5.01, and 4.995,
    // below near, becomes 4.99. The last case is already valid and stays.
    for (const PlaneCase& test :
        {PlaneCase {false, 0.0f, 0.0f, 0.01f, 0.02f}, PlaneCase {true, 5.0f, 5.0f, 5.0f, 5.01f},
            PlaneCase {true, 5.0f, 4.995f, 5.0f, 4.99f}, PlaneCase {false, 1.0f, 50.0f, 1.0f, 50.0f}})
    {
        projector->m_Orthographic = test.orthographic;
        projector->m_NearClipPlane = test.nearPlane;
        projector->m_FarClipPlane = test.farPlane;
        projector->CheckConsistency();
        EXPECT_FLOAT_EQ(projector->m_NearClipPlane, test.expectedNear);
        EXPECT_FLOAT_EQ(projector->m_FarClipPlane, test.expectedFar);
    }
    projector->m_FieldOfView = 0.0f;
    // Too small in magnitude, but the sign is kept: -1e-12 becomes -1e-8, while a field of view of
    // 0 goes to the positive side.
    projector->m_AspectRatio = -1e-12f;
    projector->CheckConsistency();
    EXPECT_FLOAT_EQ(projector->m_FieldOfView, 1e-8f);
    EXPECT_FLOAT_EQ(projector->m_AspectRatio, -1e-8f);
}

// A material at queue 2000 is drawn at 2501, after the opaque geometry; each pass draws every
// renderer inside the frustum except those on ignored layers, and nothing for a camera that does
// not see the projector's layer.
TEST_F(SceneEffectsTest, ProjectorsDrawAfterTheOpaqueGeometryOnTheRenderersTheyReach)
{
    Shader* shader = m_Shaders.Add("Test/Projected", 2);
    Radir::Material* material = Radir::Material::CreateMaterial(*shader, 0);
    m_Objects.push_back(material);
    ASSERT_EQ(material->GetActualRenderQueue(), 2000);
    Radir::GameObject* gameObject = CreateGameObject("Slide", "Transform", nullptr);
    m_GameObjects.push_back(gameObject);
    // Inactive while the projector is added, so that it is first enabled with its material set and
    // registers under the queue taken from it.
    gameObject->SetActive(false);
    AddComponentByName(*gameObject, "Projector", nullptr);
    auto* projector = static_cast<Projector*>(gameObject->GetComponentByClass(Projector::kClassID));
    projector->m_Material = material;
    gameObject->SetActive(true);
    EXPECT_EQ(projector->GetRegisteredRenderQueue(), 2501);
    const auto& renderables = GetRenderManager().GetRenderables();
    const auto found = renderables.find(2501);
    ASSERT_NE(found, renderables.end());
    EXPECT_EQ(found->second, static_cast<Renderable*>(projector));

    // The projector is at the origin and projects along +z, so z 10 is in its frustum and z -10 is
    // not.
    ProjectedBoxRenderer inside(AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1)), 0);
    ProjectedBoxRenderer ignored(AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1)), 4);
    ProjectedBoxRenderer outside(AABB(Vector3f(0, 0, -10), Vector3f(1, 1, 1)), 0);
    projector->m_IgnoreLayers = 1u << 4;
    CullingOutput output;
    // The list is filled by hand and includes the box behind, so leaving it out is up to the
    // projector's own frustum test.
    for (BaseRenderer* renderer : std::initializer_list<BaseRenderer*> {&inside, &ignored, &outside})
    {
        VisibleNode node;
        node.renderer = renderer;
        node.worldBounds = renderer->GetWorldAABB();
        output.visibleNodes.push_back(node);
    }
    projector->RenderRenderable(output, GetDefaultPassContext());
    EXPECT_EQ(inside.draws, 2) << "once per pass";
    EXPECT_EQ(ignored.draws, 0);
    EXPECT_EQ(outside.draws, 0);
    // Clears bit 0, the projector's layer. The box stays in the output, so the unchanged count
    // comes from the layer check.
    m_Camera->SetCullingMask(~1u);
    projector->RenderRenderable(output, GetDefaultPassContext());
    EXPECT_EQ(inside.draws, 2) << "the camera does not see the projector's layer";

    projector->SetEnabled(false);
    // The entry has to go, as the map would otherwise keep a pointer to a disabled projector.
    EXPECT_EQ(renderables.count(2501), 0u);
}

// The passes come from the first subshader even when a later one is active (here by LOD).
TEST_F(SceneEffectsTest, ProjectorsTakeThePassCountOfTheFirstSubShader)
{
    const std::string pass
        = "Pass { Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } ";
    // One pass in the first subshader and three in the second, so the number of draws shows whose
    // count was used.
    const std::string text = "Shader \"Test/ProjectedLOD\" { SubShader { LOD 300 " + pass + "} SubShader { LOD 100 "
        + pass + pass + pass + "} Fallback Off }";
    // A limit of 200 rules out LOD 300 and leaves the LOD 100 subshader, index 1, as the active
    // one.
    ShaderDef::SetGlobalMaximumShaderLOD(200);
    auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
    Object::AssignNewInstanceID(shader);
    shader->SetScript(CoreString(text.c_str()));
    m_Objects.push_back(shader);
    ASSERT_NE(shader->GetRuntimeShader(), nullptr);
    ASSERT_EQ(shader->GetRuntimeShader()->activeSubShader, 1);
    Radir::Material* material = Radir::Material::CreateMaterial(*shader, 0);
    m_Objects.push_back(material);
    Radir::GameObject* gameObject = CreateGameObject("Slide", "Transform", "Projector", nullptr);
    m_GameObjects.push_back(gameObject);
    auto* projector = static_cast<Projector*>(gameObject->GetComponentByClass(Projector::kClassID));
    // Set after the projector was enabled; that does not matter here, because RenderRenderable is
    // called directly and not through the registered queue.
    projector->m_Material = material;
    ProjectedBoxRenderer inside(AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1)), 0);
    CullingOutput output;
    VisibleNode node;
    node.renderer = &inside;
    node.worldBounds = inside.GetWorldAABB();
    output.visibleNodes.push_back(node);
    projector->RenderRenderable(output, GetDefaultPassContext());
    // The limit is global, so it is lifted again for whatever shaders come later.
    ShaderDef::SetGlobalMaximumShaderLOD(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(inside.draws, 1) << "one pass in the first subshader, three in the active one";
}

// A light asking for a halo keeps one entry while it is enabled: at its position, sized by the
// halo strength, and gone when the light is disabled.
TEST_F(SceneEffectsTest, ALightKeepsItsHaloWhileEnabled)
{
    Radir::GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
    m_GameObjects.push_back(gameObject);
    gameObject->GetTransform()->SetLocalPosition(Vector3f(1, 2, 3));
    auto* light = static_cast<Light*>(gameObject->GetComponentByClass(Light::kClassID));
    HaloManager& halos = *GetHaloManager();
    // The checks compare with this count, so halos already in the manager do not disturb them.
    const size_t before = halos.GetHalos().size();
    light->GetWritableData().m_DrawHalo = true;
    light->GetWritableData().m_Range = 4.0f;
    // Comes after the flag and the range were written straight into the data; once it returns, the
    // light must have its halo entry.
    light->SetColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(light->GetHaloHandle(), 0);
    ASSERT_EQ(halos.GetHalos().size(), before + 1);
    // A reference into the manager's list, so it is not used after the light is disabled and the
    // record removed.
    const HaloRecord& halo = halos.GetHalos().back();
    EXPECT_EQ(halo.id, light->GetHaloHandle());
    EXPECT_EQ(halo.position, Vector3f(1, 2, 3));
    EXPECT_FLOAT_EQ(halo.size, 0.5f * 4.0f) << "the default halo strength times the range";
    EXPECT_EQ(halo.color.g, 0);
    EXPECT_GT(halo.color.r, 0);
    light->SetEnabled(false);
    EXPECT_EQ(light->GetHaloHandle(), 0);
    EXPECT_EQ(halos.GetHalos().size(), before);
}
