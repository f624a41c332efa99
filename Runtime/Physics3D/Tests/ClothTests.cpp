/*
 * Exercises the cloth component from its parameters down to the physics kit's cloth and back to
 * the skinned vertices. The fixture puts a small grid mesh on a skinned renderer, attaches a cloth
 * and initialises it, which makes the kit cloth in a cloth scene separate from the main one.
 * Skinned vertices then go in through UpdateClothData, SimulateClothScene steps the scene, and the
 * result is written into the same buffer. Coefficients exist only after a first initialisation,
 * and a skin buffer has to stay alive until the step that writes to it has run.
 */
#include "Platform/PhysicsKit/PxCloth.h"
#include "Platform/PhysicsKit/PxExtensions.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Physics3D/CapsuleCollider.h"
#include "Runtime/Physics3D/Cloth.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/SphereCollider.h"
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"
#include "Runtime/Physics3D/Tests/TestCollider.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"

#include <cstring>
#include <functional>
#include <limits>

namespace
{
// The max distance that a fresh coefficient holds. The kit's motion constraint receives it
// unchanged as its radius, so the tests compare it exactly.
constexpr float kUnlimited = std::numeric_limits<float>::max();

// A 3 x 3 grid of vertices 1 apart in the x-y plane, row 0 on top; eight triangles, and
// `extra` appended after the fourth.
std::vector<uint16_t> GridTriangles(const std::vector<uint16_t>& extra = {})
{
    std::vector<uint16_t> triangles;
    for (uint16_t row = 0; row < 2; ++row)
    {
        for (uint16_t column = 0; column < 2; ++column)
        {
            // `a` is the cell's upper left vertex, a + 1 its right neighbour and a + 3 the one
            // below. Row 1, column 0 gives a = 3 and the triangles (3, 6, 4) and (4, 6, 7). The
            // casts are needed because the sums are int, which a braced list of uint16_t would not
            // accept.
            const uint16_t a = uint16_t(row * 3 + column);
            triangles.insert(triangles.end(),
                {a, uint16_t(a + 3), uint16_t(a + 1), uint16_t(a + 1), uint16_t(a + 3), uint16_t(a + 4)});
            // Two cells of two triangles are done at this point, so `extra` starts at index 12.
            // The test of degenerate triangles counts on that place.
            if (row == 0 && column == 1)
                triangles.insert(triangles.end(), extra.begin(), extra.end());
        }
    }
    return triangles;
}

// Vertex i stands at (i % 3, -(i / 3), 0): 0 to 2 are the top row, 4 is the middle at (1, -1, 0)
// and 8 the lower right corner at (2, -2, 0). The tests pick vertices by these indices.
std::vector<Vector3f> GridPositions()
{
    std::vector<Vector3f> positions;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            positions.emplace_back(float(column), -float(row), 0.0f);
    }
    return positions;
}

// The renderer's output as the skinning pass leaves it: position then normal, 24 bytes a vertex.
struct SkinnedBuffer
{
    static constexpr int kStride = 24;
    explicit SkinnedBuffer(const std::vector<Vector3f>& positions)
        : bytes(positions.size() * kStride)
    {
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const Vector3f normal(0.0f, 0.0f, 1.0f);
            std::memcpy(&bytes[i * kStride], &positions[i], 12);
            // The normal starts 12 bytes into each vertex, which is why the tests pass
            // bytes.data() + 12 as the pointer to the normals, with the same stride as the
            // positions.
            std::memcpy(&bytes[i * kStride + 12], &normal, 12);
        }
    }
    Vector3f Position(size_t i) const
    {
        Vector3f value;
        std::memcpy(&value, &bytes[i * kStride], 12);
        return value;
    }
    // UpdateClothData is given a pointer into this storage and a later step or read-back writes
    // through it, so the vector must be neither resized nor destroyed in between.
    std::vector<uint8_t> bytes;
};

