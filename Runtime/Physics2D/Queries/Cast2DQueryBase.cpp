/*
 * Finds what a moving shape hits by narrowing in stages. RunQuery prepares the cast once, lets the
 * world report fixtures near the path as candidates, and keeps those the shape really reaches. The
 * survivors are sorted by time before they become records, so a collider's first record is its
 * earliest. The time-of-impact input is shared: PrepareCast fixes the half for the cast, while
 * ReachCandidate refills the half for the body and the time limit for each candidate.
 */
#include "Runtime/Physics2D/Queries/Cast2DQueryBase.h"

#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Solver/Collision/b2Collision.h"
#include "Runtime/Physics2D/Solver/Dynamics/Contacts/b2Contact.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"

namespace
{
// A touch no later than this fraction of the path counts as happening at the start, where a real
// overlap test must decide.
constexpr float kCastStartOverlapTime = 1.1920929e-6f;

// Ascending t; stable and allocation-free, candidate lists are short.
void OrderCandidatesByTime(dynamic_array<CastCandidate>& candidates)
{
    for (size_t i = 1; i < candidates.size(); ++i)
    {
        // Copied out first, because shifting later entries up overwrites its slot. The strict
        // comparison below keeps equal times in their found order.
        const CastCandidate candidate = candidates[i];
        size_t j = i;
        for (; j > 0 && candidate.t < candidates[j - 1].t; --j)
            candidates[j] = candidates[j - 1];
        candidates[j] = candidate;
    }
}
} // namespace

Cast2DQueryBase::Cast2DQueryBase(const b2Vec2& start, const b2Vec2& end, int32_t layerMask,
    dynamic_array<RaycastHit2D>* results, float angle, float minDepth, float maxDepth)
    : m_Start(start)
    , m_End(end)
    , m_Angle(angle)
    , m_Results(results)
{
    m_Filter.layerMask = layerMask;
    m_Filter.minDepth = minDepth;
    m_Filter.maxDepth = maxDepth;
}

Cast2DQueryBase::~Cast2DQueryBase() = default;

void Cast2DQueryBase::PrepareCast()
{
    m_CastShape = GetCastShape();
    m_Filter.NormalizeDepthRange();
    // This fixture belongs to no body or world. It exists so that ComputeHit can create a contact
    // for the cast shape, which must stay alive for the whole run.
    m_CastFixture.m_shape = const_cast<b2Shape*>(m_CastShape);
    m_CastFixture.m_isSensor = false;
    m_CastFixture.m_userData = nullptr;
    m_CastFixture.m_body = nullptr;
    m_StartTransform.Set(m_Start, m_Angle);
    b2Transform endTransform;
    endTransform.Set(m_End, m_Angle);
    b2AABB endBox;
    m_CastShape->ComputeAABB(&m_QueryBox, m_StartTransform, 0);
    m_CastShape->ComputeAABB(&endBox, endTransform, 0);
    // The angle is the same at both ends and the path is straight, so the union covers the whole
    // sweep: a box from -1 to 1 moved by 10 gives -1 to 11.
    m_QueryBox.Combine(endBox);
    m_TOIInput.proxyA.Set(m_CastShape, 0);
    m_TOIInput.sweepA.localCenter.SetZero();
    m_TOIInput.sweepA.c0 = m_Start;
    m_TOIInput.sweepA.c = m_End;
    m_TOIInput.sweepA.a0 = m_Angle;
    m_TOIInput.sweepA.a = m_Angle;
    m_TOIInput.sweepA.alpha0 = 0.0f;
    m_Prepared = 1;
}

bool Cast2DQueryBase::ReportFixture(b2Fixture* fixture)
{
    if (m_Filter.Passes(*fixture))
        m_Candidates.push_back(CastCandidate {fixture, -1, 0.0f, 0.0f, b2Transform(), b2Transform()});
    // True keeps the world's query going; exact tests wait until all candidates are collected.
    return true;
}

// The body stays where it is; the cast moves from t = 0 to 1. A child counts only when it is
// reached no later than the ones before it (tMax shrinks), so the candidate ends at its earliest.
bool Cast2DQueryBase::ReachCandidate(CastCandidate& candidate, bool startInside)
{
    const b2Fixture& fixture = *candidate.fixture;
    const b2Body& body = *fixture.GetBody();
    b2Sweep& sweepB = m_TOIInput.sweepB;
    sweepB.localCenter = body.GetLocalCenter();
    sweepB.c0 = b2Mul(body.GetTransform(), sweepB.localCenter);
    // Equal start and end values hold the body still during the sweep.
    sweepB.c = sweepB.c0;
    sweepB.a0 = body.GetAngle();
    sweepB.a = sweepB.a0;
    sweepB.alpha0 = 0.0f;
    // The previous candidate may have shortened the limit, so it is reset to the whole path.
    m_TOIInput.tMax = 1.0f;
    const b2Shape& shape = *fixture.GetShape();
    for (int32_t child = 0; child < shape.GetChildCount(); ++child)
    {
        m_TOIInput.proxyB.Set(&shape, child);
        b2TOIOutput output;
        b2TimeOfImpact(&output, &m_TOIInput);
        bool accepted = false;
        // Touching means within the solver's tolerance, not necessarily overlapping. With
        // startInside off, a touch at t = 0 still counts if the shapes do not overlap there, but a
        // true overlap is dropped. The separated and failed states are not accepted.
        if (output.state == b2TOIOutput::e_touching)
            accepted = startInside || output.t > kCastStartOverlapTime
                || !b2TestOverlap(m_CastShape, 0, &shape, child, m_StartTransform, body.GetTransform());
        else if (output.state == b2TOIOutput::e_overlapped)
            accepted = startInside;
        if (!accepted)
            continue;
        const b2Sweep& sweepA = m_TOIInput.sweepA;
        const float t = output.t;
        // From x = 0 to x = 10, t = 0.25 puts the centre at 2.5. The local centre is zero, so the
        // pose position is the same point and the distance is 2.5.
        const b2Vec2 centre = (1.0f - t) * sweepA.c0 + t * sweepA.c;
        const float angle = (1.0f - t) * sweepA.a0 + t * sweepA.a;
        b2Transform pose;
        pose.q.Set(angle);
        pose.p = centre - b2Mul(pose.q, sweepA.localCenter);
        candidate.castPose = pose;
        candidate.bodyPose = body.GetTransform();
        candidate.distance = (pose.p - m_Start).Length();
        candidate.t = t;
        candidate.childIndex = child;
        m_TOIInput.tMax = t;
    }
    return candidate.childIndex >= 0;
}

