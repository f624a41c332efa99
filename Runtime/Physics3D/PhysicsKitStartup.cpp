/*
 * Brings the physics kit up and down and keeps its objects in one record, gModule, which the
 * getters read. StartPhysicsKit makes them in order of dependency and StopPhysicsKit takes them
 * apart. The main scene can also be replaced alone, by ReleasePhysicsScene and then
 * CreatePhysicsScene, while the SDK and its two shared materials stay. A separate cloth scene is
 * made on demand. A null pointer in the record means that the object does not exist. The wheel
 * pre-filter at the end works from filter data, the colliders and the manager's layer matrix.
 */
#include "Runtime/Physics3D/PhysicsKitStartup.h"

#include "Platform/PhysicsKit/PxExtensions.h"
#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxMaterial.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/CollisionFilter.h"
#include "Runtime/Physics3D/CompletionTask.h"
#include "Runtime/Physics3D/ControllerHitReport.h"
#include "Runtime/Physics3D/ErrorStream.h"
#include "Runtime/Physics3D/PhysicMaterial.h"
#include "Runtime/Physics3D/NovodexAllocator.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/PhysicsVehicles.h"
#include "Runtime/Physics3D/PhysxJobDispatcher.h"

namespace
{
constexpr int kKitErrorMask = -131;

struct PhysicsModuleState
{
    physx::PxFoundation* foundation = nullptr;
    physx::PxPhysics* sdk = nullptr;
    physx::PxCooking* cooking = nullptr;
    physx::PxScene* scene = nullptr;
    physx::PxScene* clothScene = nullptr;
    physx::PxMaterial* defaultMaterial = nullptr;
    physx::PxMaterial* frictionlessMaterial = nullptr;
};

PhysicsModuleState gModule;
// The error stream and the allocator are handed to the foundation by reference, so they must
// outlive it; at namespace scope they do.
ErrorStream gErrorStream;
NovodexAllocator gAllocator;
PhysxJobDispatcher gDispatcher;
CompletionTask gMainCompletion;
CompletionTask gClothCompletion;

// Takes the pointer by reference, so a first call fills the record and later calls rewrite the
// values in place. A replaced scene thus gets the start values back even after
// PhysicsManager::ApplyDefaultMaterial has overwritten them.
void SetOrCreateMaterial(physx::PxMaterial*& material, float staticFriction, float dynamicFriction, float restitution)
{
    if (material == nullptr)
    {
        material = gModule.sdk->createMaterial(staticFriction, dynamicFriction, restitution);
        return;
    }
    material->setStaticFriction(staticFriction);
    material->setDynamicFriction(dynamicFriction);
    material->setRestitution(restitution);
}

// Lengths and speeds follow the SDK's tolerance scale, so the thresholds keep their proportion to
// the world's size: a length scale of 1 gives a contact margin of 0.01, a speed scale of 10 a
// bounce threshold of 2. Needs a live SDK.
physx::PxSceneDesc MakeSceneDesc(bool adaptiveForce)
{
    const physx::PxTolerancesScale& scale = gModule.sdk->getTolerancesScale();
    physx::PxSceneDesc desc;
    desc.gravity = physx::PxVec3(0.0f, -9.81f, 0.0f);
    desc.filterShader = &SimulationFilterShader;
    desc.meshContactMargin = 0.01f * scale.length;
    desc.contactCorrelationDistance = 0.025f * scale.length;
    desc.bounceThresholdVelocity = 0.2f * scale.speed;
    desc.frictionOffsetThreshold = 0.04f * scale.length;
    // Continuous collision detection is on either way; the argument only adds the adaptive-force
    // flag.
    desc.flags = adaptiveForce ? (physx::kPxSceneEnableCcd | physx::kPxSceneAdaptiveForce) : physx::kPxSceneEnableCcd;
    desc.cpuDispatcher = &gDispatcher;
    desc.staticStructure = 1;
    desc.dynamicStructure = 1;
    desc.dynamicTreeRebuildRateHint = 100;
    desc.solverBatchSize = 128;
    desc.nbContactDataBlocks = 0;
    desc.maxNbContactDataBlocks = 65536;
    desc.contactReportStreamBufferSize = 8192;
    desc.ccdMaxPasses = 1;
    desc.wakeCounterResetValue = 0.4f;
    return desc;
}

physx::PxCookingParams MakeCookingParams(const physx::PxTolerancesScale& scale)
{
    physx::PxCookingParams params;
    params.targetPlatform = 3;
    params.skinWidth = 0.025f * scale.length;
    // An area, so it grows with the square of the length scale: 0.06 at length 1, 0.24 at length
    // 2.
    params.areaTestEpsilon = 0.06f * scale.length * scale.length;
    params.scaleLength = scale.length;
    params.scaleMass = scale.mass;
    params.scaleSpeed = scale.speed;
    params.meshSizePerformanceTradeOff = 0.55f;
    return params;
}
} // namespace