class ClothTest : public Physics3DTest
{
protected:
    void TearDown() override
    {
        // The fixture destroys the meshes that MakeGridMesh recorded, and releases the cloth scene
        // before the base class tears down the rest.
        for (Mesh* mesh : m_Meshes)
            DestroyObjectNow(mesh);
        ReleaseClothScene();
        Physics3DTest::TearDown();
    }
    Mesh& MakeGridMesh(const std::vector<uint16_t>& triangles = GridTriangles())
    {
        auto* mesh
            = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        const std::vector<Vector3f> positions = GridPositions();
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
        mesh->RecalculateBounds();
        // Recorded so that TearDown destroys it; a test may therefore make several meshes and keep
        // only references to them.
        m_Meshes.push_back(mesh);
        return *mesh;
    }
    // The cast is unchecked, so `classID` has to be the ID of T itself; a mismatch would compile
    // and give a reference of the wrong type.
    template<class T> T& Attach(Radir::GameObject& gameObject, int classID)
    {
        auto& component = *static_cast<T*>(Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.AttachComponent(component);
        return component;
    }
    // A cloth on a renderer of the grid; `fixTopRow` gives the top row max distance 0.
    Cloth& MakeCloth(bool fixTopRow = true, Mesh* mesh = nullptr)
    {
        Radir::GameObject& gameObject = MakeGameObject("Flag");
        // The renderer and its mesh must be in place before Initialize, which otherwise logs an
        // error about the missing SkinnedMeshRenderer. Without a mesh from the caller a new grid
        // is made for each cloth.
        Attach<SkinnedMeshRenderer>(gameObject, SkinnedMeshRenderer::kClassID).SetMesh(mesh ? mesh : &MakeGridMesh());
        Cloth& cloth = Attach<Cloth>(gameObject, Cloth::kClassID);
        // The first initialisation makes the coefficients for the mesh; the second keeps them.
        cloth.Initialize();
        // A particle counts as fixed when its max distance is 0. The values can only be written
        // after the first Initialize, since the list gets its nine entries there, and the second
        // call builds the kit cloth with them.
        if (fixTopRow)
        {
            for (int i = 0; i < 3; ++i)
                cloth.m_Coefficients[i].maxDistance = 0.0f;
            cloth.Initialize();
        }
        return cloth;
    }
    // Runs the late cloth pass by hand: it skins the renderers of cloths into main memory, hands
    // the result to the cloths and releases a cloth scene that has become empty.
    void LateClothHook() { GetPlayerLoopHooks().PhysicsBeforeRendering(); }

    std::vector<Mesh*> m_Meshes;
};
} // namespace

