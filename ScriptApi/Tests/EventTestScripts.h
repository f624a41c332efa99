#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Events/SerializableEvent.h"

#include <cstdint>

// Listener scripts of the event tests (image "ScriptApiTests.dll"). Each call notes
// "<call>:<argument>@<game object>" in the shared behaviour log.
namespace ScriptApiTests
{
struct EventProbe : RadirEngine::MonoBehaviour
{
    void Ping();
    void Count(int32_t value);
    void Scale(float value);
    void Say(managed::String* text);
    void Flag(bool value);
    void Take(RadirEngine::Transform* transform);
    void TakeAny(RadirEngine::Object* object);
    void OnlyInt(int32_t value);
    void Raise();
    // Fires s_Refired once more from inside its firing, after adding a listener to it.
    void Refire();

    static inline RadirEngine::Events::SerializableEvent<>* s_Refired = nullptr;
    static inline RadirEngine::Events::EventAction<>* s_Added = nullptr;
};
RADIR_MANAGED_TYPE(EventProbe);

// A script whose event is stored with the scene.
struct EventHolder : RadirEngine::MonoBehaviour
{
    RadirEngine::Events::SerializableEvent<>* onFire;
};
RADIR_MANAGED_TYPE(EventHolder);

// A float argument finds the base's Pick(float) and the derived Pick(object) through boxing; the
// derived one is skipped because its parameter is not primitive.
struct PrimitiveBase : RadirEngine::MonoBehaviour
{
    void Pick(float value);
};
RADIR_MANAGED_TYPE(PrimitiveBase);
struct PrimitiveDerived : PrimitiveBase
{
    void Pick(managed::Object* value);
};
RADIR_MANAGED_TYPE(PrimitiveDerived);
} // namespace ScriptApiTests
