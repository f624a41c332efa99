#pragma once

#include "Runtime/Particles/ParticleSystemRunState.h"

// The run state's emitter block, put back when the scope ends: script emits and a culled system's
// bounds look at the emitter as it is now without changing the update's view of it.
class SavedEmitterTransform
{
public:
    explicit SavedEmitterTransform(ParticleSystemRunState& state)
        : m_State(state)
        , m_LocalToWorld(state.localToWorld)
        , m_WorldToLocal(state.worldToLocal)
        , m_ShapeScale(state.shapeScale)
        , m_EmitterScale(state.emitterScale)
    {
    }
    SavedEmitterTransform(const SavedEmitterTransform&) = delete;
    SavedEmitterTransform& operator=(const SavedEmitterTransform&) = delete;
    ~SavedEmitterTransform()
    {
        m_State.localToWorld = m_LocalToWorld;
        m_State.worldToLocal = m_WorldToLocal;
        m_State.shapeScale = m_ShapeScale;
        m_State.emitterScale = m_EmitterScale;
    }

private:
    ParticleSystemRunState& m_State;
    Matrix4x4f m_LocalToWorld;
    Matrix4x4f m_WorldToLocal;
    Vector3f m_ShapeScale;
    Vector3f m_EmitterScale;
};