TEST_F(ClothTest, ParameterSettersClampWithTheRuleTheyBreak)
{
    struct Case
    {
        const char* name;
        std::function<void(Cloth&, float)> set;
        std::function<float(const Cloth&)> get;
        float value;
        float stored;
        const char* message; // null: none
    };
    const char* atLeast0 = "value must be greater than or equal to 0";
    const char* atMost1 = "value must be smaller than or equal to 1";
    auto bending = [](Cloth& c, float v) { c.SetBendingStiffness(v); };
    auto stretching = [](Cloth& c, float v) { c.SetStretchingStiffness(v); };
    auto damping = [](Cloth& c, float v) { c.SetDamping(v); };
    auto friction = [](Cloth& c, float v) { c.SetFriction(v); };
    auto massScale = [](Cloth& c, float v) { c.SetCollisionMassScale(v); };
    auto sleep = [](Cloth& c, float v) { c.SetSleepThreshold(v); };
    // The cast to unsigned is defined only for values above -1, so the table must not give the
    // frequency a negative number.
    auto frequency = [](Cloth& c, float v) { c.SetSolverFrequency(uint32_t(v)); };
    // All cases run in order on one cloth, so the last case of each parameter decides what the kit
    // checks after the loop find. Stretching ends on 0.5 and mass scale on 5; moving those rows
    // would change the expected kit values.
    const Case cases[] = {
        {"bending -1", bending, [](const Cloth& c) { return c.GetBendingStiffness(); }, -1.0f, 0.0f, atLeast0},
        {"bending 2", bending, [](const Cloth& c) { return c.GetBendingStiffness(); }, 2.0f, 1.0f, atMost1},
        {"bending 0", bending, [](const Cloth& c) { return c.GetBendingStiffness(); }, 0.0f, 0.0f, nullptr},
        {"stretching 0", stretching, [](const Cloth& c) { return c.GetStretchingStiffness(); }, 0.0f, 0.0f,
            "value must be greater than 0"},
        {"stretching 1.5", stretching, [](const Cloth& c) { return c.GetStretchingStiffness(); }, 1.5f, 1.0f, atMost1},
        {"stretching 0.5", stretching, [](const Cloth& c) { return c.GetStretchingStiffness(); }, 0.5f, 0.5f, nullptr},
        {"damping -0.5", damping, [](const Cloth& c) { return c.GetDamping(); }, -0.5f, 0.0f, atLeast0},
        {"friction 3", friction, [](const Cloth& c) { return c.GetFriction(); }, 3.0f, 1.0f, atMost1},
        {"mass scale -2", massScale, [](const Cloth& c) { return c.GetCollisionMassScale(); }, -2.0f, 0.0f, atLeast0},
        {"mass scale 5", massScale, [](const Cloth& c) { return c.GetCollisionMassScale(); }, 5.0f, 5.0f, nullptr},
        {"sleep -1", sleep, [](const Cloth& c) { return c.GetSleepThreshold(); }, -1.0f, 0.0f, atLeast0},
        {"frequency 0", frequency, [](const Cloth& c) { return float(c.GetSolverFrequency()); }, 0.0f, 1.0f,
            "value must be greater than or equal to 1"},
    };
    Cloth& cloth = MakeCloth();
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    for (const Case& c : cases)
    {
        // Cleared for every case, so that the count below covers this one setter call and nothing
        // from MakeCloth or the case before.
        Entries().clear();
        c.set(cloth, c.value);
        EXPECT_EQ(c.get(cloth), c.stored) << c.name;
        EXPECT_EQ(Entries().size(), c.message ? 1u : 0u) << c.name;
        // EXPECT_EQ does not stop the test, so the emptiness check keeps Entries()[0] from being
        // read when the expected message never came.
        if (c.message != nullptr && !Entries().empty())
        {
            EXPECT_EQ(Entries()[0].message, c.message) << c.name;
            EXPECT_TRUE(Entries()[0].error) << c.name;
        }
    }
    // What the kit cloth was handed last.
    physx::PxCloth& kit = *cloth.GetKitCloth();
    // The one stretching value goes to both the vertical and the horizontal phase, while bending
    // has a phase of its own.
    EXPECT_EQ(kit.getStretchConfig(physx::PxClothFabricPhaseType::eVERTICAL).stiffness, 0.5f);
    EXPECT_EQ(kit.getStretchConfig(physx::PxClothFabricPhaseType::eHORIZONTAL).stiffness, 0.5f);
    EXPECT_EQ(kit.getStretchConfig(physx::PxClothFabricPhaseType::eBENDING).stiffness, 0.0f);
    EXPECT_EQ(kit.getDampingCoefficient().y, 0.0f);
    EXPECT_EQ(kit.getFrictionCoefficient(), 1.0f);
    EXPECT_EQ(kit.getCollisionMassScale(), 5.0f);
    EXPECT_EQ(kit.getSolverFrequency(), 1.0f);
    EXPECT_EQ(kit.getSleepLinearVelocity(), 0.0f);
}

