// ParticleSystem's bounds, procedural eligibility, visibility culling and transform changes.
#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/SizeBySpeedModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/SavedEmitterTransform.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

// Looks at the settings alone; the render mode and the run's veto are tested separately in
// CanSimulateProcedurally. The settings pass only if each particle's state can be worked out from
// its age, because RebuildFromBatches recreates the rows from emission batches and keeps no
// per-particle history.
bool ParticleSystem::ComputeProceduralEligibility() const
{
    // RebuildFromBatches places particles with the identity matrix, so it needs emitter-local
    // space. Type 1 emission goes straight into the store in Step and is not recorded as a batch,
    // so a rebuild would drop those particles.
    if (!m_Parameters->moveWithTransform || m_EmissionModule.m_Type == 1)
        return false;
    // These modules run only on the per-step path, in UpdateModules and SimulateParticles.
    // RebuildFromBatches calls none of them, so an enabled one would silently have no effect.
    if (m_ExternalForcesModule->enabled || m_ClampVelocityModule->enabled || m_RotationBySpeedModule->enabled
        || m_CollisionModule->enabled || m_SubModule->enabled)
        return false;
    const RotationModule& rotation = *m_RotationModule;
    // The x and y curves count only with separateAxes; the main curve must be segmentable either
    // way.
    if (rotation.enabled
        && (!rotation.curve.IsSegmentable()
            || (rotation.separateAxes && (!rotation.x.IsSegmentable() || !rotation.y.IsSegmentable()))))
        return false;
    const VelocityModule& velocity = *m_VelocityModule;
    if (velocity.enabled && (!velocity.x.IsSegmentable() || !velocity.y.IsSegmentable() || !velocity.z.IsSegmentable()))
        return false;
    const ForceModule& force = *m_ForceModule;
    if (force.enabled
        && (!force.x.IsSegmentable() || !force.y.IsSegmentable() || !force.z.IsSegmentable()
            || force.randomizePerFrame))
        return false;
    return true;
}

// ComputeBounds uses the answer to choose between the analytic box and a scan of the rows, and
// RendererBecameInvisible uses it to decide whether the system may stop while unseen.
bool ParticleSystem::CanSimulateProcedurally() const
{
    // Stretched billboards follow each particle's velocity, which the settings cannot bound.
    const ParticleSystemRenderer* renderer = FindRenderer();
    if (renderer != nullptr && renderer->GetParameters().m_RenderMode == ParticleRenderParameters::kStretchedBillboard)
        return false;
    return m_State->proceduralAllowed && !m_State->proceduralDisabled;
}

// Builds the box from the settings without reading any live particle. It takes the longest
// lifetime and adds up the extremes of start speed, shape, gravity, velocity and force as if they
// all occurred together, so the box may be larger than the particles on screen but need not follow
// them.
void ParticleSystem::ComputeAnalyticBounds(Vector3f& low, Vector3f& high) const
{
    const ParticleSystemRunState& state = *m_State;
    const float lifetime = m_InitialModule->startLifetime.GetRange().second;
    const std::pair<float, float> speeds = m_InitialModule->startSpeed.GetRange();
    const float d0 = lifetime * speeds.first;
    const float d1 = lifetime * speeds.second;
    // Both ends of the speed range are kept because a speed may be negative: a lifetime of 5 with
    // speeds -1 to 3 gives d0 = -5 and d1 = 15, so z runs from -5 to 15. The 0 in each list keeps
    // the emitter's origin inside when both distances have the same sign.
    low = Vector3f(0.0f, 0.0f, std::min({0.0f, d0, d1}));
    high = Vector3f(0.0f, 0.0f, std::max({0.0f, d0, d1}));
    if (m_ShapeModule.enabled)
        m_ShapeModule.GetBounds(low, high, state.shapeScale, d0, d1);
    const Vector3f g = m_InitialModule->GetGravity(*m_Parameters, state);
    for (int axis = 0; axis < 3; ++axis)
    {
        // Distance covered from rest under constant gravity. With g.y = -9.81 and a lifetime of 2
        // this is -19.62 and lowers only low.y; the upper side stays, since a new particle has not
        // fallen yet.
        const float fall = 0.5f * (&g.x)[axis] * lifetime * lifetime;
        if (fall > 0.0f)
            (&high.x)[axis] += fall;
        else
            (&low.x)[axis] += fall;
    }
    // Lows add to lows and highs to highs, which covers every combination of the parts: a span of
    // 0 to 15 with a module span of -2 to 1 becomes -2 to 16.
    const auto grow = [&](const Vector3f& moduleLow, const Vector3f& moduleHigh)
    {
        low += moduleLow;
        high += moduleHigh;
    };
    Vector3f moduleLow, moduleHigh;
    if (m_VelocityModule->enabled)
    {
        m_VelocityModule->GetBounds(moduleLow, moduleHigh, state.worldToLocal, lifetime);
        grow(moduleLow, moduleHigh);
    }
    if (m_ForceModule->enabled)
    {
        m_ForceModule->GetBounds(lifetime, state.worldToLocal, moduleLow, moduleHigh);
        grow(moduleLow, moduleHigh);
    }
}

