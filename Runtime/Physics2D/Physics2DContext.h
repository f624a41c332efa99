#pragma once

#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"
#include "Runtime/Physics2D/Contacts/ContactFilter2D.h"

class IPhysics2D;
class Physics2DManager;
class b2World;
class b2Body;

// The one global record of 2D physics: the published manager, the solver world and its static
// ground body, to which colliders and joints without a rigid body attach, and the world's contact
// listener and filter. Created by the class
// initialiser of Physics2DSettings (after the module made the manager), destroyed by its clean-up.
//
// Threads: main thread only.
struct Physics2DContext
{
    IPhysics2D* m_Manager = nullptr;
    b2World* m_World = nullptr;
    b2Body* m_GroundBody = nullptr;
    CollisionListener2D m_Listener;
    ContactFilter2D m_Filter;
};

void CreatePhysics2DContext();
void DestroyPhysics2DContext();

// Null outside the context's life.
Physics2DContext* GetPhysics2DContext();
b2World* GetWorld();
b2Body* GetGroundBody();
Physics2DManager* GetPhysics2DManager();
// Null outside the context's life.
CollisionListener2D* GetCollisionListener2D();

// After a scene unload a world left with only its ground body is made anew with the settings'
// gravity, so the next scene starts from a clean solver.
void ResetEmptyPhysics2DWorld();