TEST_F(ClothTest, InitializationAppliesEveryParameterToTheKitCloth)
{
    Radir::GameObject& gameObject = MakeGameObject("Flag");
    Attach<SkinnedMeshRenderer>(gameObject, SkinnedMeshRenderer::kClassID).SetMesh(&MakeGridMesh());
    Cloth& cloth = Attach<Cloth>(gameObject, Cloth::kClassID);
    // This call only serves to create the coefficients, so that index 0 exists on the next line.
    // The values set from there on reach the kit through the second Initialize.
    cloth.Initialize();
    // One fixed particle is enough to turn the tethers on, which the tether checks below depend
    // on.
    cloth.m_Coefficients[0].maxDistance = 0.0f;
    cloth.m_UseGravity = false;
    cloth.m_UseContinuousCollision = true;
    cloth.m_InertiaScale = 0.25f;
    cloth.SetSolverFrequency(120);
    cloth.SetDamping(0.2f);
    cloth.Initialize();
    physx::PxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->userData, &cloth);
    EXPECT_EQ(kit->getScene(), GetClothScene());
    EXPECT_EQ(kit->getActorFlags() & physx::PxCloth::kActorDisableGravity, physx::PxCloth::kActorDisableGravity);
    EXPECT_EQ(kit->getClothFlags(), physx::PxCloth::kSweptContact);
    EXPECT_EQ(kit->getLinearInertiaScale().x, 0.25f);
    EXPECT_EQ(kit->getAngularInertiaScale().z, 0.25f);
    EXPECT_EQ(kit->getSolverFrequency(), 120.0f);
    EXPECT_EQ(kit->getDampingCoefficient().x, 0.2f);
    EXPECT_EQ(kit->getTetherConfig().stiffness, 1.0f) << "tethers on, with a fixed particle";
    EXPECT_EQ(kit->getTetherConfig().stretchLimit, 1.0f);
    // One virtual particle a triangle, all on the one weight set of thirds.
    ASSERT_EQ(kit->getNbVirtualParticles(), 8u);
    ASSERT_EQ(kit->getNbVirtualParticleWeights(), 1u);
    EXPECT_EQ(kit->getVirtualParticleWeights()[0].x, 0.33333334f);
    // A virtual particle takes four numbers: three particle indices and then the index of its
    // weight set. Entry 3 is therefore the first one's weight set, number 0.
    EXPECT_EQ(kit->getVirtualParticleIndices()[3], 0u);
    // The setter acts on the live kit cloth without another Initialize. It removes the particles
    // but leaves the weight set in place.
    cloth.SetUseVirtualParticles(false);
    EXPECT_EQ(kit->getNbVirtualParticles(), 0u);
    EXPECT_EQ(kit->getNbVirtualParticleWeights(), 1u);
    // Bounds of the grid, in the kit's world frame.
    EXPECT_EQ(cloth.GetLocalBounds().m_Center, Vector3f(1.0f, -1.0f, 0.0f));
    // The grid spans x from 0 to 2 and y from -2 to 0, so half of each span is 1 and the flat z
    // gives 0.
    EXPECT_EQ(cloth.GetLocalBounds().m_Extent, Vector3f(1.0f, 1.0f, 0.0f));
    AABB bounds;
    EXPECT_TRUE(GetIPhysics()->GetClothBounds(&cloth, bounds));
    EXPECT_EQ(bounds.m_Center, Vector3f(1.0f, -1.0f, 0.0f));
}

TEST_F(ClothTest, TethersNeedAFixedParticle)
{
    Cloth& free = MakeCloth(false);
    ASSERT_NE(free.GetKitCloth(), nullptr);
    EXPECT_FALSE(free.HasFixedParticles());
    // Tethers tie free particles to fixed ones; with no particle fixed the stiffness is 0, though
    // nobody switched the tethers off.
    EXPECT_EQ(free.GetKitCloth()->getTetherConfig().stiffness, 0.0f);
    Cloth& hanging = MakeCloth(true);
    EXPECT_EQ(hanging.GetKitCloth()->getTetherConfig().stiffness, 1.0f);
    // Takes effect at once on the existing kit cloth, even though the top row is still fixed.
    hanging.SetUseTethers(false);
    EXPECT_EQ(hanging.GetKitCloth()->getTetherConfig().stiffness, 0.0f);
}

TEST_F(ClothTest, InitializationRefusals)
{
    // Without a renderer.
    Radir::GameObject& bare = MakeGameObject("Bare");
    Cloth& lone = Attach<Cloth>(bare, Cloth::kClassID);
    lone.Initialize();
    ASSERT_FALSE(Entries().empty());
    EXPECT_EQ(Entries().back().message, "Cannot initialize Cloth: Missing SkinnedMeshRenderer component");
    EXPECT_TRUE(Entries().back().error);

    // Every particle fixed: a plain log entry and no kit cloth.
    Entries().clear();
    Cloth& fixed = MakeCloth(false);
    // The kit cloth exists at this point, which gives the null check further down its meaning: the
    // refused initialisation also drops the cloth that was there before.
    ASSERT_NE(fixed.GetKitCloth(), nullptr);
    for (Cloth::Coefficient& coefficient : fixed.m_Coefficients)
        coefficient.maxDistance = 0.0f;
    fixed.Initialize();
    EXPECT_EQ(fixed.GetKitCloth(), nullptr);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].message, "All cloth particles are fixed so the Cloth component is not initialized");
    EXPECT_FALSE(Entries()[0].error);
}

