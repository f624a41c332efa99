#pragma once

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "ScriptApi/Core/Coroutine.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Events/EventCallBase.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>
#include <cstdint>

namespace RadirEngine::UI
{
// Logs that a tween was started on a driver without a host (one text for every record type).
void ReportTweenWithoutHost();

// The coroutine of one tween: each resumption advances the elapsed time by the frame's delta
// (unscaled when the record asks) and applies the clamped progress; the step after the elapsed
// time reaches the duration applies exactly 1 and finishes. A record without a target finishes
// at once without applying anything.
template<class Record> struct TweenRoutine : managed::Object
{
    enum : int32_t
    {
        kNotStarted = 0,
        kRunning = 1,
        kFinished = 2,
    };

    Record m_Record;
    float m_Elapsed;
    float m_Progress;
    int32_t m_State;

    bool MoveNext()
    {
        if (m_State == kFinished)
            return false;
        if (m_State == kNotStarted)
        {
            m_State = kRunning;
            if (!m_Record.HasTarget())
            {
                m_State = kFinished;
                return false;
            }
            m_Elapsed = 0.0f;
        }
        if (m_Elapsed < m_Record.GetDuration())
        {
            m_Elapsed += m_Record.GetUnscaledTime() ? Time::get_unscaledDeltaTime() : Time::get_deltaTime();
            m_Progress = std::clamp(m_Elapsed / m_Record.GetDuration(), 0.0f, 1.0f);
            m_Record.Apply(m_Progress);
            return true;
        }
        m_Record.Apply(1.0f);
        m_State = kFinished;
        return false;
    }
    managed::Object* get_Current() { return nullptr; }
    void Reset() { managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A tween cannot be restarted."); }
    void Dispose() { m_State = kFinished; }
};

struct TweenRoutineDefinition : managed::Object
{
};
RADIR_MANAGED_TYPE(TweenRoutineDefinition);

template<class Record> void DescribeTweenRoutine(managed::ClassBuilder<TweenRoutine<Record>>& builder)
{
    using Self = TweenRoutine<Record>;
    builder.template GenericArguments<Record>();
    builder.Sealed();
    builder.template AddInterface<managed::IEnumerator>();
    builder.template AddInterface<managed::IDisposable>();
    builder.AddField("m_Record", &Self::m_Record).Private();
    builder.AddField("m_Elapsed", &Self::m_Elapsed).Private();
    builder.AddField("m_Progress", &Self::m_Progress).Private();
    builder.AddField("m_State", &Self::m_State).Private();
    builder.template AddMethod<&Self::MoveNext>("MoveNext");
    builder.template AddMethod<&Self::get_Current>("get_Current");
    builder.template AddMethod<&Self::Reset>("Reset");
    builder.template AddMethod<&Self::Dispose>("Dispose");
}

template<class Record> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<TweenRoutine<Record>>)
{
    static const managed::ClassDescriptor descriptor = managed::MakeGenericInstanceDescriptor<TweenRoutine<Record>,
        managed::Object, TweenRoutineDefinition, &DescribeTweenRoutine<Record>>(kWidgetsNamespace, "TweenRoutine`1");
    return descriptor;
}

// Runs one tween at a time as a coroutine of its host: starting a tween stops the one running.
// Graphics keep one per element for their colour fades.
template<class Record> struct TweenDriver : managed::Object
{
    MonoBehaviour* m_Host;
    Coroutine* m_Running; // kept after it finished, until the next start stops it

    void Construct() { }
    static TweenDriver* New()
    {
        auto* driver = Events::AllocateObject<TweenDriver>();
        driver->Construct();
        return driver;
    }
    // The owner binds its host once, right after making the driver.
    void Bind(MonoBehaviour* host) { m_Host = host; }

    void StartTween(Record record)
    {
        if (RadirEngine::Object::SameEngineObject(m_Host, nullptr))
        {
            ReportTweenWithoutHost();
            return;
        }
        if (m_Running != nullptr)
        {
            m_Host->StopCoroutine(m_Running);
            m_Running = nullptr;
        }
        if (!m_Host->get_gameObject()->get_activeInHierarchy())
        {
            record.Apply(1.0f);
            return;
        }
        auto* routine = Events::AllocateObject<TweenRoutine<Record>>();
        routine->m_Record = record;
        m_Running = m_Host->StartCoroutine(reinterpret_cast<managed::IEnumerator*>(routine));
    }
};

struct TweenDriverDefinition : managed::Object
{
};
RADIR_MANAGED_TYPE(TweenDriverDefinition);

template<class Record> void DescribeTweenDriver(managed::ClassBuilder<TweenDriver<Record>>& builder)
{
    using Self = TweenDriver<Record>;
    builder.template GenericArguments<Record>();
    builder.AddField("m_Host", &Self::m_Host).Private();
    builder.AddField("m_Running", &Self::m_Running).Private();
    builder.template AddMethod<&Self::Construct>(".ctor");
    builder.template AddMethod<&Self::Bind>("Bind");
    builder.template AddMethod<&Self::StartTween>("StartTween");
}

template<class Record> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<TweenDriver<Record>>)
{
    static const managed::ClassDescriptor descriptor = managed::MakeGenericInstanceDescriptor<TweenDriver<Record>,
        managed::Object, TweenDriverDefinition, &DescribeTweenDriver<Record>>(kWidgetsNamespace, "TweenDriver`1");
    return descriptor;
}
} // namespace RadirEngine::UI
