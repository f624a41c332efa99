#pragma once

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Events/EventCallBase.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace RadirEngine::UI
{
// Logs the repeat-release error through the script log (one text for every pool).
void ReportRepeatRelease();

// A pool of reusable elements: released elements wait on a stack and are handed out again before
// new ones are made, so per-frame code that borrows and returns allocates nothing once warm. The
// pool never shrinks and makes no more elements than were ever borrowed at once.
template<class T> struct RecyclePool : managed::Object
{
    using Action = Events::EventAction<T>;

    managed::List<T>* m_Stack;
    Action* m_ActionOnGet; // called on every element handed out, or none
    Action* m_ActionOnRelease; // called on every element taken back, or none
    int32_t m_CountAll; // elements this pool made

    void Construct(Action* actionOnGet, Action* actionOnRelease)
    {
        m_Stack = managed::List<T>::New();
        m_ActionOnGet = actionOnGet;
        m_ActionOnRelease = actionOnRelease;
    }
    static RecyclePool* New(Action* actionOnGet, Action* actionOnRelease)
    {
        auto* pool = Events::AllocateObject<RecyclePool>();
        pool->Construct(actionOnGet, actionOnRelease);
        return pool;
    }

    int32_t get_countAll() const { return m_CountAll; }
    int32_t get_countInactive() const { return m_Stack->get_Count(); }
    int32_t get_countActive() const { return m_CountAll - get_countInactive(); }

    // The last released element, or a new one (the default-constructed object, or the zero value).
    T Get()
    {
        T element;
        const int32_t waiting = m_Stack->get_Count();
        if (waiting == 0)
        {
            element = MakeElement();
            ++m_CountAll;
        }
        else
        {
            element = m_Stack->get_Item(waiting - 1);
            m_Stack->RemoveAt(waiting - 1);
        }
        if (m_ActionOnGet != nullptr)
            m_ActionOnGet->Invoke(element);
        return element;
    }

    // Takes the element back. Releasing the element that is already on top of the stack is
    // reported and otherwise ignored: pushing it again would hand it to two later borrowers.
    void Release(T element)
    {
        ReleaseWith(element,
            [this](T taken)
            {
                if (m_ActionOnRelease != nullptr)
                    m_ActionOnRelease->Invoke(taken);
            });
    }
    // The same with a native step where the release action would run: a pool whose release work
    // is native skips the delegate call, the dearer part of a per-frame return.
    template<class Step> void ReleaseWith(T element, Step step)
    {
        const int32_t waiting = m_Stack->get_Count();
        if (waiting > 0)
        {
            T top = m_Stack->get_Item(waiting - 1);
            if (std::memcmp(&top, &element, sizeof(T)) == 0)
            {
                ReportRepeatRelease();
                return;
            }
        }
        step(element);
        m_Stack->Add(element);
    }

private:
    static T MakeElement()
    {
        if constexpr (managed::ManagedPointer<T>)
            return managed::New<std::remove_pointer_t<T>>();
        else
            return T {};
    }
};

struct RecyclePoolDefinition : managed::Object
{
};
RADIR_MANAGED_TYPE(RecyclePoolDefinition);

template<class T> void DescribeRecyclePool(managed::ClassBuilder<RecyclePool<T>>& builder)
{
    using Self = RecyclePool<T>;
    builder.template GenericArguments<T>();
    builder.AddField("m_Stack", &Self::m_Stack).Private();
    builder.AddField("m_ActionOnGet", &Self::m_ActionOnGet).Private();
    builder.AddField("m_ActionOnRelease", &Self::m_ActionOnRelease).Private();
    builder.AddField("m_CountAll", &Self::m_CountAll).Private();
    builder.template AddMethod<&Self::Construct>(".ctor");
    builder.template AddMethod<&Self::get_countAll>("get_countAll");
    builder.template AddMethod<&Self::get_countActive>("get_countActive");
    builder.template AddMethod<&Self::get_countInactive>("get_countInactive");
    builder.template AddMethod<&Self::Get>("Get");
    builder.template AddMethod<&Self::Release>("Release");
}

template<class T> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<RecyclePool<T>>)
{
    static const managed::ClassDescriptor descriptor = managed::MakeGenericInstanceDescriptor<RecyclePool<T>,
        managed::Object, RecyclePoolDefinition, &DescribeRecyclePool<T>>(kWidgetsNamespace, "RecyclePool`1");
    return descriptor;
}
} // namespace RadirEngine::UI