namespace
{
// A stretched billboard reaches back from its particle along its total velocity; the tail points
// widen the box.
void AddStretchedTails(
    const ParticleStore& store, const ParticleRenderParameters& parameters, Vector3f& low, Vector3f& high)
{
    for (size_t i = 0; i < store.Count(); ++i)
    {
        const Vector3f v = store.velocity[i] + store.animatedVelocity[i];
        const float squared = SqrMagnitude(v);
        // Below a speed of about 0.003 there is no usable direction and the reciprocal would blow
        // up. Written as a negation so that a NaN velocity is skipped too.
        if (!(squared > 1e-5f))
            continue;
        // At least the length a reciprocal-square-root estimate would give.
        const float inverseLength = 1.0f / std::sqrt(squared) * 1.0019569f;
        // One part of the tail grows with speed, the other is a length in particle sizes along the
        // direction of travel. Speed 2, velocity scale 0.5, length scale 2 and size 1 put the tail
        // 1 + 2.004 units behind the particle.
        const Vector3f tail = store.position[i] - v * parameters.m_VelocityScale
            - v * (inverseLength * parameters.m_LengthScale * store.size[i]);
        low = Min(low, tail);
        high = Max(high, tail);
    }
}
} // namespace

// Refreshes boundsMin and boundsMax in simulation space; GetWorldBounds only converts what was
// stored here, so this has to run first. With an empty store on the non-procedural path the box is
// just the margin around the origin.
void ParticleSystem::ComputeBounds(const ParticleStore& store)
{
    ParticleSystemRunState& state = *m_State;
    Vector3f low(0.0f, 0.0f, 0.0f);
    Vector3f high(0.0f, 0.0f, 0.0f);
    const size_t count = store.Count();
    // A system that may run procedurally is bounded by where its settings can take particles.
    if (CanSimulateProcedurally())
        ComputeAnalyticBounds(low, high);
    else if (count > 0)
    {
        const Vector3f* position = store.position.data();
        // Seeded from row 0 rather than from zero, so that a cloud far from the origin does not
        // get a box stretched back to it.
        float lowX = position[0].x, lowY = position[0].y, lowZ = position[0].z;
        float highX = lowX, highY = lowY, highZ = lowZ;
        for (size_t i = 1; i < count; ++i)
        {
            lowX = std::min(lowX, position[i].x);
            lowY = std::min(lowY, position[i].y);
            lowZ = std::min(lowZ, position[i].z);
            highX = std::max(highX, position[i].x);
            highY = std::max(highY, position[i].y);
            highZ = std::max(highZ, position[i].z);
        }
        low = Vector3f(lowX, lowY, lowZ);
        high = Vector3f(highX, highY, highZ);
        const ParticleSystemRenderer* renderer = FindRenderer();
        // Tails matter only in this branch, because CanSimulateProcedurally turns stretched
        // billboards away from the analytic one.
        if (renderer != nullptr
            && renderer->GetParameters().m_RenderMode == ParticleRenderParameters::kStretchedBillboard)
            AddStretchedTails(store, renderer->GetParameters(), low, high);
    }
    // Half the diagonal of a unit square is about 0.707, so 0.71 times the size covers a square
    // billboard at any rotation. The upper ends of the size curves multiply: start size 2 with a
    // size curve peaking at 3 gives 4.26.
    float margin = 0.71f * m_InitialModule->startSize.GetRange().second;
    if (m_SizeModule->enabled)
        margin *= m_SizeModule->curve.GetRange().second;
    if (m_SizeBySpeedModule->enabled)
        margin *= m_SizeBySpeedModule->curve.GetRange().second;
    // A floor, not an addition. It is applied before the mesh extent and the pivot, so both of
    // those widen a scripted size as well.
    margin = std::max(margin, state.largestScriptedSize);
    const ParticleSystemRenderer* renderer = FindRenderer();
    if (renderer != nullptr)
    {
        const ParticleRenderParameters& parameters = renderer->GetParameters();
        // An extent of 0 would wipe out the margin, so the billboard margin is kept in that case.
        if (parameters.m_RenderMode == ParticleRenderParameters::kMesh && parameters.maxMeshExtent != 0.0f)
            margin *= parameters.maxMeshExtent;
        const Vector3f& pivot = parameters.m_Pivot;
        // The absolute values keep a negative pivot from shrinking the box: (0.5, -2, 0) adds 2 on
        // every side.
        margin += std::max(std::fabs(pivot.x), std::max(std::fabs(pivot.y), std::fabs(pivot.z)));
    }
    const Vector3f grow(margin, margin, margin);
    state.boundsMin = low - grow;
    state.boundsMax = high + grow;
}

