#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourModuleHooks.h"

#include <cstring>
#include <new>

namespace
{
MonoBehaviourPropertyBinding* gMonoBehaviourPropertyBinding = nullptr;

Behaviour* BoundBehaviour(const BoundCurve& bind)
{
    return static_cast<Behaviour*>(bind.targetObject);
}
} // namespace

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundCurve& bind) const
{
    return BoundBehaviour(bind)->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundCurve& bind, float value) const
{
    BoundBehaviour(bind)->SetEnabled(value > 0.001f || value < -0.001f);
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const char* attribute, bool isObjectReferenceCurve) const
{
    return !isObjectReferenceCurve && attribute != nullptr && std::strcmp(attribute, "m_Enabled") == 0;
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
