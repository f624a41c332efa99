#pragma once

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Monitor.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Log lines of the singleton bases (one text for every type).
void ReportSingletonShutDown(const managed::Class* type);
void ReportSingletonDuplicates(const managed::Class* type, int32_t count);

// The base of the game's long-lived managers: `Instance` finds the one T of the loaded scenes or
// makes it on a game object of its own, and keeps it across scene loads. Each T has its own
// class-wide state (a template static per closed type). Once any T was destroyed the class stays
// shut down for the run: `Instance` is null with a warning, so nothing recreates a manager while
// the player quits.
template<class T> struct SingletonBehaviour : RadirEngine::MonoBehaviour
{
    static inline T* instance = nullptr;
    static inline managed::Object* lock = nullptr;
    static inline bool shuttingDown = false;

    static T* get_Instance()
    {
        using RadirEngine::Object;
        if (shuttingDown)
        {
            ReportSingletonShutDown(managed::ClassOf<T>());
            return nullptr;
        }
        // Re-entrant: adding the component runs its Awake here, and Awake may read Instance.
        managed::MonitorScope scope(LockObject());
        if (Object::SameEngineObject(instance, nullptr))
        {
            instance = Object::FindObjectOfType<T>();
            managed::ArrayOf<Object*>* all = Object::FindObjectsOfType(RadirEngine::TypeObjectOf<T>());
            if (all != nullptr && all->GetLength() > 1)
            {
                ReportSingletonDuplicates(managed::ClassOf<T>(), static_cast<int32_t>(all->GetLength()));
                return instance;
            }
            if (Object::SameEngineObject(instance, nullptr))
            {
                auto* holder = managed::New<RadirEngine::GameObject>();
                instance = holder->AddComponent<T>();
                holder->set_name(managed::String::NewFromUTF8(managed::ClassOf<T>()->GetFullName().c_str()));
                Object::DontDestroyOnLoad(holder);
            }
        }
        return instance;
    }

    static bool get_HasInstance()
    {
        return !shuttingDown && !RadirEngine::Object::SameEngineObject(instance, nullptr);
    }

    // For the side effect of making the manager early; true when there is none to be had.
    static bool EnsureInstance() { return RadirEngine::Object::SameEngineObject(get_Instance(), nullptr); }

    void Awake() { RadirEngine::Object::DontDestroyOnLoad(this); }
    void OnDestroy() { shuttingDown = true; }

private:
    static managed::Object* LockObject()
    {
        if (lock == nullptr)
            lock = managed::New<managed::Object>();
        return lock;
    }
};

struct SingletonBehaviourDefinition : RadirEngine::MonoBehaviour
{
};
RADIR_MANAGED_TYPE(SingletonBehaviourDefinition);

template<class T> void DescribeSingletonBehaviour(managed::ClassBuilder<SingletonBehaviour<T>>& builder)
{
    using Self = SingletonBehaviour<T>;
    builder.template GenericArguments<T>();
    builder.AddStaticField("instance", &Self::instance).Private();
    builder.AddStaticField("lock", &Self::lock).Private();
    builder.AddStaticField("shuttingDown", &Self::shuttingDown).Private();
    builder.template AddMethod<&Self::get_Instance>("get_Instance");
    builder.template AddMethod<&Self::get_HasInstance>("get_HasInstance");
    builder.template AddMethod<&Self::EnsureInstance>("EnsureInstance");
    builder.template AddMethod<&Self::Awake>("Awake").Family();
    builder.template AddMethod<&Self::OnDestroy>("OnDestroy").Family();
}

template<class T> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<SingletonBehaviour<T>>)
{
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericInstanceDescriptor<SingletonBehaviour<T>, RadirEngine::MonoBehaviour,
            SingletonBehaviourDefinition, &DescribeSingletonBehaviour<T>>(kGameNamespace, "SingletonBehaviour`1");
    return descriptor;
}
} // namespace Game
