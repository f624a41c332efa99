#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/Physics.h"

// The sample crates' script: logs what a crate lands on or leaves, from the 2D collision messages.
struct CrateBehaviour : RadirEngine::MonoBehaviour
{
    void OnCollisionEnter2D(RadirEngine::Collision2D* collision);
    void OnCollisionExit2D(RadirEngine::Collision2D* collision);
};
RADIR_MANAGED_TYPE(CrateBehaviour);
