#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourModuleHooks.h"

#include <cstring>
#include <new>

namespace
{
MonoBehaviourPropertyBinding* gMonoBehaviourPropertyBinding = nullptr;

Behaviour* BoundBehaviour(const GenericBoundCurve& bound)
{
    return static_cast<Behaviour*>(bound.targetObject);
}
} // namespace

float MonoBehaviourPropertyBinding::GetFloatValue(const GenericBoundCurve& bound) const
{
    return BoundBehaviour(bound)->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const GenericBoundCurve& bound, float value) const
{
    BoundBehaviour(bound)->SetEnabled(value > 0.001f || value < -0.001f);
}

bool MonoBehaviourPropertyBinding::GenerateBinding(
    const char* attribute, bool isPPtrCurve, GenericBinding& /*binding*/) const
{
    return !isPPtrCurve && attribute != nullptr && std::strcmp(attribute, "m_Enabled") == 0;
}

int32_t MonoBehaviourPropertyBinding::BindValue(
    Object& target, const GenericBinding& binding, GenericBoundCurve& /*bound*/) const
{
    if (binding.isPPtrCurve || Object::DynamicCast<Behaviour>(&target) == nullptr)
        return -1;
    return kAnimatableBoolValue;
}

void RegisterMonoBehaviourPropertyBinding()
{
    const MonoBehaviourModuleHooks& hooks = GetMonoBehaviourModuleHooks();
    if (hooks.registerAnimationBinding == nullptr || gMonoBehaviourPropertyBinding != nullptr)
        return;
    void* memory = MallocLabeled(sizeof(MonoBehaviourPropertyBinding), alignof(MonoBehaviourPropertyBinding),
        kMemAnimation, 0, __FILE_NAME__, __LINE__);
    gMonoBehaviourPropertyBinding = new (memory) MonoBehaviourPropertyBinding();
    hooks.registerAnimationBinding(
        MonoBehaviour::kClassID, MonoBehaviourPropertyBinding::kCustomBindingType, gMonoBehaviourPropertyBinding);
}

void UnregisterMonoBehaviourPropertyBinding()
{
    if (gMonoBehaviourPropertyBinding == nullptr)
        return;
    gMonoBehaviourPropertyBinding->~MonoBehaviourPropertyBinding();
    FreeLabeled(gMonoBehaviourPropertyBinding, kMemAnimation);
    gMonoBehaviourPropertyBinding = nullptr;
}

const MonoBehaviourPropertyBinding* GetMonoBehaviourPropertyBinding()
{
    return gMonoBehaviourPropertyBinding;
}
