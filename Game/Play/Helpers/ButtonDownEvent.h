#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/SerializableEvent.h"

namespace Game
{
// Fires its event in each frame in which the named input button goes down.
struct ButtonDownEvent : RadirEngine::MonoBehaviour
{
    static constexpr const char* kNoEventWarning = "ButtonDownEvent: no event is set to fire.";

    RadirEngine::Events::SerializableEvent<>* onPressed;
    managed::String* buttonName;

    void Start();
    void Update();
};
RADIR_MANAGED_TYPE(ButtonDownEvent);
} // namespace Game