// Gives the stored box as centre and half-size. World-space systems return early because their
// bounds are already in world space.
void ParticleSystem::GetWorldBounds(Vector3f& center, Vector3f& extent) const
{
    const ParticleSystemRunState& state = *m_State;
    center = (state.boundsMin + state.boundsMax) * 0.5f;
    extent = (state.boundsMax - state.boundsMin) * 0.5f;
    if (!m_Parameters->moveWithTransform)
        return;
    const Matrix4x4f& m = state.localToWorld;
    // Copied because the loop overwrites extent row by row while each row still needs all three
    // local values.
    const Vector3f localExtent = extent;
    center = m.MultiplyPoint3(center);
    // Summing absolute matrix entries gives the axis-aligned box around the turned one: half-sizes
    // (1, 2, 3) rotated 90 degrees about z become (2, 1, 3).
    for (int row = 0; row < 3; ++row)
    {
        (&extent.x)[row] = std::fabs(m.Get(row, 0)) * localExtent.x + std::fabs(m.Get(row, 1)) * localExtent.y
            + std::fabs(m.Get(row, 2)) * localExtent.z;
    }
}

ParticleSystemRenderer* ParticleSystem::FindRenderer() const
{
    Radir::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<ParticleSystemRenderer*>(gameObject->GetComponentExactClass(kRendererClassID));
}

void ParticleSystem::GetUVTileCounts(int& x, int& y) const
{
    x = m_UVModule->enabled ? m_UVModule->tilesX : 1;
    y = m_UVModule->enabled ? m_UVModule->tilesY : 1;
}

// Only a system that can run procedurally is suspended; the others go on simulating unseen. The
// culled test keeps a repeated call from overwriting culledTime and losing the time already
// missed.
void ParticleSystem::RendererBecameInvisible()
{
    const ParticleSystemRenderer* renderer = FindRenderer();
    if (renderer != nullptr && renderer->IsInScene() && !m_State->culled && CanSimulateProcedurally())
        SuspendWhileCulled();
}

