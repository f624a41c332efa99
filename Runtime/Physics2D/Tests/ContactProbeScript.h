#pragma once

#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"

#include <string>
#include <vector>

// A script that notes every 2D physics message it receives as "<game object>:<message>", and
// keeps the last Collision2D it was handed.
struct ContactProbe : RadirEngine::MonoBehaviour
{
    void OnCollisionEnter2D(RadirEngine::Collision2D* collision);
    void OnCollisionStay2D(RadirEngine::Collision2D* collision);
    void OnCollisionExit2D(RadirEngine::Collision2D* collision);
    void OnTriggerEnter2D(RadirEngine::Collider2D* other);
    void OnTriggerStay2D(RadirEngine::Collider2D* other);
    void OnTriggerExit2D(RadirEngine::Collider2D* other);
    void OnJointBreak2D(RadirEngine::Joint2D* joint);

    static std::vector<std::string>& Log();
    static inline RadirEngine::Collision2D* s_LastCollision = nullptr;
};
RADIR_MANAGED_TYPE(ContactProbe);

extern const managed::ImageDefinition kPhysics2DTestImage;
