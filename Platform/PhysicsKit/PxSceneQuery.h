#pragma once

#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Platform/PhysicsKit/PxGeometry.h"

#include <cstdint>

namespace physx
{
class PxRigidActor;
class PxShape;

// Query flags.
constexpr uint32_t kPxQueryStatic = 1;
constexpr uint32_t kPxQueryDynamic = 2;
constexpr uint32_t kPxQueryPreFilter = 4;
constexpr uint32_t kPxQueryPostFilter = 8;

enum PxQueryHitType : uint32_t
{
    kPxQueryHitNone = 0,
    kPxQueryHitTouch = 1,
    kPxQueryHitBlock = 2,
};

struct PxQueryFilterData
{
    PxFilterData data;
    uint32_t flags = kPxQueryStatic | kPxQueryDynamic;
};

class PxQueryFilterCallback
{
public:
    virtual ~PxQueryFilterCallback() = default;
    virtual PxQueryHitType preFilter(
        const PxFilterData& queryData, const PxShape* shape, const PxRigidActor* actor, uint32_t& hitFlags)
        = 0;
    virtual PxQueryHitType postFilter(const PxFilterData& queryData, const PxRaycastHit& hit) = 0;
};

// Receives a query's hits: the blocking one, and touching ones in batches of the touch buffer's
// size. processTouches answers whether the query goes on.
template<class Hit> class PxHitCallback
{
public:
    PxHitCallback(Hit* touchBuffer, uint32_t touchCapacity)
        : touches(touchBuffer)
        , maxNbTouches(touchCapacity)
    {
    }
    virtual ~PxHitCallback() = default;
    virtual bool processTouches(const Hit* /*buffer*/, uint32_t /*count*/) { return false; }
    bool hasAnyHits() const { return hasBlock || nbTouches != 0; }
    // Appends a touch, handing a full buffer on first (`delivered` then turns true); false when
    // the receiver ends the query.
    bool addTouch(const Hit& hit, bool& delivered)
    {
        if (nbTouches == maxNbTouches)
        {
            delivered = true;
            const bool goOn = processTouches(touches, nbTouches);
            nbTouches = 0;
            if (!goOn)
                return false;
        }
        touches[nbTouches++] = hit;
        return true;
    }

    Hit block;
    bool hasBlock = false;
    Hit* touches;
    uint32_t maxNbTouches;
    uint32_t nbTouches = 0;
};
using PxRaycastCallback = PxHitCallback<PxRaycastHit>;

struct PxOverlapHit
{
    PxRigidActor* actor = nullptr;
    PxShape* shape = nullptr;
    uint32_t faceIndex = 0xFFFFFFFFu;
};

using PxOverlapCallback = PxHitCallback<PxOverlapHit>;
} // namespace physx
