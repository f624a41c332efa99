/*
 * Holds the solver world and its ground body in one heap-allocated record and connects them to the
 * player loop and to scene unloading. The hooks and getters go through gPhysics2DContext and check
 * it for null, while the world helpers expect it to be set. The manager must be published before
 * the context is created, because its pointer is copied once at that point.
 */
#include "Runtime/Physics2D/Physics2DContext.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2World.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <new>

namespace
{
Physics2DContext* gPhysics2DContext = nullptr;

void CreatePhysics2DWorld(const b2Vec2& gravity)
{
    // The world keeps plain pointers to the listener and filter. Both are members of the context,
    // so they outlive every world made here.
    gPhysics2DContext->m_World = new b2World(gravity);
    gPhysics2DContext->m_World->SetContactListener(&gPhysics2DContext->m_Listener);
    gPhysics2DContext->m_World->SetContactFilter(&gPhysics2DContext->m_Filter);
    b2BodyDef ground;
    ground.type = b2_staticBody;
    gPhysics2DContext->m_GroundBody = gPhysics2DContext->m_World->CreateBody(&ground);
}

void DestroyPhysics2DWorld()
{
    // The ground body goes through DestroyBody while the listener still exists, since Box2D can
    // report the end of its contacts on the way.
    gPhysics2DContext->m_World->DestroyBody(gPhysics2DContext->m_GroundBody);
    delete gPhysics2DContext->m_World;
    gPhysics2DContext->m_World = nullptr;
    gPhysics2DContext->m_GroundBody = nullptr;
}

void Physics2DFixedUpdateHook()
{
    if (gPhysics2DContext != nullptr && gPhysics2DContext->m_Manager != nullptr)
        gPhysics2DContext->m_Manager->Physics2DFixedUpdate();
}

void Physics2DInterpolationHook()
{
    if (gPhysics2DContext != nullptr && gPhysics2DContext->m_Manager != nullptr)
        gPhysics2DContext->m_Manager->Physics2DInterpolate();
}

void ResetPhysics2DWorldAfterUnload(int /*sceneHandle*/)
{
    ResetEmptyPhysics2DWorld();
}
} // namespace

void CreatePhysics2DContext()
{
    if (gPhysics2DContext != nullptr)
        return;
    TypeTreeReadTransfer::RegisterFieldRename("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    GetGlobalCallbacks().sceneUnloaded.Register(&ResetPhysics2DWorldAfterUnload);
    // Raw labelled memory with placement new, so the teardown must run the destructor by hand and
    // free with the same label.
    void* memory = MallocLabeled(sizeof(Physics2DContext), alignof(Physics2DContext), kMemPhysics, 0, __FILE__, __LINE__);
    gPhysics2DContext = new (memory) Physics2DContext();
    gPhysics2DContext->m_Manager = GetIPhysics2D();
    // The world starts with this fixed gravity; ResetEmptyPhysics2DWorld is where the settings'
    // gravity is read.
    CreatePhysics2DWorld(b2Vec2(0.0f, -9.81f));
    GetPlayerLoopHooks().Physics2DFixedUpdate = &Physics2DFixedUpdateHook;
    GetPlayerLoopHooks().Physics2DInterpolation = &Physics2DInterpolationHook;
}

void DestroyPhysics2DContext()
{
    if (gPhysics2DContext == nullptr)
        return;
    // The hooks and the unload callback are disconnected before the world goes, so neither can run
    // into a half-destroyed context.
    GetPlayerLoopHooks().Physics2DFixedUpdate = nullptr;
    GetPlayerLoopHooks().Physics2DInterpolation = nullptr;
    GetGlobalCallbacks().sceneUnloaded.Unregister(&ResetPhysics2DWorldAfterUnload);
    DestroyPhysics2DWorld();
    gPhysics2DContext->m_Manager = nullptr;
    gPhysics2DContext->~Physics2DContext();
    FreeLabeled(gPhysics2DContext, kMemPhysics);
    gPhysics2DContext = nullptr;
}

Physics2DContext* GetPhysics2DContext()
{
    return gPhysics2DContext;
}

b2World* GetWorld()
{
    return gPhysics2DContext != nullptr ? gPhysics2DContext->m_World : nullptr;
}

CollisionListener2D* GetCollisionListener2D()
{
    return gPhysics2DContext != nullptr ? &gPhysics2DContext->m_Listener : nullptr;
}

b2Body* GetGroundBody()
{
    return gPhysics2DContext != nullptr ? gPhysics2DContext->m_GroundBody : nullptr;
}

Physics2DManager* GetPhysics2DManager()
{
    if (gPhysics2DContext == nullptr)
        return nullptr;
    return static_cast<Physics2DManager*>(gPhysics2DContext->m_Manager);
}

void ResetEmptyPhysics2DWorld()
{
    if (gPhysics2DContext == nullptr || gPhysics2DContext->m_World == nullptr)
        return;
    b2World& world = *gPhysics2DContext->m_World;
    const b2Body& ground = *gPhysics2DContext->m_GroundBody;
    // The ground itself counts as one body, so a count of 2 means a body is still in use and the
    // world is kept. Requiring no joints and no ground fixtures ensures that no solver object
    // except the ground body is lost with the old world.
    if (world.GetBodyCount() > 1 || world.GetJointCount() != 0 || ground.GetFixtureList() != nullptr
        || ground.GetJointList() != nullptr)
        return;
    DestroyPhysics2DWorld();
    b2Vec2 gravity(0.0f, -9.81f);
    // Without settings the new world falls back to the same gravity as the first one.
    if (const Physics2DSettings* settings = GetPhysics2DSettingsPtr())
        gravity = b2Vec2(settings->m_Gravity.x, settings->m_Gravity.y);
    CreatePhysics2DWorld(gravity);
}