physx::PxPhysics* GetPhysicsSDK()
{
    return gModule.sdk;
}

physx::PxScene* GetPhysicsScene()
{
    return gModule.scene;
}

physx::PxCooking* GetPhysicsCooking()
{
    return gModule.cooking;
}

physx::PxFoundation* GetPhysicsFoundation()
{
    return gModule.foundation;
}

CompletionTask& GetMainSceneCompletionTask()
{
    return gMainCompletion;
}

CompletionTask& GetClothSceneCompletionTask()
{
    return gClothCompletion;
}

ErrorStream& GetPhysicsErrorStream()
{
    return gErrorStream;
}

// On failure the objects made so far stay in the record: without an SDK the foundation is still
// held, and StopPhysicsKit releases it.
bool StartPhysicsKit()
{
    gModule.foundation = physx::PxCreateFoundation(physx::kPxKitVersion, gAllocator, gErrorStream);
    if (gModule.foundation == nullptr)
    {
        RADIR_LOG_ERROR("Couldn't load physics");
        return false;
    }
    gModule.foundation->setErrorLevel(kKitErrorMask);
    gModule.sdk = physx::PxCreateBasePhysics(
        physx::kPxKitVersion, *gModule.foundation, physx::PxTolerancesScale(), false, nullptr);
    if (gModule.sdk == nullptr)
    {
        RADIR_LOG_ERROR("Couldn't load physics");
        return false;
    }
    for (const char* module : {"articulations", "height fields", "cloth", "particles"})
        gModule.sdk->registerModule(module);
    // Not fatal: the failure is logged and start-up goes on.
    if (!physx::PxInitExtensions(*gModule.sdk))
        RADIR_LOG_ERROR("PxInitExtensions failed!");
    gModule.cooking = physx::PxCreateCooking(
        physx::kPxKitVersion, *gModule.foundation, MakeCookingParams(gModule.sdk->getTolerancesScale()));
    physx::PxInitVehicleSDK(*gModule.sdk, nullptr);
    CreatePhysicsScene(false);
    CreateControllerManager();
    return true;
}

// Copes with a partial start: without an SDK only the foundation is released. Whatever was made
// from the SDK has to go before it, and the foundation goes last because the SDK was built on it.
void StopPhysicsKit()
{
    if (gModule.sdk != nullptr)
    {
        ReleaseControllerManager();
        ReleasePhysicMaterials();
        // Detached first, so that releasing the scene cannot call back into the manager.
        if (gModule.scene != nullptr)
            gModule.scene->setSimulationEventCallback(nullptr);
        ReleasePhysicsScene();
        FreeVehicleLists();
        if (gModule.cooking != nullptr)
            gModule.cooking->release();
        physx::PxCloseExtensions();
        physx::PxCloseVehicleSDK(nullptr);
        // The SDK frees its materials with itself.
        gModule.sdk->release();
    }
    if (gModule.foundation != nullptr)
        gModule.foundation->release();
    // Makes the getters return null again. It also drops the two material pointers, which died
    // with the SDK; a later start would otherwise write into freed materials instead of making new
    // ones.
    gModule = PhysicsModuleState();
}

// Does not release an earlier scene: call ReleasePhysicsScene first, since both scene pointers are
// overwritten here. On failure the main scene is null, which callers must check.
void CreatePhysicsScene(bool adaptiveForce)
{
    if (gModule.sdk == nullptr)
        return;
    gModule.scene = gModule.sdk->createScene(MakeSceneDesc(adaptiveForce));
    if (gModule.scene == nullptr)
        return;
    gModule.scene->setGravity(physx::PxVec3(0.0f, -9.81f, 0.0f));
    gModule.clothScene = nullptr;
    // The first material the SDK makes is its default material.
    SetOrCreateMaterial(gModule.defaultMaterial, 1.0f, 1.0f, 0.01f);
    SetOrCreateMaterial(gModule.frictionlessMaterial, 0.0f, 0.0f, 1.0f);
    // Zero coefficients alone still leave friction to the combine mode of the other material; the
    // flag switches it off for the contact.
    gModule.frictionlessMaterial->setFlag(physx::PxMaterial::kDisableFriction, true);
    PrepareVehicleSet(*gModule.scene);
    // What belongs to the scene is replaced with it.
    RecreateControllerManager();
}

