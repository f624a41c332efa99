#include "ScriptApi/Animation/Animator.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void Animator::SetLayerWeight(int32_t layer, float weight)
{
    RADIR_INTERNAL_CALL(void (*)(Animator*, int32_t, float),
        "RadirEngine.Animator::SetLayerWeight(System.Int32,System.Single)")(this, layer, weight);
}

void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    RADIR_INTERNAL_CALL(void (*)(Animator*, int32_t, int32_t, float),
        "RadirEngine.Animator::Play(System.Int32,System.Int32,System.Single)")(this, stateNameHash, layer, normalizedTime);
}

RuntimeAnimatorController* Animator::get_runtimeAnimatorController()
{
    return RADIR_INTERNAL_CALL(RuntimeAnimatorController * (*)(Animator*),
        "RadirEngine.Animator::get_runtimeAnimatorController()")(this);
}

int32_t Animator::StringToHash(managed::String* name)
{
    return RADIR_INTERNAL_CALL(int32_t(*)(managed::String*), "RadirEngine.Animator::StringToHash(System.String)")(name);
}

void Animator::Update(float deltaTime)
{
    RADIR_INTERNAL_CALL(void (*)(Animator*, float), "RadirEngine.Animator::Update(System.Single)")(this, deltaTime);
}

void Animator::Rebind()
{
    RADIR_INTERNAL_CALL(void (*)(Animator*), "RadirEngine.Animator::Rebind()")(this);
}

void Animator::SetFloatString(managed::String* name, float value)
{
    RADIR_INTERNAL_CALL(void (*)(Animator*, managed::String*, float),
        "RadirEngine.Animator::SetFloatString(System.String,System.Single)")(this, name, value);
}

void Animator::SetFloatID(int32_t id, float value)
{
    RADIR_INTERNAL_CALL(void (*)(Animator*, int32_t, float),
        "RadirEngine.Animator::SetFloatID(System.Int32,System.Single)")(this, id, value);
}

bool Animator::GetBoolID(int32_t id)
{
    return RADIR_INTERNAL_CALL(bool (*)(Animator*, int32_t), "RadirEngine.Animator::GetBoolID(System.Int32)")(this, id);
}

void Animator::SetBoolString(managed::String* name, bool value)
{
    RADIR_INTERNAL_CALL(void (*)(Animator*, managed::String*, bool),
        "RadirEngine.Animator::SetBoolString(System.String,System.Boolean)")(this, name, value);
}

void Animator::SetBoolID(int32_t id, bool value)
{
    RADIR_INTERNAL_CALL(void (*)(Animator*, int32_t, bool),
        "RadirEngine.Animator::SetBoolID(System.Int32,System.Boolean)")(this, id, value);
}

void Animator::SetTriggerString(managed::String* name)
{
    RADIR_INTERNAL_CALL(void (*)(Animator*, managed::String*), "RadirEngine.Animator::SetTriggerString(System.String)")(
        this, name);
}

void Animator::SetTriggerID(int32_t id)
{
    RADIR_INTERNAL_CALL(void (*)(Animator*, int32_t), "RadirEngine.Animator::SetTriggerID(System.Int32)")(this, id);
}

void Animator::ResetTriggerString(managed::String* name)
{
    RADIR_INTERNAL_CALL(void (*)(Animator*, managed::String*),
        "RadirEngine.Animator::ResetTriggerString(System.String)")(this, name);
}

RADIR_MANAGED_CLASS(Animator, Behaviour, "RadirEngine", "Animator")
{
    builder.Sealed();
    RADIR_METHOD_AS("SetFloat", static_cast<void (Animator::*)(managed::String*, float)>(&Animator::SetFloat));
    RADIR_METHOD_AS("SetFloat", static_cast<void (Animator::*)(int32_t, float)>(&Animator::SetFloat));
    RADIR_METHOD(GetBool);
    RADIR_METHOD_AS("SetBool", static_cast<void (Animator::*)(managed::String*, bool)>(&Animator::SetBool));
    RADIR_METHOD_AS("SetBool", static_cast<void (Animator::*)(int32_t, bool)>(&Animator::SetBool));
    RADIR_METHOD_AS("SetTrigger", static_cast<void (Animator::*)(managed::String*)>(&Animator::SetTrigger));
    RADIR_METHOD_AS("SetTrigger", static_cast<void (Animator::*)(int32_t)>(&Animator::SetTrigger));
    RADIR_METHOD(ResetTrigger);
    RADIR_METHOD(SetLayerWeight);
    RADIR_METHOD(Play);
    RADIR_METHOD(get_runtimeAnimatorController);
    RADIR_METHOD(StringToHash);
    RADIR_METHOD(Update);
    RADIR_METHOD(Rebind);
    RADIR_METHOD(SetFloatString).Private();
    RADIR_METHOD(SetFloatID).Private();
    RADIR_METHOD(GetBoolID).Private();
    RADIR_METHOD(SetBoolString).Private();
    RADIR_METHOD(SetBoolID).Private();
    RADIR_METHOD(SetTriggerString).Private();
    RADIR_METHOD(SetTriggerID).Private();
    RADIR_METHOD(ResetTriggerString).Private();
}
} // namespace RadirEngine
