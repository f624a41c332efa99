#pragma once

#include "Platform/PhysicsKit/PxMath.h"

#include <cstdint>
#include <vector>

namespace physx
{
class PxController;
class PxRigidActor;
class PxRigidDynamic;
class PxScene;
class PxShape;

struct PxExtendedVec3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

// What a controller's move met: a point, the surface normal there and the move itself.
struct PxControllerHit
{
    PxController* controller = nullptr;
    PxExtendedVec3 worldPos;
    PxVec3 worldNormal;
    PxVec3 dir;
    float length = 0.0f;
};

struct PxControllerShapeHit : PxControllerHit
{
    PxShape* shape = nullptr;
    PxRigidActor* actor = nullptr;
    uint32_t triangleIndex = 0xFFFFFFFFu;
};

struct PxControllersHit : PxControllerHit
{
    PxController* other = nullptr;
};

struct PxControllerObstacleHit : PxControllerHit
{
    const void* userData = nullptr;
};

// Decides whether two controllers collide.
class PxControllerFilterCallback
{
public:
    virtual ~PxControllerFilterCallback() = default;
    virtual bool filter(const PxController& a, const PxController& b) = 0;
};

// Told of every hit of a controller's move.
class PxUserControllerHitReport
{
public:
    virtual void onShapeHit(const PxControllerShapeHit& hit) = 0;
    virtual void onControllerHit(const PxControllersHit& hit) = 0;
    virtual void onObstacleHit(const PxControllerObstacleHit& hit) = 0;

protected:
    virtual ~PxUserControllerHitReport() = default;
};

// A thin controller: a kinematic actor of the manager's scene; the stand-in does not move it.
class PxController
{
public:
    PxRigidDynamic* getActor() const { return m_Actor; }
    void release();

    void* userData = nullptr;

private:
    friend class PxControllerManager;
    class PxControllerManager* m_Manager = nullptr;
    PxRigidDynamic* m_Actor = nullptr;
};

// The controllers of one scene.
class PxControllerManager
{
public:
    explicit PxControllerManager(PxScene& scene)
        : m_Scene(scene)
    {
    }
    PxScene& getScene() const { return m_Scene; }
    // A controller whose actor, at the pose, joins the scene and carries the shape.
    PxController* createController(const PxTransform& pose, PxShape& shape);
    uint32_t getNbControllers() const { return uint32_t(m_Controllers.size()); }
    // Releases its controllers too.
    void release();

private:
    friend class PxController;
    void destroyController(PxController* controller);

    PxScene& m_Scene;
    std::vector<PxController*> m_Controllers;
};

PxControllerManager* PxCreateControllerManager(PxScene& scene);
} // namespace physx