TEST_F(ClothTest, CoefficientsOutliveReinitialisationOfTheSameMeshOnly)
{
    // A second initialisation over the same mesh keeps the coefficients (a renderer whose mesh
    // is the same must not lose its fixed particles); another mesh empties them.
    Cloth& cloth = MakeCloth(true);
    ASSERT_EQ(cloth.m_Coefficients.size(), 9u);
    cloth.Initialize();
    ASSERT_EQ(cloth.m_Coefficients.size(), 9u);
    EXPECT_EQ(cloth.m_Coefficients[0].maxDistance, 0.0f);
    EXPECT_TRUE(cloth.HasFixedParticles());
    SkinnedMeshRenderer& renderer
        = *static_cast<SkinnedMeshRenderer*>(cloth.GetGameObject().GetComponentByClass(SkinnedMeshRenderer::kClassID));
    // The new mesh has the same nine vertices and the same triangles. The coefficients are still
    // reset, so what counts is which mesh it is and not whether the vertex count fits.
    renderer.SetMesh(&MakeGridMesh());
    cloth.Initialize();
    EXPECT_EQ(cloth.m_Coefficients[0].maxDistance, kUnlimited);
    EXPECT_FALSE(cloth.HasFixedParticles());
}

TEST_F(ClothTest, DegenerateTrianglesAreDroppedBeforeTheFabricIsCooked)
{
    // The triangle (4, 4, 7) names vertex 4 twice and so has no area. It goes in as the fifth of
    // nine, in the middle of the list, so that its removal has to fill a gap.
    Mesh& mesh = MakeGridMesh(GridTriangles({4, 4, 7}));
    Cloth& cloth = MakeCloth(true, &mesh);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // The last triangle took the degenerate one's place.
    std::vector<uint16_t> expected = GridTriangles();
    // The last triangle, (5, 7, 8), is copied out before the erase, which would otherwise
    // invalidate the range that the insert reads from.
    const std::vector<uint16_t> last(expected.end() - 3, expected.end());
    expected.erase(expected.end() - 3, expected.end());
    expected.insert(expected.begin() + 12, last.begin(), last.end());
    EXPECT_EQ(std::vector<uint16_t>(cloth.GetTriangles().begin(), cloth.GetTriangles().end()), expected);
    // Eight triangles are left of the nine, and the virtual particles are counted after the
    // removal.
    EXPECT_EQ(cloth.GetKitCloth()->getNbVirtualParticles(), 8u);
    // Normals of the flat grid: all facing +z or -z, none zero.
    for (const Vector3f& normal : cloth.GetParticleNormals())
        EXPECT_FLOAT_EQ(std::fabs(normal.z), 1.0f);
}

TEST_F(ClothTest, CapsuleCollidersBecomeTwoSpheresInTheRootSpace)
{
    Radir::GameObject& holder = MakeGameObject("Pole", Vector3f(0.0f, -1.0f, 0.0f));
    holder.GetTransform()->SetLocalScale(Vector3f(2.0f, 3.0f, 1.0f));
    CapsuleCollider& capsule = Attach<CapsuleCollider>(holder, CapsuleCollider::kClassID);
    // The flag stands at the origin, so its root space matches the world and the sphere positions
    // can be compared with world coordinates.
    Radir::GameObject& gameObject = MakeGameObject("Flag", Vector3f(0.0f, 0.0f, 0.0f));
    Attach<SkinnedMeshRenderer>(gameObject, SkinnedMeshRenderer::kClassID).SetMesh(&MakeGridMesh());
    Cloth& cloth = Attach<Cloth>(gameObject, Cloth::kClassID);
    cloth.m_CapsuleColliders.push_back(PPtr<CapsuleCollider>(&capsule));
    cloth.Initialize();
    physx::PxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    // Radius 0.5 and height 2 along y under (2, 3, 1): radius 1, straight length 4.
    ASSERT_EQ(kit->getNbCollisionSpheres(), 2u);
    // The capsule becomes one sphere at each end of its straight part and one kit capsule that
    // joins them. The length is 2 x 3 - 2 x 1 = 4, hence 2 to each side of the centre.
    EXPECT_EQ(kit->getNbCollisionCapsules(), 1u);
    // The checks on y use min and max because the order of the two ends is not part of what is
    // tested.
    const physx::PxClothCollisionSphere* spheres = kit->getCollisionSpheres();
    EXPECT_FLOAT_EQ(spheres[0].radius, 1.0f);
    EXPECT_FLOAT_EQ(spheres[1].radius, 1.0f);
    // 2 either way of the capsule's centre at y -1, along its axis.
    EXPECT_NEAR(std::min(spheres[0].pos.y, spheres[1].pos.y), -3.0f, 1e-5f);
    EXPECT_NEAR(std::max(spheres[0].pos.y, spheres[1].pos.y), 1.0f, 1e-5f);
    EXPECT_NEAR(spheres[0].pos.x, 0.0f, 1e-5f);
    EXPECT_NEAR(spheres[1].pos.z, 0.0f, 1e-5f);
}

