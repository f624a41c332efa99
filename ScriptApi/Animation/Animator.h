#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Animation/RuntimeAnimatorController.h"
#include "ScriptApi/Core/Behaviour.h"

#include <cstdint>

namespace RadirEngine
{
// The state-machine animation component: parameters by name or by hash, direct state changes and
// layer weights. Its natives are the animation module's; a program without it gets
// System.MissingMethodException from each extern.
struct Animator : Behaviour
{
    void SetFloat(managed::String* name, float value) { SetFloatString(name, value); }
    void SetFloat(int32_t id, float value) { SetFloatID(id, value); }
    bool GetBool(int32_t id) { return GetBoolID(id); }
    void SetBool(managed::String* name, bool value) { SetBoolString(name, value); }
    void SetBool(int32_t id, bool value) { SetBoolID(id, value); }
    void SetTrigger(managed::String* name) { SetTriggerString(name); }
    void SetTrigger(int32_t id) { SetTriggerID(id); }
    void ResetTrigger(managed::String* name) { ResetTriggerString(name); }
    void SetLayerWeight(int32_t layer, float weight);
    void Play(int32_t stateNameHash, int32_t layer, float normalizedTime);
    RuntimeAnimatorController* get_runtimeAnimatorController();
    static int32_t StringToHash(managed::String* name);
    void Update(float deltaTime);
    void Rebind();

    void SetFloatString(managed::String* name, float value);
    void SetFloatID(int32_t id, float value);
    bool GetBoolID(int32_t id);
    void SetBoolString(managed::String* name, bool value);
    void SetBoolID(int32_t id, bool value);
    void SetTriggerString(managed::String* name);
    void SetTriggerID(int32_t id);
    void ResetTriggerString(managed::String* name);
};
RADIR_MANAGED_TYPE(Animator);
} // namespace RadirEngine
