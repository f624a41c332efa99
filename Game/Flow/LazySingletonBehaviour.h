#pragma once

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Object.h"

namespace Game
{
// The base of the scene-bound managers: `Instance` finds the one T a loaded scene holds and
// caches it; it never makes one. A destroyed cached component is looked up again, so the next
// scene's T is found after a load.
template<class T> struct LazySingletonBehaviour : RadirEngine::MonoBehaviour
{
    static inline T* instance = nullptr;

    static T* get_Instance()
    {
        if (!RadirEngine::Object::op_Implicit(instance))
            instance = RadirEngine::Object::FindObjectOfType<T>();
        return instance;
    }

    // A destroyed instance is no longer held: the class's static would keep its script object,
    // and what that refers to, alive past the scene.
    void OnDestroy()
    {
        if (instance == static_cast<T*>(this))
            instance = nullptr;
    }
};

struct LazySingletonBehaviourDefinition : RadirEngine::MonoBehaviour
{
};
RADIR_MANAGED_TYPE(LazySingletonBehaviourDefinition);

template<class T> void DescribeLazySingletonBehaviour(managed::ClassBuilder<LazySingletonBehaviour<T>>& builder)
{
    using Self = LazySingletonBehaviour<T>;
    builder.template GenericArguments<T>();
    builder.AddStaticField("instance", &Self::instance).Private();
    builder.template AddMethod<&Self::get_Instance>("get_Instance");
    builder.template AddMethod<&Self::OnDestroy>("OnDestroy").Family();
}

template<class T>
const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<LazySingletonBehaviour<T>>)
{
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericInstanceDescriptor<LazySingletonBehaviour<T>, RadirEngine::MonoBehaviour,
            LazySingletonBehaviourDefinition, &DescribeLazySingletonBehaviour<T>>(
            kGameNamespace, "LazySingletonBehaviour`1");
    return descriptor;
}
} // namespace Game