TEST_F(ClothTest, SkinnedVerticesDriveTheClothAndTheSimulationComesBack)
{
    Cloth& cloth = MakeCloth(true);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    SkinnedBuffer skinned(GridPositions());
    IPhysics& physics = *GetIPhysics();
    // With the last argument false this call only hands over the skin and sets the constraints;
    // the buffer is written by the later step.
    physics.UpdateClothData(&cloth, skinned.bytes.data(), skinned.bytes.data() + 12, SkinnedBuffer::kStride, false);
    physx::PxCloth& kit = *cloth.GetKitCloth();
    // Max distance 0 above, unlimited below: the constraints are set, centred on the skin.
    ASSERT_EQ(kit.getNbMotionConstraints(), 9u);
    EXPECT_EQ(kit.getMotionConstraints()[0].radius, 0.0f);
    EXPECT_EQ(kit.getMotionConstraints()[8].radius, kUnlimited);
    EXPECT_EQ(kit.getMotionConstraints()[8].pos.y, -2.0f);
    EXPECT_EQ(kit.getNbSeparationConstraints(), 0u) << "unlimited sphere distance: none";

    // The cloth scene steps by the frame's time and the result is written back.
    for (int frame = 0; frame < 10; ++frame)
    {
        Frame(1.0 / 30.0);
        physics.UpdateClothData(&cloth, skinned.bytes.data(), skinned.bytes.data() + 12, SkinnedBuffer::kStride, false);
        Manager().SimulateClothScene();
    }
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(skinned.Position(i), GridPositions()[i]) << "fixed vertex " << i;
    // The margin of 1e-3 allows for solver error upwards; the next check makes sure that the
    // corner did move.
    EXPECT_LT(skinned.Position(8).y, -2.0f + 1e-3f);
    EXPECT_NE(skinned.Position(8), GridPositions()[8]) << "the free corner moved";
    EXPECT_EQ(cloth.GetParticlePositions()[8], skinned.Position(8));
    const Vector3f fallen = skinned.Position(8);
    // With the update flag the read-back follows at once (the cloth has not moved since).
    SkinnedBuffer fresh(GridPositions());
    physics.UpdateClothData(&cloth, fresh.bytes.data(), nullptr, SkinnedBuffer::kStride, true);
    EXPECT_EQ(fresh.Position(8), fallen);

    // The late hook's own pass skins the renderer into main memory and hands it over.
    const SkinnedMeshRenderer& renderer
        = *static_cast<SkinnedMeshRenderer*>(cloth.GetGameObject().GetComponentByClass(SkinnedMeshRenderer::kClassID));
    Frame(1.0 / 30.0);
    LateClothHook();
    const dynamic_array<uint8_t>& output = renderer.GetMainMemoryOutput();
    ASSERT_FALSE(output.empty());
    Vector3f written;
    // The output's own layout is not assumed: its size divided by the nine vertices is the stride,
    // and eight strides lead to vertex 8. At 24 bytes a vertex that would be offset 192 of 216.
    std::memcpy(&written, output.data() + 8 * (output.size() / 9), sizeof(written));
    EXPECT_EQ(written, cloth.GetParticlePositions()[8]);
    EXPECT_TRUE(Manager().GetClothSkinningList().empty()) << "freed once uploaded";
}

TEST_F(ClothTest, TheLateHookReleasesAnEmptyClothSceneAndANewClothMakesItAgain)
{
    Cloth& cloth = MakeCloth(true);
    physx::PxScene* scene = GetClothScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getFlags(), 0u);
    EXPECT_EQ(scene->getFilterShader(), &physx::PxDefaultSimulationFilterShader);
    EXPECT_EQ(scene->getGravity().y, Manager().m_Gravity.y);
    LateClothHook();
    EXPECT_EQ(GetClothScene(), scene) << "kept while it holds a cloth";
    // Cleanup takes the cloth out of the scene, but the scene stays until the next late hook finds
    // it empty.
    cloth.Cleanup();
    LateClothHook();
    EXPECT_EQ(GetClothScene(), nullptr);
    cloth.Initialize();
    EXPECT_NE(GetClothScene(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getScene(), GetClothScene());

    // Replacing the main scene releases the cloth scene with it, cloth and all.
    PhysicsManager::ResetSceneAfterUnload();
    EXPECT_EQ(GetClothScene(), nullptr);
    // The kit cloth outlives its scene: the component still holds it, now attached to no scene.
    EXPECT_EQ(cloth.GetKitCloth()->getScene(), nullptr);
}

