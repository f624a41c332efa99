#pragma once

#include "Platform/PhysicsKit/PxController.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

class ControllerFilterCallback;
class Object;

// One hit of a controller's move, kept for a game object that hears "OnControllerColliderHit".
struct ControllerHitRecord
{
    Object* other = nullptr; // the hit shape's Collider, or the other controller's owner
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0.0f;
};

// Collects the hits of controller moves. Nothing in this engine moves a controller or reads the
// records yet; a character controller component would deliver and empty them.
class ControllerHitReport final : public physx::PxUserControllerHitReport
{
public:
    void onShapeHit(const physx::PxControllerShapeHit& hit) override { OnShapeHit(hit); }
    void onControllerHit(const physx::PxControllersHit& hit) override { OnControllerHit(hit); }
    void onObstacleHit(const physx::PxControllerObstacleHit&) override { }

    void OnShapeHit(const physx::PxControllerShapeHit& hit);
    void OnControllerHit(const physx::PxControllersHit& hit);
    const dynamic_array<ControllerHitRecord>& GetRecords() const { return m_Records; }
    void Clear() { m_Records.clear(); }

private:
    void RecordHit(const physx::PxControllerHit& hit, Object* other);

    dynamic_array<ControllerHitRecord> m_Records = dynamic_array<ControllerHitRecord>(kMemPhysics);
};

// The kit's controller manager on the main scene and the module's two callbacks. Main thread.
physx::PxControllerManager* GetControllerManager();
void CreateControllerManager();
void ReleaseControllerManager();
// Only when one exists: a new one on the current main scene.
void RecreateControllerManager();
ControllerFilterCallback& GetControllerFilterCallback();
ControllerHitReport& GetControllerHitReport();
