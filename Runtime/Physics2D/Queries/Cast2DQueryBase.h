#pragma once

#include "Runtime/Physics2D/Queries/Physics2DQueryFilter.h"
#include "Runtime/Physics2D/Solver/Collision/b2TimeOfImpact.h"
#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2WorldCallbacks.h"

// A fixture the swept box touched, and once a child is reached, when and where.
struct CastCandidate
{
    b2Fixture* fixture;
    int32_t childIndex; // -1 until a child is reached
    float t;
    float distance;
    b2Transform castPose;
    b2Transform bodyPose;
};

// Sweeps a shape from start to end through the world, the bodies held still: the box query
// finds the fixtures near the path, the time of impact says when the shape reaches each one, and
// a contact evaluated at that pose gives the point and normal. One record per collider, the
// earliest, ordered by time.
//
// Threads: main thread only; lives on the caller's stack for one call.
class Cast2DQueryBase : public b2QueryCallback
{
public:
    Cast2DQueryBase(const b2Vec2& start, const b2Vec2& end, int32_t layerMask, dynamic_array<RaycastHit2D>* results,
        float angle, float minDepth, float maxDepth);
    ~Cast2DQueryBase() override;
    Cast2DQueryBase(const Cast2DQueryBase&) = delete;
    Cast2DQueryBase& operator=(const Cast2DQueryBase&) = delete;

    bool ReportFixture(b2Fixture* fixture) override;
    virtual const b2Shape* GetCastShape() = 0;

    // The number of records in the results after the run.
    int RunQuery(bool forceStartInside);

private:
    void PrepareCast();
    bool ReachCandidate(CastCandidate& candidate, bool startInside);
    void AddHit(const CastCandidate& candidate);
    bool ComputeHit(const CastCandidate& candidate, RaycastHit2D& record);

    b2Vec2 m_Start;
    b2Vec2 m_End;
    float m_Angle;
    QueryFilter2D m_Filter;
    const b2Shape* m_CastShape = nullptr;
    b2Fixture m_CastFixture;
    b2Transform m_StartTransform;
    b2AABB m_QueryBox;
    b2TOIInput m_TOIInput;
    b2BlockAllocator m_Allocator;
    dynamic_array<RaycastHit2D>* m_Results;
    dynamic_array<CastCandidate> m_Candidates {kMemDynamicArray};
    uint8_t m_Prepared = 0;
};
