/*
 * Decides for each pair whether the kit drops it or which contact and touch flags it gets. Layers
 * and ignore lists can suppress a pair; otherwise the flags are built from the words that Collider
 * writes into its shape.
 */
#include "Runtime/Physics3D/CollisionFilter.h"

#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/PhysicsManager.h"

bool IsCollisionPairIgnored(const physx::PxFilterData& data0, const physx::PxFilterData& data1)
{
    const Collider* a = Collider::ReadAddress(data0.word1, data0.word3);
    const Collider* b = Collider::ReadAddress(data1.word1, data1.word3);
    // Zero address words read back as null, so a shape without a collider is never ignored here.
    return a != nullptr && b != nullptr && a->IgnoresCollider(b);
}

uint16_t SimulationFilterShader(physx::PxFilterObjectAttributes attributes0, physx::PxFilterData data0,
    physx::PxFilterObjectAttributes attributes1, physx::PxFilterData data1, uint16_t& pairFlags,
    const void* /*constantBlock*/, uint32_t /*constantBlockSize*/)
{
    // Both tests run first, so that a layer out of range is reported even for a suppressed pair.
    const PhysicsManager* manager = GetPhysicsManager();
    const bool layersIgnored
        = manager != nullptr && manager->GetIgnoreLayerCollision(int(data0.word0 & 0xFF), int(data1.word0 & 0xFF));
    const bool pairIgnored = IsCollisionPairIgnored(data0, data1);
    if ((data0.word2 & kShapeFlagNoContacts) != 0 || layersIgnored || pairIgnored
        || (data1.word2 & kShapeFlagNoContacts) != 0)
        return kFilterSuppress;

    // Report bits of either side count for the pair: 0x1405 and 0x0003 give 0x14, touch found plus
    // touch lost.
    uint16_t flags = uint16_t((data0.word0 | data1.word0) >> 8);
    const bool trigger = ((attributes0 | attributes1) & physx::kPxFilterObjectTrigger) != 0;
    flags |= trigger ? uint16_t(kPairFlagTouchFound | kPairFlagTouchLost)
                     : uint16_t(kPairFlagSolveContact | kPairFlagDiscreteContact);
    const uint32_t w = data0.word2;
    const uint32_t v = data1.word2;
    // Matches bit n of one side with bit n + 2 of the other, in both directions; the mask leaves
    // out n = 2 and 3. Words 0x1 and 0x4 match and add continuous contact.
    if ((((w & (v >> 2)) | (v & (w >> 2))) & 0x3FF3u) != 0)
        flags |= uint16_t(kPairFlagContinuousContact | kPairFlagSolveContact);
    pairFlags = flags;
    return 0;
}
