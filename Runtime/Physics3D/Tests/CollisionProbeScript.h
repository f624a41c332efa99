#pragma once

#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/Physics.h"

#include <vector>

// A script that keeps every Collision its enter handler is handed; its exit handler takes no
// argument, so no Collision should be built for it. It also hears controller hits.
struct CollisionProbe : RadirEngine::MonoBehaviour
{
    void OnCollisionEnter(RadirEngine::Collision* collision);
    void OnCollisionExit();
    void OnControllerColliderHit(RadirEngine::ControllerColliderHit* hit);

    static inline std::vector<RadirEngine::Collision*> s_Entered;
    static inline int s_Exits = 0;
};
RADIR_MANAGED_TYPE(CollisionProbe);

extern const managed::ImageDefinition kPhysics3DTestImage;
