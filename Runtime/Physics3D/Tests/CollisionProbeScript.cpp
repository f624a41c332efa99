/*
 * Keeps what the enter and exit handlers hear in statics shared by every instance, so the record
 * outlives a destroyed component, and registers the class and its three handlers so that the
 * scripting runtime can find them by name.
 */
#include "Runtime/Physics3D/Tests/CollisionProbeScript.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

void CollisionProbe::OnCollisionEnter(RadirEngine::Collision* collision)
{
    s_Entered.push_back(collision);
}

void CollisionProbe::OnCollisionExit()
{
    ++s_Exits;
}

void CollisionProbe::OnControllerColliderHit(RadirEngine::ControllerColliderHit*) { }

RADIR_MANAGED_CLASS(CollisionProbe, RadirEngine::MonoBehaviour, "", "CollisionProbe")
{
    RADIR_METHOD(OnCollisionEnter);
    RADIR_METHOD(OnCollisionExit);
    RADIR_METHOD(OnControllerColliderHit);
}

const managed::ImageDefinition kPhysics3DTestImage = managed::MakeImageDefinition<CollisionProbe>("Physics3DTests.dll");
