/*
 * Follows the physics kit through its life: what start-up sets, when the scene is replaced or
 * kept, how kit errors reach the log, which pairs the filter lets through, and what is left when
 * the kit cannot start. The tests work on the one global SDK, foundation and scene that the
 * accessors return, so a test that shuts the kit down has to start it again before it ends. The
 * manager must then also be set as the new scene's event callback.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxExtensions.h"
#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxMaterial.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Physics3D/CollisionFilter.h"
#include "Runtime/Physics3D/CompletionTask.h"
#include "Runtime/Physics3D/ErrorStream.h"
#include "Runtime/Physics3D/PhysicMaterial.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysxJobDispatcher.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Player/PlayerLoopHooks.h"

namespace
{
physx::PxMaterial& FirstMaterial()
{
    // This asks for one material from index 0, the first the SDK lists. The SDK must hold at least
    // one, since the reference returned is to that material.
    physx::PxMaterial* material = nullptr;
    EXPECT_EQ(GetPhysicsSDK()->getMaterials(&material, 1, 0), 1u);
    return *material;
}

// One pair for the filter shader with its expected outcome. Only the first side's attributes vary;
// the second side's are passed as 0 in every case.
struct FilterCase
{
    const char* name;
    physx::PxFilterObjectAttributes attributes0;
    physx::PxFilterData data0;
    physx::PxFilterData data1;
    uint16_t result;
    uint16_t pairFlags;
};
} // namespace

TEST_F(Physics3DTest, StartedKitHasItsMaskMaterialsSceneAndWorkers)
{
    // Read as a bit mask, -131 is the complement of 130 = 128 + 2, so every code passes except 2
    // and 128.
    EXPECT_EQ(GetPhysicsFoundation()->getErrorLevel(), -131);
    EXPECT_TRUE(physx::PxGetStandInModules().extensions);
    EXPECT_TRUE(physx::PxGetStandInModules().vehicles);
    EXPECT_EQ(GetPhysicsCooking()->getParams().targetPlatform, 3);
    EXPECT_FLOAT_EQ(GetPhysicsCooking()->getParams().meshSizePerformanceTradeOff, 0.55f);

    // A re-created scene starts as the first one did, before the manager applies its settings.
    ReleasePhysicsScene();
    CreatePhysicsScene(false);
    physx::PxScene& scene = *GetPhysicsScene();
    EXPECT_EQ(scene.getFlags(), 4u);
    EXPECT_EQ(scene.getGravity(), physx::PxVec3(0.0f, -9.81f, 0.0f));
    EXPECT_EQ(scene.getDesc().maxNbContactDataBlocks, 65536u);
    EXPECT_FLOAT_EQ(FirstMaterial().getStaticFriction(), 1.0f);
    EXPECT_FLOAT_EQ(FirstMaterial().getDynamicFriction(), 1.0f);
    EXPECT_FLOAT_EQ(FirstMaterial().getRestitution(), 0.01f);
    ASSERT_EQ(GetPhysicsSDK()->getNbMaterials(), 2u) << "re-creation resets the two materials, never adds";
    physx::PxMaterial* second[2] = {};
    GetPhysicsSDK()->getMaterials(second, 2, 0);
    EXPECT_EQ(second[1]->getFlags() & physx::PxMaterial::kDisableFriction, physx::PxMaterial::kDisableFriction);

    ReleasePhysicsScene();
    CreatePhysicsScene(true);
    // Passing true adds 16 to the flags of the plain scene: 4 + 16 = 20. The reset test below
    // expects the same value with adaptive force enabled.
    EXPECT_EQ(GetPhysicsScene()->getFlags(), 20u);

    PhysxJobDispatcher dispatcher;
    EXPECT_EQ(dispatcher.GetWorkerCount(), 3u) << "four processors, the main thread being one";
    EXPECT_STREQ(GetMainSceneCompletionTask().GetName(), "Completion Task");
}

TEST_F(Physics3DTest, KitReportsReachTheLogByCode)
{
    // This stream is called directly and not through the foundation, so the codes that go missing
    // here are dropped by the stream itself.
    ErrorStream stream;
    stream.ReportError(1, "kit info", "kit/file.cpp", 12);
    stream.ReportError(2, "kit debug warning", "kit/file.cpp", 13);
    stream.ReportError(128, "kit perf warning", "kit/file.cpp", 14);
    stream.ReportError(4, "kit invalid parameter", "kit/file.cpp", 15);
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[0].message, "kit info");
    EXPECT_FALSE(Entries()[0].error);
    // An info report reaches the log without its file, while an error keeps its file and line.
    EXPECT_EQ(Entries()[0].file, "");
    EXPECT_EQ(Entries()[1].message, "kit invalid parameter");
    EXPECT_TRUE(Entries()[1].error);
    EXPECT_EQ(Entries()[1].file, "kit/file.cpp");
    EXPECT_EQ(Entries()[1].line, 15);

    // Through the foundation the mask already drops codes 2 and 128.
    Entries().clear();
    GetPhysicsFoundation()->reportError(2, "masked", "f", 1);
    GetPhysicsFoundation()->reportError(8, "passed", "f", 2);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].message, "passed");
}

TEST_F(Physics3DTest, CollisionFilterTableOfPairs)
{
    // Only bit 5 of row 3 is cleared, and bit 3 of row 5 stays set. The first two cases use the
    // same two layers in opposite order, so they show that only the first side's row counts.
    Manager().m_LayerCollisionMatrix[3] &= ~(1u << 5);
    // Word 0 holds the layer in its low bits and report bits from bit 8 up: 0x21C00 is layer 0
    // with 0x21C. In the last case 0x3000000 shifts down to 0x30000, which has nothing in its low
    // 16 bits, so only the usual 0x401 remains.
    const FilterCase cases[] = {
        {"cleared matrix bit suppresses", 0, {3, 0, 0, 0}, {5, 0, 0, 0}, kFilterSuppress, 0xBEEF},
        {"the other row is not read", 0, {5, 0, 0, 0}, {3, 0, 0, 0}, 0, 0x401},
        {"trigger pair gets touch flags and report bits", physx::kPxFilterObjectTrigger, {0x21C00, 0, 0, 0},
            {0, 0, 0, 0}, 0, 0x21C | 0x14},
        {"solid pair with touch reports", 0, {0x21C00, 0, 0, 0}, {0x21C00, 0, 0, 0}, 0, 0x21C | 0x401},
        {"word-2 bit 4 never contacts", 0, {0, 0, 0x10, 0}, {0, 0, 0, 0}, kFilterSuppress, 0xBEEF},
        {"word-2 bit 4 on the second side", 0, {0, 0, 0, 0}, {0, 0, 0x10, 0}, kFilterSuppress, 0xBEEF},
        {"continuous detection bits", 0, {0, 0, 0x4, 0}, {0, 0, 0x1, 0}, 0, 0x401 | 0x801},
        {"pair flags keep 16 bits", 0, {0x3000000, 0, 0, 0}, {0, 0, 0, 0}, 0, 0x401},
    };
    for (const FilterCase& c : cases)
    {
        // The value is a marker: a suppressed pair must leave the flags unwritten, so its case
        // expects to find the marker still there.
        uint16_t pairFlags = 0xBEEF;
        EXPECT_EQ(SimulationFilterShader(c.attributes0, c.data0, 0, c.data1, pairFlags, nullptr, 0), c.result)
            << c.name;
        EXPECT_EQ(pairFlags, c.pairFlags) << c.name;
    }
    EXPECT_TRUE(Entries().empty());
}

TEST_F(Physics3DTest, EmptiedSceneIsReplacedAfterUnloadAndKeptOtherwise)
{
    // These values differ from those of a freshly created scene, whose gravity is -9.81, so
    // finding them later proves that the manager applied its settings to the replacement.
    Manager().m_Gravity = Vector3f(0.0f, -3.0f, 0.0f);
    Manager().m_BounceThreshold = 7.0f;
    Manager().m_EnableAdaptiveForce = 1;
    physx::PxRigidStatic* ground = GetPhysicsSDK()->createRigidStatic(physx::PxTransform());
    GetPhysicsScene()->addActor(*ground);
    physx::PxScene* before = GetPhysicsScene();
    GetGlobalCallbacks().earlierScenesUnloadedForSingleLoad.Invoke();
    EXPECT_EQ(GetPhysicsScene(), before) << "a static collider is left";
    // Releasing the actor also takes it out of the scene, so the next unload finds the scene empty
    // and replaces it.
    ground->release();

    GetGlobalCallbacks().earlierScenesUnloadedForSingleLoad.Invoke();
    // The new scene is recognised by its settings and not by its address, since an allocator may
    // hand out the old address again.
    physx::PxScene& scene = *GetPhysicsScene();
    EXPECT_EQ(scene.getFlags(), 20u);
    EXPECT_EQ(scene.getGravity(), physx::PxVec3(0.0f, -3.0f, 0.0f));
    EXPECT_FLOAT_EQ(scene.getBounceThresholdVelocity(), 7.0f);
    EXPECT_EQ(scene.getSimulationEventCallback(), static_cast<physx::PxSimulationEventCallback*>(&Manager()));
    // Creating a scene sets this material's friction to 1, so 0.6 shows that the manager put its
    // default in afterwards.
    EXPECT_FLOAT_EQ(FirstMaterial().getDynamicFriction(), 0.6f) << "the manager's default material again";
}

namespace
{
// The fixture registers the physic-material class, which no module here does.
PhysicMaterial* MakePhysicMaterialWithKitMaterial()
{
    auto* material = static_cast<PhysicMaterial*>(
        Object::CreateByClassID(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material->m_KitMaterial = GetPhysicsSDK()->createMaterial(0.6f, 0.6f, 0.0f);
    return material;
}
} // namespace

// Replacing the emptied scene and shutting the kit down both let go of every physic material's
// kit material, so none is left pointing into a released SDK.
TEST_F(Physics3DTest, PhysicMaterialsReleaseTheirKitMaterialsAtSceneResetAndShutDown)
{
    PhysicMaterial* material = MakePhysicMaterialWithKitMaterial();
    // The count is taken with the extra material in place, so the drop by one shows that it was
    // released and not merely forgotten.
    const uint32_t withMaterial = GetPhysicsSDK()->getNbMaterials();
    PhysicsManager::ResetSceneAfterUnload();
    EXPECT_EQ(material->m_KitMaterial, nullptr);
    EXPECT_EQ(GetPhysicsSDK()->getNbMaterials(), withMaterial - 1);

    // The reset took the first kit material, so the same object gets another one to lose, this
    // time to a full shut-down.
    material->m_KitMaterial = GetPhysicsSDK()->createMaterial(0.6f, 0.6f, 0.0f);
    PhysicsManager::CleanupClass();
    EXPECT_EQ(material->m_KitMaterial, nullptr);
    // The object is destroyed while the kit is down. Its kit material must already be null by
    // then, as there is no SDK left to release it to.
    DestroyObjectNow(material);
    PhysicsManager::InitializeClass();
    ASSERT_NE(GetPhysicsScene(), nullptr);
    GetPhysicsScene()->setSimulationEventCallback(&Manager());
}

// A kit that cannot start leaves 3D physics off instead of going on toward a null SDK.
TEST_F(Physics3DTest, MissingKitStopsStartUpAndEveryOperationTakesItsNoKitPath)
{
    PhysicsManager::CleanupClass();
    for (bool foundation : {true, false})
    {
        Entries().clear();
        // One part fails in each round: with true it is the foundation, with false the SDK, after
        // the foundation itself has started.
        physx::PxGetStandInFailures() = {.foundation = foundation, .sdk = !foundation};
        PhysicsManager::InitializeClass();
        EXPECT_EQ(CountLogged("Couldn't load physics"), 1) << foundation;
        EXPECT_EQ(GetPhysicsSDK(), nullptr);
        EXPECT_EQ(GetPhysicsScene(), nullptr);
        EXPECT_EQ(GetPlayerLoopHooks().PhysicsFixedUpdate, nullptr);

        Manager().SetDefaultContactOffset(0.5f);
        // Without a kit the setter leaves the old value in place, so 0.01 is expected and not the
        // 0.5 just passed in.
        EXPECT_FLOAT_EQ(Manager().m_DefaultContactOffset, 0.01f);
        // These three calls have no result to check: returning without use of the null SDK or
        // scene is what they have to show.
        Manager().FixedUpdate();
        Manager().OnAfterLoad(kAwakeDefault);
        PhysicsManager::ResetSceneAfterUnload();
        Radir::GameObject& object = MakeGameObject(foundation ? "no foundation" : "no sdk");
        EXPECT_EQ(AddBody(object).GetActor(), nullptr);
        // Shut-down has to work after a failed start too, so that the next round and the checks
        // after the loop begin with the kit fully down.
        PhysicsManager::CleanupClass();
    }
    // Shut-down closed every part of the kit before the SDK and the foundation went.
    EXPECT_FALSE(physx::PxGetStandInModules().cooking);
    EXPECT_FALSE(physx::PxGetStandInModules().extensions);
    EXPECT_FALSE(physx::PxGetStandInModules().vehicles);
    EXPECT_EQ(physx::PxGetPhysics(), nullptr);
    EXPECT_EQ(physx::PxGetFoundation(), nullptr);
    // The failures are switched off first, or the start below would stop as well and leave no
    // scene.
    physx::PxGetStandInFailures() = {};
    PhysicsManager::InitializeClass();
    ASSERT_NE(GetPhysicsScene(), nullptr);
    GetPhysicsScene()->setSimulationEventCallback(&Manager());
}