int Cast2DQueryBase::RunQuery(bool forceStartInside)
{
    if (!m_Prepared)
        PrepareCast();
    // Old hits are removed before any early return, so a run that finds nothing leaves the results
    // empty.
    m_Results->clear();
    m_Results->shrink_to_fit();
    m_Candidates.clear();
    m_Candidates.shrink_to_fit();
    const b2World* world = GetWorld();
    if (world == nullptr)
        return 0;
    world->QueryAABB(this, m_QueryBox);
    if (m_Candidates.empty())
        return 0;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const bool startInside = forceStartInside || (settings != nullptr && settings->m_QueriesStartInColliders);
    size_t kept = 0;
    for (size_t i = 0; i < m_Candidates.size(); ++i)
    {
        // Compacts in place: kept cannot pass i, so no untested candidate is overwritten.
        if (ReachCandidate(m_Candidates[i], startInside))
            m_Candidates[kept++] = m_Candidates[i];
    }
    m_Candidates.resize_uninitialized(kept);
    if (m_Candidates.empty())
        return 0;
    OrderCandidatesByTime(m_Candidates);
    for (const CastCandidate& candidate : m_Candidates)
        AddHit(candidate);
    return int(m_Results->size());
}

void Cast2DQueryBase::AddHit(const CastCandidate& candidate)
{
    const Collider2D* collider = static_cast<const Collider2D*>(candidate.fixture->GetUserData());
    // Candidates arrive in ascending time, so a record found here is already at least as early,
    // and a tie keeps it. If an earlier fixture of the collider gave no contact points, it left no
    // record and this one may still add one.
    const int existing = CanRepeatCollider(*candidate.fixture) ? FindHitOfCollider(*m_Results, collider) : -1;
    if (existing >= 0)
    {
        RaycastHit2D& record = (*m_Results)[size_t(existing)];
        if (candidate.t < record.fraction)
            ComputeHit(candidate, record);
        return;
    }
    RaycastHit2D record {};
    if (ComputeHit(candidate, record))
        m_Results->push_back(record);
}

bool Cast2DQueryBase::ComputeHit(const CastCandidate& candidate, RaycastHit2D& record)
{
    b2Contact* contact
        = b2Contact::Create(&m_CastFixture, 0, candidate.fixture, candidate.childIndex, &m_Allocator);
    // Box2D has no contact type for some shape pairs and returns null for them.
    if (contact == nullptr)
        return false;
    // Box2D may swap the two fixtures when it creates the contact, so poses, radii and the normal
    // must follow the actual order.
    const bool castIsA = contact->GetFixtureA() == &m_CastFixture;
    const b2Transform& transformA = castIsA ? candidate.castPose : candidate.bodyPose;
    const b2Transform& transformB = castIsA ? candidate.bodyPose : candidate.castPose;
    const float radiusA = contact->GetFixtureA()->GetShape()->m_radius;
    const float radiusB = contact->GetFixtureB()->GetShape()->m_radius;
    b2Manifold* manifold = contact->GetManifold();
    contact->Evaluate(manifold, transformA, transformB);
    const bool written = manifold->pointCount > 0;
    if (written)
    {
        b2WorldManifold world;
        world.Initialize(manifold, transformA, radiusA, transformB, radiusB);
        // The world normal points from A to B. It is flipped when the cast is A, so the reported
        // normal points from the hit collider towards the cast shape.
        const b2Vec2 normal = castIsA ? -world.normal : world.normal;
        record.collider = static_cast<Collider2D*>(candidate.fixture->GetUserData());
        record.point = Vector2f(world.points[0].x, world.points[0].y);
        record.normal = Vector2f(normal.x, normal.y);
        record.fraction = candidate.t;
        record.distance = candidate.distance;
        record.centroid = Vector2f(candidate.castPose.p.x, candidate.castPose.p.y);
    }
    // No points: destroying the contact then wakes no body.
    manifold->pointCount = 0;
    b2Contact::Destroy(contact, &m_Allocator);
    return written;
}