TEST_F(ClothTest, SpherePairsListEachSphereOnceAndJoinDifferentOnesAsCapsules)
{
    Radir::GameObject& left = MakeGameObject("Left", Vector3f(3.0f, 0.0f, 0.0f));
    Radir::GameObject& right = MakeGameObject("Right", Vector3f(5.0f, 0.0f, 0.0f));
    AddBody(left);
    AddBody(right);
    SphereCollider& a = Attach<SphereCollider>(left, SphereCollider::kClassID);
    SphereCollider& b = Attach<SphereCollider>(right, SphereCollider::kClassID);
    Radir::GameObject& gameObject = MakeGameObject("Flag", Vector3f(0.0f, 1.0f, 0.0f));
    Attach<SkinnedMeshRenderer>(gameObject, SkinnedMeshRenderer::kClassID).SetMesh(&MakeGridMesh());
    Cloth& cloth = Attach<Cloth>(gameObject, Cloth::kClassID);
    // The three pairs cover the cases: two different spheres, the same sphere twice, and one
    // sphere with an empty partner. Of the five references filled in, two distinct spheres remain,
    // listed in the order they first appear.
    cloth.m_SphereColliders.push_back({PPtr<Collider>(&a), PPtr<Collider>(&b)});
    cloth.m_SphereColliders.push_back({PPtr<Collider>(&a), PPtr<Collider>(&a)});
    cloth.m_SphereColliders.push_back({PPtr<Collider>(&b), PPtr<Collider>()});
    cloth.Initialize();
    physx::PxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    ASSERT_EQ(kit->getNbCollisionSpheres(), 2u);
    EXPECT_EQ(kit->getNbCollisionCapsules(), 1u) << "only the pair of two different spheres";
    // In the root's space: the flag's root stands 1 above the world origin.
    const physx::PxClothCollisionSphere* spheres = kit->getCollisionSpheres();
    // Sphere a is at world (3, 0, 0); taking away the root's height of 1 gives y -1.
    EXPECT_EQ(spheres[0].pos, physx::PxVec3(3.0f, -1.0f, 0.0f));
    EXPECT_EQ(spheres[1].pos, physx::PxVec3(5.0f, -1.0f, 0.0f));
    EXPECT_EQ(spheres[0].radius, 0.5f);
}

TEST_F(ClothTest, ASphereColliderGivesItsWorldCentreAndRadius)
{
    Radir::GameObject& ball = MakeGameObject("Ball", Vector3f(2.0f, 1.0f, 0.0f));
    ball.GetTransform()->SetLocalScale(Vector3f(1.0f, 3.0f, 2.0f));
    SphereCollider& sphere = Attach<SphereCollider>(ball, SphereCollider::kClassID);
    sphere.m_Radius = 0.25f;
    // The offset is scaled before the position is added: 1 x 3 + 1 puts the centre at world y 4,
    // and the flag's root at y 1 turns that into 3.
    sphere.m_Center = Vector3f(0.0f, 1.0f, 0.0f);
    Radir::GameObject& gameObject = MakeGameObject("Flag", Vector3f(0.0f, 1.0f, 0.0f));
    Attach<SkinnedMeshRenderer>(gameObject, SkinnedMeshRenderer::kClassID).SetMesh(&MakeGridMesh());
    Cloth& cloth = Attach<Cloth>(gameObject, Cloth::kClassID);
    cloth.m_SphereColliders.push_back({PPtr<Collider>(&sphere), PPtr<Collider>()});
    cloth.Initialize();
    physx::PxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    ASSERT_EQ(kit->getNbCollisionSpheres(), 1u);
    // Centre (2, 1 + 3, 0) in the root's space; radius 0.25 under the largest scale, 3.
    EXPECT_EQ(kit->getCollisionSpheres()[0].pos, physx::PxVec3(2.0f, 3.0f, 0.0f));
    EXPECT_FLOAT_EQ(kit->getCollisionSpheres()[0].radius, 0.75f);
}