// Works out how much time passed while the system was off the playing list, simulates that span in
// one go and plays on. The culled flag is cleared before the early return, so a system stopped in
// the meantime does not stay marked.
void ParticleSystem::RendererBecameVisible()
{
    ParticleSystemRunState& state = *m_State;
    if (!state.culled)
        return;
    state.culled = false;
    if (!state.playing || !IsPlayModeActive())
        return;
    double elapsed = GetTimeManager().GetCurTime() - state.culledTime;
    const float length = m_Parameters->lengthInSec;
    // Whole cycles are skipped to limit the catch-up: 23 s away with a 5 s cycle simulates only 3
    // s.
    if (m_Parameters->looping)
        elapsed = std::fmod(elapsed, double(length));
    else if (elapsed + double(state.time) > double(length) + double(m_InitialModule->startLifetime.scalar))
    {
        // The missed time covers the rest of the cycle and the last lifetime, so nothing would be
        // left to see. With length 5, lifetime 2 and time 1 this happens after more than 6 s away.
        state.needsRestart = true;
        state.stopEmitting = true;
        // Step evaluates the start delay on a first update only while culledTime is 0; an old
        // value here would suppress the delay.
        state.culledTime = 0.0;
        Clear(true, true);
        return;
    }
    SimulateAhead(float(elapsed), false);
    Play(true);
}

// Leaves playing set, which is how RendererBecameVisible knows that the system has to be resumed.
void ParticleSystem::SuspendWhileCulled()
{
    if (!IsPlayModeActive())
        return;
    m_State->culled = true;
    m_State->culledTime = GetTimeManager().GetCurTime();
    RemovePlayingParticleSystem(*this);
}

namespace
{
ParticleSystem* FindParticleSystem(const Transform& transform)
{
    const Radir::GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<ParticleSystem*>(gameObject->GetComponentExactClass(ParticleSystem::kClassID));
}

// Descends only through children that hold a system, so a plain object in between cuts off the
// systems below it. The starting transform's own system is not written.
void CopyPlayOnAwakeToChildren(const Transform& transform, bool playOnAwake)
{
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        const Transform& child = transform.GetChild(i);
        if (ParticleSystem* system = FindParticleSystem(child))
        {
            system->GetParameters().playOnAwake = playOnAwake;
            CopyPlayOnAwakeToChildren(child, playOnAwake);
        }
    }
}
} // namespace

// A direct re-parenting brings playOnAwake in line across the chain of systems. A culled system
// also refreshes its renderer's bounds here, since it is off the playing list and gets no regular
// update to do so.
void ParticleSystem::OnTransformChanged(int mask)
{
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform != nullptr && (mask & kParentChanged) != 0 && (mask & kChangedThroughAncestor) == 0)
    {
        // A system re-parented under other systems follows the chain's root.
        const Transform* root = transform;
        while (root->GetParent() != nullptr && FindParticleSystem(*root->GetParent()) != nullptr)
            root = root->GetParent();
        // The result needs no null test: root is either this system's own transform or one that
        // the loop has just found a system on.
        const bool playOnAwake = FindParticleSystem(*root)->GetParameters().playOnAwake;
        CopyPlayOnAwakeToChildren(*root, playOnAwake);
    }
    if (m_State->culled)
    {
        ParticleSystemRunState& state = *m_State;
        const SavedEmitterTransform saved(state);
        // The order matters: ComputeBounds may read shapeScale and worldToLocal, and
        // GetWorldBounds reads localToWorld, so all of them must describe the new transform first.
        CaptureEmitterTransform(state.localToWorld);
        InvertMatrixAffine(state.localToWorld, state.worldToLocal);
        ComputeBounds(*m_Particles);
        if (ParticleSystemRenderer* renderer = FindRenderer())
        {
            Vector3f center, extent;
            GetWorldBounds(center, extent);
            renderer->SetWorldBounds(AABB(center, extent));
        }
    }
}
