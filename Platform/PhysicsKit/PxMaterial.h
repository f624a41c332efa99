#pragma once

#include <cstdint>

namespace physx
{
class PxPhysics;

// A surface's friction and bounce, as the SDK's material table holds it.
class PxMaterial
{
public:
    static constexpr uint32_t kDisableFriction = 1;

    void setStaticFriction(float value) { m_StaticFriction = value; }
    void setDynamicFriction(float value) { m_DynamicFriction = value; }
    void setRestitution(float value) { m_Restitution = value; }
    void setFrictionCombineMode(int mode) { m_FrictionCombine = mode; }
    void setRestitutionCombineMode(int mode) { m_RestitutionCombine = mode; }
    void setFlag(uint32_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    float getStaticFriction() const { return m_StaticFriction; }
    float getDynamicFriction() const { return m_DynamicFriction; }
    float getRestitution() const { return m_Restitution; }
    int getFrictionCombineMode() const { return m_FrictionCombine; }
    int getRestitutionCombineMode() const { return m_RestitutionCombine; }
    uint32_t getFlags() const { return m_Flags; }
    void release();

private:
    friend class PxPhysics;
    PxPhysics* m_Owner = nullptr;
    float m_StaticFriction = 0.0f;
    float m_DynamicFriction = 0.0f;
    float m_Restitution = 0.0f;
    int m_FrictionCombine = 0;
    int m_RestitutionCombine = 0;
    uint32_t m_Flags = 0;
};
} // namespace physx