// Returns the existing scene on later calls, so gravity is read from the manager only when the
// scene is made.
physx::PxScene* GetOrCreateClothScene()
{
    if (gModule.clothScene != nullptr || gModule.sdk == nullptr)
        return gModule.clothScene;
    physx::PxSceneDesc desc = MakeSceneDesc(false);
    desc.gravity = physx::PxVec3(0.0f, 0.0f, 0.0f);
    desc.filterShader = &physx::PxDefaultSimulationFilterShader;
    desc.flags = 0;
    gModule.clothScene = gModule.sdk->createScene(desc);
    if (gModule.clothScene == nullptr)
        return nullptr;
    const PhysicsManager* manager = GetPhysicsManager();
    // The manager may not be loaded yet; the usual default gravity then stands in.
    const Vector3f gravity = manager != nullptr ? manager->m_Gravity : Vector3f(0.0f, -9.81f, 0.0f);
    gModule.clothScene->setGravity(physx::PxVec3(gravity.x, gravity.y, gravity.z));
    return gModule.clothScene;
}

physx::PxScene* GetClothScene()
{
    return gModule.clothScene;
}

void ReleaseClothScene()
{
    if (gModule.clothScene == nullptr)
        return;
    gModule.clothScene->release();
    gModule.clothScene = nullptr;
}

// The cloth scene goes first, and goes even when there is no main scene. Calling this twice is
// harmless, as both pointers are cleared.
void ReleasePhysicsScene()
{
    if (gModule.clothScene != nullptr)
    {
        gModule.clothScene->fetchResults(false);
        ReleaseClothScene();
    }
    if (gModule.scene == nullptr)
        return;
    // The vehicle set was prepared for this scene, so it is released while the scene still exists.
    ReleaseVehicleSet();
    gModule.scene->release();
    gModule.scene = nullptr;
}

// With `released`, the caller learns which objects lost their kit material and can load them again
// after a scene change; otherwise a temporary list is used.
void ReleasePhysicMaterials(dynamic_array<Object*>* released)
{
    dynamic_array<Object*> found(kMemTempAlloc);
    dynamic_array<Object*>& materials = released != nullptr ? *released : found;
    Object::FindObjectsOfType(PhysicMaterial::kClassID, materials, false);
    for (Object* object : materials)
    {
        PhysicMaterial& material = *static_cast<PhysicMaterial*>(object);
        if (material.m_KitMaterial != nullptr)
            material.m_KitMaterial->release();
        material.m_KitMaterial = nullptr;
    }
}

WheelQueryHit WheelRaycastPreFilter(const physx::PxFilterData& query, const physx::PxFilterData& shape)
{
    // The vehicle's number sits in the upper 16 bits of word2: 0x00030001 gives 3. Zero means no
    // vehicle, so two shapes that both have zero are not taken for the same one.
    const uint32_t vehicle = query.word2 >> 16;
    if (vehicle != 0 && vehicle == (shape.word2 >> 16))
        return kWheelQueryNoHit;
    // Words 1 and 3 together carry the collider's address, as ReadAddress below shows; both zero
    // means the query has none.
    if (query.word1 == 0 && query.word3 == 0)
        return kWheelQueryNoHit;
    if (const Collider* collider = Collider::ReadAddress(shape.word1, shape.word3))
    {
        // Both answers must be true to leave the shape out; one alone does not.
        if (collider->FirstQuery() && collider->SecondQuery())
            return kWheelQueryNoHit;
    }
    const PhysicsManager* manager = GetPhysicsManager();
    // The layer is the low byte of word0. Without a manager no layer pair is ignored.
    if (manager != nullptr && manager->GetIgnoreLayerCollision(int(query.word0 & 0xFF), int(shape.word0 & 0xFF)))
        return kWheelQueryNoHit;
    // The two flag words are combined, so the no-contact flag on either side is enough.
    if (IsCollisionPairIgnored(query, shape) || ((query.word2 | shape.word2) & kShapeFlagNoContacts) != 0)
        return kWheelQueryNoHit;
    return kWheelQueryBlock;
}
