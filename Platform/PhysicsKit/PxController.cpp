/*
 * Creates controllers, each backed by a kinematic actor in the manager's scene, and destroys them
 * again. Releasing a controller or the whole manager goes through destroyController(), which keeps
 * the manager's list in step with the controllers that still exist.
 */
#include "Platform/PhysicsKit/PxController.h"

#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"

#include <algorithm>

namespace physx
{
PxControllerManager* PxCreateControllerManager(PxScene& scene)
{
    PxFoundation* foundation = PxGetFoundation();
    return foundation != nullptr ? foundation->create<PxControllerManager>(scene) : nullptr;
}

PxController* PxControllerManager::createController(const PxTransform& pose, PxShape& shape)
{
    PxPhysics* physics = PxGetPhysics();
    if (physics == nullptr)
        return nullptr;
    PxController* controller = PxGetFoundation()->create<PxController>();
    controller->m_Manager = this;
    controller->m_Actor = physics->createRigidDynamic(pose);
    controller->m_Actor->setRigidBodyFlag(PxRigidDynamic::kRigidBodyKinematic, true);
    controller->m_Actor->attachShape(shape);
    // Added once the actor is kinematic and has its shape, so the scene receives it fully set up.
    m_Scene.addActor(*controller->m_Actor);
    m_Controllers.push_back(controller);
    return controller;
}

void PxControllerManager::destroyController(PxController* controller)
{
    m_Controllers.erase(std::remove(m_Controllers.begin(), m_Controllers.end(), controller), m_Controllers.end());
    // The actor is reached through the controller, so it must be released before the controller is
    // destroyed.
    controller->m_Actor->release();
    PxGetFoundation()->destroy(controller);
}

void PxController::release()
{
    m_Manager->destroyController(this);
}

void PxControllerManager::release()
{
    // destroyController() erases the entry from the list, which is what ends this loop.
    while (!m_Controllers.empty())
        destroyController(m_Controllers.back());
    PxGetFoundation()->destroy(this);
}
} // namespace physx
