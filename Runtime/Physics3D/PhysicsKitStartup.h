#pragma once

#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class Object;

namespace physx
{
class PxCooking;
class PxFoundation;
class PxPhysics;
class PxScene;
} // namespace physx
class CompletionTask;
class ErrorStream;

// The 3D-physics module's kit objects, one each: foundation, SDK, cooking, main scene. They are
// made by the manager's class initializer and released by its clean-up. A failed foundation or
// SDK stops the start-up there: every later operation sees no SDK and takes its no-SDK path.
//
// Threads: main thread, outside any step.
physx::PxPhysics* GetPhysicsSDK();
physx::PxScene* GetPhysicsScene();
physx::PxCooking* GetPhysicsCooking();
physx::PxFoundation* GetPhysicsFoundation();
CompletionTask& GetMainSceneCompletionTask();
CompletionTask& GetClothSceneCompletionTask();
ErrorStream& GetPhysicsErrorStream();

// Steps 2-9 of start-up (the kit objects and the first scene); false when the kit is missing.
bool StartPhysicsKit();
// Releases the scene, cooking, extensions, vehicle support, SDK and foundation, in that order.
void StopPhysicsKit();

void CreatePhysicsScene(bool adaptiveForce);
// Also releases the cloth scene.
void ReleasePhysicsScene();
// The scene cloths step in: the main scene's settings with the kit's default filter shader, no
// scene flags and the manager's gravity. Made on first use; null without an SDK.
physx::PxScene* GetOrCreateClothScene();
physx::PxScene* GetClothScene();
// Releases the cloth scene and forgets it.
void ReleaseClothScene();
// Every physic material releases its kit material and forgets it; with `released`, they are
// appended there. No physic-material class is registered here, so only objects made in code exist.
void ReleasePhysicMaterials(dynamic_array<Object*>* released = nullptr);
// Runs before every main scene step: marks changed vehicles' wheel shapes, grows the wheel query
// buffers to the wheel count, then casts the suspension rays and updates the vehicles (none is
// ever registered).
void VehicleWheelUpdate(float dt);

// The kit's answers to a query pre-filter.
enum WheelQueryHit : uint32_t
{
    kWheelQueryNoHit = 0,
    kWheelQueryBlock = 2,
};
// The pre-filter of the wheels' suspension rays (query filter data against a shape's): a wheel
// never hits its own vehicle, a query without a collider hits nothing, and otherwise the layers,
// the ignore lists and the no-contact shape flag decide as for contacts.
WheelQueryHit WheelRaycastPreFilter(const physx::PxFilterData& query, const physx::PxFilterData& shape);