TEST_F(ClothTest, SkinnedConstraintsFollowTheCoefficientsTheBlendAndTeleports)
{
    Cloth& cloth = MakeCloth(true);
    for (Cloth::Coefficient& coefficient : cloth.m_Coefficients)
        coefficient.collisionSphereDistance = 0.1f;
    // The coefficients change after the last Initialize, and UpdateClothData reads them on each
    // call, so no new kit cloth is needed. The particles now cover three cases: fixed in the top
    // row, 0.5 at vertex 8 and unlimited elsewhere.
    cloth.m_Coefficients[8].maxDistance = 0.5f;
    std::vector<Vector3f> moved = GridPositions();
    for (Vector3f& position : moved)
        position.z += 0.25f;
    SkinnedBuffer skinned(moved);
    cloth.m_TeleportPending = true;
    GetIPhysics()->UpdateClothData(
        &cloth, skinned.bytes.data(), skinned.bytes.data() + 12, SkinnedBuffer::kStride, false);
    physx::PxCloth& kit = *cloth.GetKitCloth();
    EXPECT_FALSE(cloth.m_TeleportPending);
    EXPECT_EQ(kit.lockParticleData()->particles[4].pos.z, 0.25f) << "a teleport takes the skin as it is";
    // Current and previous positions have to be equal after a teleport, because a difference
    // between them would act as a velocity in the next step.
    EXPECT_EQ(kit.lockParticleData()->previousParticles[4].pos.z, 0.25f);
    // Separation: radius min(|bounds extent| = sqrt 2, 2 x max distance), centred behind the
    // skin by the sphere distance plus the radius.
    ASSERT_EQ(kit.getNbSeparationConstraints(), 9u);
    const physx::PxClothParticleSeparationConstraint* separation = kit.getSeparationConstraints();
    // Vertex 8 has 2 x 0.5 = 1, below sqrt 2. Its centre moves along -z, against the normal, by
    // 0.1 + 1. Vertex 0 has radius 0 and moves by the 0.1 alone; vertex 4 is unlimited and takes
    // sqrt 2.
    EXPECT_FLOAT_EQ(separation[8].radius, 1.0f);
    EXPECT_FLOAT_EQ(separation[8].pos.z, 0.25f - 1.1f);
    EXPECT_FLOAT_EQ(separation[0].radius, 0.0f);
    EXPECT_FLOAT_EQ(separation[0].pos.z, 0.15f);
    EXPECT_FLOAT_EQ(separation[4].radius, std::sqrt(2.0f));
    ASSERT_EQ(kit.getNbMotionConstraints(), 9u);
    EXPECT_EQ(kit.getMotionConstraints()[8].radius, 0.5f);

    // Half blended: the read-back lies half-way between the simulation and the skin.
    cloth.m_SimulationBlend = 0.5f;
    GetIPhysics()->UpdateClothData(&cloth, skinned.bytes.data(), nullptr, SkinnedBuffer::kStride, false);
    physx::PxClothParticle* particles = kit.lockParticleData()->particles;
    // The particle is placed by hand and read back without a step, so nothing moves it: half-way
    // between the skin's 0.25 and 1.25 is 0.75.
    particles[8].pos = physx::PxVec3(2.0f, -2.0f, 1.25f);
    cloth.ReadBackSimulation();
    EXPECT_EQ(skinned.Position(8), Vector3f(2.0f, -2.0f, 0.75f));
}

TEST_F(ClothTest, AClothWhoseRendererIsGoneWritesNothingBack)
{
    // The late hook hands the cloth the renderer's own skinning output; destroying the renderer
    // frees it, and the next step must not write into it.
    Cloth& cloth = MakeCloth(true);
    Radir::Component* renderer = cloth.GetGameObject().GetComponentByClass(SkinnedMeshRenderer::kClassID);
    Frame(1.0 / 30.0);
    LateClothHook();
    // Makes sure that the cloth was really given an output buffer; otherwise destroying the
    // renderer would prove nothing.
    ASSERT_FALSE(static_cast<SkinnedMeshRenderer*>(renderer)->GetMainMemoryOutput().empty());
    DestroyObjectWithChecks(renderer, true);
    Frame(1.0 / 30.0);
    // The check lies in this step running through without the renderer's buffer; the expectation
    // after it only adds that the kit cloth survives the loss.
    Manager().SimulateClothScene();
    EXPECT_NE(cloth.GetKitCloth(), nullptr);
}
