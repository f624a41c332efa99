/*
 * Checks scene references for the level's components and reports the missing ones. Require logs
 * and answers false so that the caller can carry on, while RaiseMissing throws for callers that
 * cannot.
 */
#include "Game/Play/SceneSetup.h"

#include "Game/Flow/LevelReferences.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Logging/ScriptLog.h"

#include <string>

namespace Game
{
bool SceneSetup::IsLive(RadirEngine::Object* reference)
{
    // Uses the engine's own conversion to bool rather than a pointer comparison.
    return RadirEngine::Object::op_Implicit(reference);
}

void SceneSetup::RaiseMissing()
{
    managed::RaiseNullReference();
}

bool SceneSetup::Require(RadirEngine::Object* reference, RadirEngine::Object* owner, const char* field)
{
    if (IsLive(reference))
        return true;
    const std::string text = std::string(owner != nullptr ? owner->GetClass()->GetName() : "?")
        + ": the scene reference '" + field + "' is missing.";
    RadirEngine::ScriptLog::Error(managed::String::NewFromUTF8(text.c_str()), owner);
    return false;
}

RadirEngine::Rigidbody2D* SceneSetup::RunnerBody(RadirEngine::Object* owner)
{
    LevelReferences* references = LevelReferences::get_Instance();
    // Returns before the body is read, so a scene without LevelReferences logs one error and not
    // two.
    if (!Require(references, owner, "LevelReferences"))
        return nullptr;
    RadirEngine::Rigidbody2D* body = references->get_RunnerBody();
    return Require(body, owner, "runnerBody") ? body : nullptr;
}
} // namespace Game
