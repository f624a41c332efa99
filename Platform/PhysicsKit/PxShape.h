#pragma once

#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Platform/PhysicsKit/PxGeometry.h"

#include <cstdint>

namespace physx
{
class PxRigidActor;

// A shape as far as the engine uses it: owner, flags, filter data, geometry and its pose on the
// actor. Scene queries see its geometry; the step does not.
class PxShape
{
public:
    static constexpr uint32_t kSimulationShape = 1;
    static constexpr uint32_t kSceneQueryShape = 2;
    static constexpr uint32_t kTriggerShape = 4;

    void setSimulationFilterData(const PxFilterData& data) { m_SimulationFilter = data; }
    PxFilterData getSimulationFilterData() const { return m_SimulationFilter; }
    void setQueryFilterData(const PxFilterData& data) { m_QueryFilter = data; }
    PxFilterData getQueryFilterData() const { return m_QueryFilter; }
    void setFlags(uint32_t flags) { m_Flags = flags; }
    uint32_t getFlags() const { return m_Flags; }
    PxRigidActor* getActor() const { return m_Actor; }
    // Both tell the owner's scene that its query tree is out of date.
    void setGeometry(const PxGeometryHolder& geometry);
    const PxGeometryHolder& getGeometry() const { return m_Geometry; }
    void setLocalPose(const PxTransform& pose);
    PxTransform getLocalPose() const { return m_LocalPose; }

    void* userData = nullptr;

private:
    friend class PxRigidActor;
    void markSceneDirty() const;
    PxRigidActor* m_Actor = nullptr;
    PxFilterData m_SimulationFilter;
    PxFilterData m_QueryFilter;
    uint32_t m_Flags = kSimulationShape | kSceneQueryShape;
    PxGeometryHolder m_Geometry;
    PxTransform m_LocalPose;
};
} // namespace physx
