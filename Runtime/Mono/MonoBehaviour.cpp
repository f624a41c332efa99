/*
 * Ties a native behaviour to an instance of its script class and runs the script's methods.
 * Reading may create the instance early, possibly on a loading thread, where a GC handle keeps it;
 * OnAfterLoad later binds it through Rebind, which sets the script cache and the method table that
 * calls look up by slot. AddToManager, the update calls, messages and RemoveFromManager then drive
 * the script. Script code may take the instance away during a call, so it is tested again before
 * further use.
 */
#include "Runtime/Mono/MonoBehaviour.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Type.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviourModuleHooks.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptAudioFilterHooks.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Mono/ScriptingThreadAttachTable.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/ObjectModel/BehaviourManager.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"
#include "Runtime/Serialization/TypeTree.h"

#include <cstring>

RADIR_IMPLEMENT_OBJECT_CLASS(MonoBehaviour)
RADIR_IMPLEMENT_RUN_TRANSFER(MonoBehaviour)

namespace
{
// The instance whose constructor the engine runs on this thread; constructors may nest.
constinit thread_local ScriptingObjectPtr t_InstanceUnderConstruction = nullptr;
// Set at start-up by the 2D physics module; main thread.
ManagedCollision2DBuilder s_ManagedCollision2DBuilder = nullptr;
// While this is null, a collision handler gets a null argument unless the message brings a script
// object of its own.
ManagedCollisionBuilder s_ManagedCollisionBuilder = nullptr;

// A behaviour without a game object counts as inactive.
bool IsActiveGameObject(const MonoBehaviour& behaviour)
{
    const Radir::GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void LogBehaviourMessage(const CoreString& text, LogMode mode, const Object& behaviour)
{
    WriteLogEntry(text.c_str(), 0, "", 0, mode, int(behaviour.GetInstanceID()));
}

// The delayed first call of Start, for a script that has Start but may have no update method.
void DelayedCallStart(Object* target, void*)
{
    // An update method may have run Start already; CallStart then returns at once.
    static_cast<MonoBehaviour*>(target)->CallStart();
}
} // namespace

// True only on the thread that runs the constructor, and only for the innermost instance when
// constructors nest.
bool IsScriptInstanceUnderEngineConstruction(ScriptingObjectPtr instance)
{
    return instance != nullptr && instance == t_InstanceUnderConstruction;
}

namespace
{
// Runs the constructor of an instance the engine made.
void ConstructScriptInstance(ScriptingObjectPtr instance, ScriptingExceptionPtr* exception)
{
    // Kept on this frame so that nesting unwinds: when A's constructor makes B, A is marked again
    // once B is done.
    const ScriptingObjectPtr outer = t_InstanceUnderConstruction;
    t_InstanceUnderConstruction = instance;
    ScriptingObjectInit(instance, exception);
    t_InstanceUnderConstruction = outer;
}
} // namespace

// The after-load hook comes last, so an Awake reached through it sees the object already reset.
void ResetAndAwakeObject(Object& object, bool awake)
{
    object.Reset();
    object.ResetAfterAdd();
    if (awake)
        object.OnAfterLoad(kAwakeNewObject);
}

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

MonoBehaviour::~MonoBehaviour()
{
    // Still set when the instance read early was never taken by OnAfterLoad; without this the
    // handle would keep the managed object alive.
    if (m_InstanceReadBeforeBinding != 0)
        ScriptingGCHandleFree(m_InstanceReadBeforeBinding);
    ReleaseControlIds();
}

// ---- Binding ------------------------------------------------------------------------------

ScriptingClassPtr MonoBehaviour::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

int MonoBehaviour::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptKindUnresolved;
}

// Needs the method table as well as the cache: Rebind leaves m_Methods null for an invalid cache,
// so an unusable class answers null for every index. Message handlers follow the fixed slots, at
// kScriptMethodSlotCount plus the message id.
ScriptingMethodPtr MonoBehaviour::GetMethod(int index) const
{
    return m_Methods != nullptr && m_ScriptCache != nullptr ? m_ScriptCache->GetMethod(index) : nullptr;
}

// True for a persistent state machine behaviour whose class is not shared between animators. The
// add, update and message paths leave the script of such an asset alone; a copy that is not
// persistent runs normally.
bool MonoBehaviour::IsStateMachineAsset() const
{
    return m_ScriptCache != nullptr && m_ScriptCache->isStateMachineBehaviour
        && !m_ScriptCache->isSharedBetweenAnimators && IsPersistent();
}

CoreString MonoBehaviour::GetScriptClassName() const
{
    if (MonoScript* script = m_Script)
        return script->GetScriptClassName();
    if (ScriptingClassPtr klass = GetClass())
        return CoreString(ScriptingClassGetName(klass));
    return CoreString();
}

// The script asset's name wins, so it is there even when no class could be resolved. Otherwise the
// class supplies it: "Game.Player" for Player in namespace Game, plain "Player" when the namespace
// is empty.
CoreString MonoBehaviour::GetScriptFullName() const
{
    if (MonoScript* script = m_Script)
        return script->GetScriptFullClassName();
    ScriptingClassPtr klass = GetClass();
    if (klass == nullptr)
        return CoreString();
    const char* namespaze = ScriptingClassGetNamespace(klass);
    if (namespaze[0] == '\0')
        return CoreString(ScriptingClassGetName(klass));
    return FormatString("%s.%s", namespaze, ScriptingClassGetName(klass));
}

void MonoBehaviour::WarnMissingScript()
{
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    LogBehaviourMessage(FormatString("The referenced script on this Behaviour (Game Object '%s') is missing!",
                            gameObject != nullptr ? gameObject->GetName() : "<null>"),
        kLogModeScriptWarning, *this);
}

// Setting the script that is already referenced does not rebind and ignores `instance`; it only
// warns when that script has no usable class. A null `instance` lets Rebind create one.
void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, ScriptingObjectPtr instance)
{
    if (script.GetInstanceID() == m_Script.GetInstanceID())
    {
        if (m_ScriptCache == nullptr || m_ScriptCache->klass == nullptr)
            WarnMissingScript();
        return;
    }
    m_Script = script;
    MonoScript* asset = m_Script;
    // A reference that leads to no asset still goes through Rebind, with a null class, so that the
    // previous binding is released.
    Rebind(asset != nullptr ? asset->GetClass() : nullptr, asset, instance);
}

// Goes through the script asset of the class where there is one, so that m_Script is set together
// with the binding. Without an asset the class is bound directly and m_Script keeps its value.
void MonoBehaviour::SetClass(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    if (klass == nullptr)
    {
        WarnMissingScript();
        return;
    }
    if (MonoScript* script = FindMonoScriptByClass(klass))
    {
        const int kind = script->GetScriptType();
        if (kind != kScriptKindMonoBehaviour && kind != kScriptKindScriptableObject)
        {
            LogBehaviourMessage(FormatString("Instance of %s couldn't be created. The the script class needs to derive "
                                             "from ScriptableObject.",
                                    ScriptingClassGetName(klass)),
                kLogModeError, *this);
        }
        else if (script->GetClass() != nullptr)
        {
            SetScript(PPtr<MonoScript>(script), instance);
            return;
        }
        else
        {
            LogBehaviourMessage(FormatString("Instance of %s couldn't be created. All script needs to successfully "
                                             "compile first!",
                                    ScriptingClassGetName(klass)),
                kLogModeError, *this);
        }
    }
    Rebind(klass, nullptr, instance);
}

// A source bound by class alone has no asset to reference, so its class is taken instead; a source
// with neither leaves this behaviour unchanged. The instance is not shared: a rebind here makes
// its own.
void MonoBehaviour::CopyScriptFrom(const MonoBehaviour& source)
{
    if (static_cast<MonoScript*>(source.m_Script) != nullptr)
        SetScript(source.m_Script);
    else if (ScriptingClassPtr klass = source.GetClass())
        SetClass(klass);
}

void MonoBehaviour::ReleaseBinding()
{
    if (GetManagedWrapper() != nullptr)
        SetManagedWrapper(nullptr);
    // Points into the method list of the cache, so it must not outlast the cache reference
    // released next.
    m_Methods = nullptr;
    ReleaseScriptCache(m_ScriptCache);
    m_ScriptCache = nullptr;
}

// Exchanges the whole binding: out of the managers, old wrapper and cache released, new cache
// taken, instance connected, back into the managers. A null `instance` asks for a new object,
// whose constructor runs here; a given one is connected without running a constructor.
void MonoBehaviour::Rebind(ScriptingClassPtr klass, MonoScript* script, ScriptingObjectPtr instance)
{
    const bool wasAdded = IsAddedToManager();
    // Has to happen while the old class is still bound, since RemoveFromManager finds the disable
    // methods and the pending Start call through the old method table.
    if (wasAdded)
        UpdateEnabledState(false);
    ReleaseBinding();

    ScriptingClassPtr cacheClass = script != nullptr ? script->GetClass() : klass;
    MonoScriptCache* cache = AcquireScriptCache(cacheClass, this);
    RetainScriptCache(cache);
    m_ScriptCache = cache;
    // The invalid cache stays in m_ScriptCache, so GetScriptType can still tell the kind of
    // failure, while m_Methods stays null and no script method is found. The behaviour is not
    // added again on this path.
    if (!cache->IsValid())
    {
        LogBehaviourMessage(
            GetScriptKindWarning(cache->scriptType, GetScriptFullName().c_str()), kLogModeScriptWarning, *this);
        return;
    }
    m_Methods = cache->methods.data();
    if (instance != nullptr)
    {
        ConnectManagedWrapper(instance, this);
    }
    else if (ScriptingObjectPtr created = GetScriptingManager().NewObjectOfClass(cache->klass))
    {
        // Connected before the constructor runs, so that constructor code calling into the engine
        // already finds this behaviour behind the wrapper. If the constructor throws, the
        // exception is logged and the instance stays bound.
        ConnectManagedWrapper(created, this);
        ScriptingExceptionPtr exception = nullptr;
        ConstructScriptInstance(created, &exception);
        if (exception != nullptr)
            LogScriptingException(exception, int(GetInstanceID()), "");
    }
    else
    {
        LogBehaviourMessage(
            FormatString("The script behaviour '%s' could not be instantiated!", GetScriptFullName().c_str()),
            kLogModeScriptWarning, *this);
    }
    // Decided by the state of the game object now, since the constructor may have changed it.
    if (wasAdded)
        UpdateEnabledState(IsActiveGameObject(*this));
}

// ---- Calls into the script ----------------------------------------------------------------

bool MonoBehaviour::CallMethod(ScriptingMethodPtr method)
{
    // The result tells only whether the script threw; a value the method returns is dropped.
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = int32_t(GetInstanceID());
    invocation.AdjustArgumentCount();
    InvokeIfArgumentsMatch(invocation);
    return invocation.exception == nullptr;
}

// True means that a method without parameters was found and called, even if it threw.
bool MonoBehaviour::CallMethodByName(const char* name)
{
    ScriptingMethodPtr method = FindScriptingMethodWithFlags(GetClass(), name, kScriptingMethodNoParameters);
    if (method == nullptr)
        return false;
    CallMethod(method);
    return true;
}

// Asks for instance methods only, while FindScriptMethod searches the same class without flags.
// Both answer null as long as no instance is bound, even when the class is known.
ScriptingMethodPtr MonoBehaviour::FindMethodByName(const char* name) const
{
    if (GetInstance() == nullptr)
        return nullptr;
    return FindScriptingMethodWithFlags(GetClass(), name, kScriptingMethodInstanceOnly);
}

ScriptingMethodPtr MonoBehaviour::FindScriptMethod(const char* name) const
{
    if (GetInstance() == nullptr)
        return nullptr;
    return FindScriptingMethodWithFlags(GetClass(), name, 0);
}

void MonoBehaviour::CallLifecycleMethod(int slot)
{
    if (ScriptingMethodPtr method = GetMethod(slot))
        CallMethod(method);
}

// The flag is set before the call, so script code that leads back into AddToManager or OnAfterLoad
// cannot run Awake twice. An Awake that throws disables the behaviour; a class without Awake just
// gets the flag.
void MonoBehaviour::CallAwake()
{
    m_DidAwake = true;
    ScriptingMethodPtr awake = GetMethod(kScriptAwake);
    if (awake != nullptr && !CallMethod(awake))
        SetEnabled(false);
}

// Reached from the delayed call and from each update, whichever comes first. The flag is set
// before the script runs, so Start is neither entered twice nor tried again after an exception.
void MonoBehaviour::CallStart()
{
    if (m_DidStart)
        return;
    m_DidStart = true;
    // Either method may return an enumerator, which then becomes a coroutine. The instance is
    // tested on each pass because the first method may have removed it.
    for (int slot : {int(kScriptCoroutineMain), int(kScriptCoroutineStart)})
    {
        if (GetInstance() == nullptr)
            return;
        if (ScriptingMethodPtr method = GetMethod(slot))
            CallMethodOrStartCoroutine(method, nullptr);
    }
}

void MonoBehaviour::CallUpdateMethod(int slot)
{
    if (IsStateMachineAsset() || GetInstance() == nullptr)
        return;
    CallStart();
    // Looked up only after CallStart, because Start may have removed the instance, changed the
    // script or switched the game object off.
    ScriptingObjectPtr instance = GetInstance();
    ScriptingMethodPtr method = GetMethod(slot);
    if (instance == nullptr || method == nullptr || !IsActiveGameObject(*this))
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = int32_t(GetInstanceID());
    InvokeIgnoringException(invocation);
}

namespace
{
// Passes the value as the parameter's type: the same primitive by its data, the three numeric
// conversions (a float to an Int32 truncated toward zero), a string, an exact value type, a
// class it derives from, or anything to System.Object. False when none applies.
bool AddValueArgument(ScriptingInvocation& invocation, ScriptingTypePtr parameter, ScriptingObjectPtr value)
{
    const int kind = ScriptingTypeGetKind(parameter);
    ScriptingClassPtr parameterClass = ScriptingClassFromType(parameter);
    // The value is never null here: CallMethodWithValue turns a null value away before it tries to
    // pass one.
    ScriptingClassPtr valueClass = ScriptingObjectGetClass(value);
    const int valueKind = ScriptingTypeGetKind(ScriptingClassGetType(valueClass));
    constexpr int kI4 = 0x08;
    constexpr int kR4 = 0x0c;
    constexpr int kR8 = 0x0d;
    // Within this range equal kinds pass the value's own data, and otherwise just the three named
    // source kinds convert. A boxed integer 3 for a kR4 parameter is read as 3.0 and boxed again
    // as a float; a boxed 2.9 for a kI4 parameter becomes 2.
    if (kind >= 0x02 && kind <= kR8)
    {
        if (valueKind == kind)
        {
            invocation.arguments.AddStruct(ScriptingObjectUnbox(value));
            return true;
        }
        // A double holds every int32_t and every float exactly, so one variable can carry all
        // three sources without loss.
        double number = 0.0;
        if (valueKind == kI4)
            number = *static_cast<const int32_t*>(ScriptingObjectUnbox(value));
        else if (valueKind == kR4)
            number = *static_cast<const float*>(ScriptingObjectUnbox(value));
        else if (valueKind == kR8)
            number = *static_cast<const double*>(ScriptingObjectUnbox(value));
        else
            return false;
        ScriptingObjectPtr converted = nullptr;
        if (kind == kR8 && valueKind != kR8)
            converted = ScriptingValueBox(parameterClass, &number);
        else if (kind == kR4 && valueKind != kR4)
        {
            const float single = float(number);
            converted = ScriptingValueBox(parameterClass, &single);
        }
        else if (kind == kI4 && valueKind != kI4)
        {
            const int32_t integer = int32_t(number);
            converted = ScriptingValueBox(parameterClass, &integer);
        }
        // Also null when the parameter is a numeric kind other than the three named ones; the
        // caller then falls back to invokeMember.
        if (converted == nullptr)
            return false;
        // AddStruct keeps only the address, so what is passed is the data inside the new box, not
        // one of the locals above.
        invocation.arguments.AddStruct(ScriptingObjectUnbox(converted));
        return true;
    }
    const bool accepted = (kind == 0x0e && valueKind == 0x0e) || (kind == 0x11 && valueClass == parameterClass)
        || (kind == 0x12 && ScriptingClassIsSubclassOf(valueClass, parameterClass)) || kind == 0x1c;
    if (!accepted)
        return false;
    // An exact value type is handed over as the address of its data, everything else accepted here
    // as the object reference itself.
    if (kind == 0x11)
        invocation.arguments.AddStruct(ScriptingObjectUnbox(value));
    else
        invocation.arguments.AddObject(value);
    return true;
}
} // namespace

// Calls a method with at most one value. A method without parameters is called and the value
// ignored; one parameter needs a value that is not null; two or more are logged as an error and
// nothing is called. A script exception is not logged here but returned through `exception`, so
// the caller has to deal with it.
ScriptingObjectPtr MonoBehaviour::CallMethodWithValue(
    ScriptingMethodPtr method, ScriptingObjectPtr value, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = int32_t(GetInstanceID());
    invocation.logException = false;
    const int parameters = ScriptingMethodGetArgumentCount(method);
    if (parameters > 0 && (value == nullptr || parameters > 1))
    {
        CoreString text = FormatString(
            "Failed to call function %s of class %s\n", ScriptingMethodGetName(method), GetScriptClassName().c_str());
        text += value == nullptr ? FormatString("Calling function %s with no parameters but the function requires %d.",
                    ScriptingMethodGetName(method), parameters)
                                 : FormatString("Calling function %s with 1 parameter but the function requires %d.",
                                     ScriptingMethodGetName(method), parameters);
        LogBehaviourMessage(text, kLogModeError, *this);
        return nullptr;
    }
    if (parameters == 1 && !AddValueArgument(invocation, ScriptingMethodGetArgumentType(method, 0), value))
    {
        // The script library converts what the engine cannot.
        ScriptingInvocation member(GetCoreScriptingClasses().invokeMember);
        member.logException = false;
        // The order is instance, method name, value. The result and the exception of this call
        // stand in for those of the direct one, which is not made.
        member.arguments.AddObject(GetInstance());
        member.arguments.AddString(ScriptingMethodGetName(method));
        member.arguments.AddObject(value);
        return member.Invoke(exception);
    }
    return invocation.Invoke(exception);
}

// Null only says that no coroutine came of the call: the script may have thrown, which is logged
// here, or returned nothing.
Coroutine* MonoBehaviour::CallMethodOrStartCoroutine(ScriptingMethodPtr method, ScriptingObjectPtr value)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = CallMethodWithValue(method, value, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, int(GetInstanceID()), "");
        return nullptr;
    }
    return result != nullptr ? CreateCoroutineIfEnumerator(*this, method, result) : nullptr;
}

// ---- Native messages ----------------------------------------------------------------------

namespace
{
// A collision record becomes its managed object only for a handler that takes it.
ScriptingObjectPtr BuildCollisionArgument(
    ScriptingObjectPtr (*builder)(const void*), const MessageArgument& argument, ScriptingMethodPtr method)
{
    // A script object that came with the message wins over the native record. In the other three
    // cases the returned object is null.
    if (argument.scriptObject != nullptr || builder == nullptr || argument.value.pointerValue == nullptr
        || ScriptingMethodGetArgumentCount(method) == 0)
        return argument.scriptObject;
    return builder(argument.value.pointerValue);
}
} // namespace

void SetManagedCollision2DBuilder(ManagedCollision2DBuilder builder)
{
    s_ManagedCollision2DBuilder = builder;
}

void SetManagedCollisionBuilder(ManagedCollisionBuilder builder)
{
    s_ManagedCollisionBuilder = builder;
}

// Message id 5, for example, is looked up at index kScriptMethodSlotCount + 5, behind the fixed
// life cycle slots.
bool MonoBehaviour::CanHandleNotifyMessage(int messageID) const
{
    return GetInstance() != nullptr && GetMethod(kScriptMethodSlotCount + messageID) != nullptr;
}

// Turns the native argument into the managed one that the message's parameter type calls for,
// calls the handler, and hands a returned object on so that an enumerator can become a coroutine.
void MonoBehaviour::HandleNotifyMessage(int messageID, MessageArgument& argument)
{
    ScriptingMethodPtr method = GetMethod(kScriptMethodSlotCount + messageID);
    if (IsStateMachineAsset() || GetInstance() == nullptr || method == nullptr)
        return;
    const MessageDispatchTable* table = GetMessageDispatchTable();
    // Disabled behaviours do receive messages, except those marked kMessageScriptsOnlyWhenEnabled.
    // Without a dispatch table the mark cannot be read and the message goes through.
    if (!GetEnabled() && table != nullptr
        && (table->GetMessage(messageID).options & kMessageScriptsOnlyWhenEnabled) != 0)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = int32_t(GetInstanceID());
    switch (argument.parameterType)
    {
    case kMessageParameterNone:
        break;
    case kMessageParameterInt:
        invocation.arguments.AddInt(argument.value.intValue);
        break;
    case kMessageParameterBool:
        invocation.arguments.AddBoolean(argument.value.boolValue);
        break;
    case kMessageParameterFloat:
        invocation.arguments.AddFloat(argument.value.floatValue);
        break;
    case kMessageParameterScriptObject:
    {
        ScriptingClassPtr expected = ScriptingMethodGetArgumentCount(method) > 0
            ? ScriptingClassFromType(ScriptingMethodGetArgumentType(method, 0))
            : nullptr;
        // A null object passes this test and reaches the handler as null. For a handler without
        // parameters `expected` is null and nothing is compared.
        if (argument.scriptObject != nullptr && expected != nullptr
            && !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(argument.scriptObject), expected))
        {
            LogBehaviourMessage(FormatString("%s couldn't be called because the expected parameter %s doesn't "
                                             "match %s.",
                                    ScriptingMethodGetName(method), ScriptingClassGetName(expected),
                                    ScriptingClassGetName(ScriptingObjectGetClass(argument.scriptObject))),
                kLogModeError, *this);
            return;
        }
        invocation.arguments.AddObject(argument.scriptObject);
        break;
    }
    case kMessageParameterCollision:
        invocation.arguments.AddObject(BuildCollisionArgument(s_ManagedCollisionBuilder, argument, method));
        break;
    case kMessageParameterCollision2D:
        invocation.arguments.AddObject(BuildCollisionArgument(s_ManagedCollision2DBuilder, argument, method));
        break;
    // All remaining parameter types are taken as a pointer to a native Object, so a new type that
    // carries anything else needs its own case above.
    default:
        invocation.arguments.AddObject(::GetManagedWrapper(static_cast<Object*>(argument.value.pointerValue)));
        break;
    }
    // The argument was added without regard to the handler's signature; the adjustment drops a
    // surplus one, so a handler may leave its parameter out.
    invocation.AdjustArgumentCount();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeIfArgumentsMatch(invocation);
    exception = invocation.exception;
    // The handler may have removed its own instance, and then no coroutine may be started on this
    // behaviour.
    if (result != nullptr && exception == nullptr && GetInstance() != nullptr)
        CreateCoroutineIfEnumerator(*this, method, result);
}

// Packs the presence of certain handlers into bits, where several handlers may share one. A script
// with OnCollisionExit and OnTriggerStay gives 2 | 512 = 514. Without an instance or a dispatch
// table the result is 0.
uint32_t MonoBehaviour::GetMessageInterest()
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    if (GetInstance() == nullptr || table == nullptr)
        return 0;
    auto has = [&](const char* name)
    {
        const int messageID = table->FindMessageID(name);
        // A negative id has to be stopped here: added to the offset, it would land among the fixed
        // life cycle slots and find the wrong method.
        return messageID >= 0 && GetMethod(kScriptMethodSlotCount + messageID) != nullptr;
    };
    uint32_t interest = 0;
    interest |= has("OnCollisionStay") ? 1u : 0u;
    interest |= has("OnCollisionEnter") || has("OnCollisionExit") ? 2u : 0u;
    interest |= has("OnWillRenderObject") ? 16u : 0u;
    interest |= has("OnAnimatorMove") ? 64u : 0u;
    interest |= has("OnAnimatorIK") ? 128u : 0u;
    interest |= has("OnCollisionEnter2D") || has("OnCollisionExit2D") || has("OnCollisionStay2D") ? 256u : 0u;
    interest |= has("OnTriggerStay") ? 512u : 0u;
    return interest;
}

// ---- Life cycle ---------------------------------------------------------------------------

void MonoBehaviour::OnAfterLoad(AwakeFromLoadMode mode)
{
    // A stored behaviour is bound here, on the main thread, once its script has been read; the
    // instance its fields were read into becomes its instance.
    if (m_ScriptCache == nullptr && m_Script.GetInstanceID() != 0)
    {
        MonoScript* script = m_Script;
        ScriptingClassPtr klass = script != nullptr ? script->GetClass() : nullptr;
        ScriptingObjectPtr instance = TakeInstanceReadBeforeBinding();
        // The script may name another class by now than when the fields were read. Such an
        // instance is given up along with the values read into it, and Rebind makes a new one.
        if (instance != nullptr && ScriptingObjectGetClass(instance) != klass)
            instance = nullptr;
        Rebind(klass, script, instance);
    }
    // Comes after the binding, which decides which handlers exist, and before the test for an
    // instance, so it also happens when the script could not be bound.
    if (Radir::GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateMessageInterest();
    if (GetInstance() == nullptr)
    {
        Super::OnAfterLoad(mode);
        return;
    }
    const bool stateMachineAsset = IsStateMachineAsset();
    const bool active = IsActiveGameObject(*this);
    if ((mode & 0x10) != 0 && active && !stateMachineAsset)
    {
        if (ScriptingMethodPtr method = GetMethod(kScriptOnDidApplyAnimationProperties))
        {
            ScriptingInvocationNoArgs invocation(method);
            invocation.object = GetInstance();
            invocation.objectInstanceIDContextForException = int32_t(GetInstanceID());
            InvokeIgnoringException(invocation);
        }
    }
    // Awake is not called here for an enabled behaviour on an active game object: AddToManager
    // does that, after registering the update nodes and before OnEnable.
    if (!stateMachineAsset && GetEnabled() && active)
    {
        Super::OnAfterLoad(mode);
        return;
    }
    // What gets here is disabled, has no active game object or is a state machine asset. A
    // disabled behaviour on an active game object gets Awake alone; scriptable objects and state
    // machine behaviours that are not assets get Awake and OnEnable. m_DidAwake makes both happen
    // once.
    const bool callAwake = !stateMachineAsset && !m_DidAwake && active;
    const bool callEnable = m_ScriptCache != nullptr && !m_DidAwake
        && ((m_ScriptCache->isStateMachineBehaviour && !stateMachineAsset) || IsScriptableObjectKind());
    if (!callAwake && !callEnable)
    {
        Super::OnAfterLoad(mode);
        return;
    }
    CallAwake();
    // When Awake or OnEnable costs the object its instance, the hook ends without the base class.
    if (GetInstance() == nullptr)
        return;
    if (callEnable)
    {
        CallLifecycleMethod(kScriptOnEnable);
        if (GetInstance() == nullptr)
            return;
    }
    Super::OnAfterLoad(mode);
}

// Registers the behaviour first and calls the script afterwards. A script that disables itself in
// Awake or OnEnable is therefore already linked, and RemoveFromManager can take it out again.
void MonoBehaviour::AddToManager()
{
    if (GetInstance() == nullptr || IsStateMachineAsset())
        return;
    // Scheduled each time the behaviour is added, even if Start has run, in which case CallStart
    // does nothing. RemoveFromManager cancels a call that is still pending.
    if (GetMethod(kScriptCoroutineStart) != nullptr || GetMethod(kScriptCoroutineMain) != nullptr)
        ScheduleDelayedCall(&DelayedCallStart, GetInstanceID(), nullptr, nullptr,
            kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame, -10.0f, 0.0f);
    // Stays 0 for a behaviour bound by class alone, as it has no script asset to ask. The same
    // order applies to all three update lists.
    int executionOrder = 0;
    if (MonoScript* script = m_Script)
        executionOrder = script->GetExecutionOrder();
    if (GetMethod(kScriptUpdate) != nullptr)
        GetBehaviourManager()->AddBehaviour(m_UpdateNode, executionOrder);
    if (GetMethod(kScriptFixedUpdate) != nullptr)
        GetFixedBehaviourManager()->AddBehaviour(m_FixedUpdateNode, executionOrder);
    if (GetMethod(kScriptLateUpdate) != nullptr)
        GetLateBehaviourManager()->AddBehaviour(m_LateUpdateNode, executionOrder);
    RegisterRenderAndGUIHooks();

    if (!m_DidAwake)
    {
        // Awake may throw, which disables the behaviour, or remove the instance; in both cases
        // OnEnable must not follow.
        CallAwake();
        if (GetInstance() == nullptr || !GetEnabled())
            return;
    }
    // The game object is tested again because Awake may have switched it off.
    if (GetMethod(kScriptOnEnable) != nullptr && IsActiveGameObject(*this))
    {
        ScriptingInvocationNoArgs invocation(GetMethod(kScriptOnEnable));
        invocation.object = GetInstance();
        invocation.objectInstanceIDContextForException = int32_t(GetInstanceID());
        InvokeIgnoringException(invocation);
        // A script that disabled itself here was removed already: nothing may be left registered.
        if (GetInstance() == nullptr || !GetEnabled())
            return;
    }
    AddImageEffect();
    // A filter processes audio only while its behaviour is added.
    SetAudioFilterBypass(false);
}

// Takes out all five nodes without asking which are linked, so removing a node that is in no list
// must do no harm. A new node has to be added here, as both removal and destruction rely on it.
void MonoBehaviour::UnlinkNodes()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
}

void MonoBehaviour::RemoveFromManager()
{
    // Done before OnDisable: a script that enables itself again in there links its nodes anew, and
    // unlinking afterwards would take those away.
    UnlinkNodes();
    RemoveImageEffect();
    // AddToManager gave these assets no OnEnable, so they get no OnDisable either.
    if (IsStateMachineAsset())
        return;
    // A script whose Awake never ran gets no OnDisable. The second call tests again because the
    // first may have removed the instance.
    if (GetInstance() != nullptr && m_DidAwake)
        CallLifecycleMethod(kScriptOnDisable);
    if (GetInstance() != nullptr && m_DidAwake)
        CallLifecycleMethod(kScriptOnDisableInternal);
    if (GetMethod(kScriptCoroutineStart) != nullptr || GetMethod(kScriptCoroutineMain) != nullptr)
    {
        if (DelayedCallManager* calls = GetDelayedCallManager())
            calls->CancelDelayedCalls(GetInstanceID(), &DelayedCallStart);
    }
    // Muted last: the filter still plays while OnDisable runs, and one that enabled the
    // behaviour again keeps it playing.
    if (!IsAddedToManager())
        SetAudioFilterBypass(true);
}

// Destroying the object again from its own OnDisable or OnDestroy ends up here a second time; the
// flag turns that into a logged error without further script calls. A behaviour that never woke
// gets none of these calls.
void MonoBehaviour::OnBeforeDestroy()
{
    if (m_IsDestroying)
    {
        LogBehaviourMessage(
            CoreString("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour"),
            kLogModeError, *this);
        return;
    }
    m_IsDestroying = true;
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    // Matches the OnEnable that OnAfterLoad gives scriptable objects directly, without a manager.
    if (IsScriptableObjectKind())
    {
        CallLifecycleMethod(kScriptOnDisable);
        if (GetInstance() != nullptr)
            CallLifecycleMethod(kScriptOnDisableInternal);
    }
    if (GetInstance() != nullptr)
        CallLifecycleMethod(kScriptOnDestroy);
}

// Gives the script its disable calls before an unload, but not OnDestroy. With no script or no
// instance the answer is true at once; after the calls, false means that they cost the object its
// instance.
bool MonoBehaviour::WillUnloadScriptableObject()
{
    if (static_cast<MonoScript*>(m_Script) == nullptr || GetInstance() == nullptr)
        return true;
    const bool stateMachine = m_ScriptCache != nullptr && m_ScriptCache->isStateMachineBehaviour
        && (m_ScriptCache->isSharedBetweenAnimators || !IsPersistent());
    if (m_ScriptCache != nullptr && (stateMachine || IsScriptableObjectKind()))
    {
        CallLifecycleMethod(kScriptOnDisable);
        if (GetInstance() != nullptr)
            CallLifecycleMethod(kScriptOnDisableInternal);
    }
    return GetInstance() != nullptr;
}

void MonoBehaviour::Deactivate(Radir::DeactivateOperation operation)
{
    // Coroutines begun in Start do not come back when the object is activated again, since
    // m_DidStart keeps Start from running twice.
    StopAllCoroutines(*this);
    Super::Deactivate(operation);
}

void MonoBehaviour::CleanupBeforeDestroy()
{
    UnlinkNodes();
    // The filter goes first: its audio-thread callback reads the script binding released below.
    DestroyAudioFilter();
    StopAllCoroutines(*this);
    ReleaseScriptCache(m_ScriptCache);
    // Cache and method table are cleared before the base class cleans up, so a GetMethod call from
    // there answers null instead of reading a released cache.
    m_ScriptCache = nullptr;
    m_Methods = nullptr;
    Super::CleanupBeforeDestroy();
}

// Makes the filter on first use, and then only for a script with an audio filter method on an
// active game object. An existing filter is returned whatever the state of the game object. Only
// getFilterDSP is tested before createCustomFilter is called, so the hooks have to be installed
// together.
AudioKit::DSP* MonoBehaviour::GetOrCreateFilterDSP()
{
    const ScriptAudioFilterHooks& hooks = GetScriptAudioFilterHooks();
    if (hooks.getFilterDSP == nullptr)
        return nullptr;
    if (m_AudioCustomFilter == nullptr)
    {
        if (GetMethod(kScriptOnAudioFilterRead) == nullptr || !IsActiveGameObject(*this))
            return nullptr;
        m_AudioCustomFilter = hooks.createCustomFilter(this);
        if (m_AudioCustomFilter == nullptr)
            return nullptr;
    }
    return hooks.getFilterDSP(this);
}

// Looks up an existing filter only, through a hook of its own, so that muting cannot bring one
// into being.
AudioKit::DSP* MonoBehaviour::GetFilterDSP() const
{
    const ScriptAudioFilterHooks& hooks = GetScriptAudioFilterHooks();
    if (m_AudioCustomFilter == nullptr || hooks.getExistingFilterDSP == nullptr)
        return nullptr;
    return hooks.getExistingFilterDSP(const_cast<MonoBehaviour*>(this));
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    // Bypassing never creates a filter: a behaviour that was never added has none to mute.
    AudioKit::DSP* dsp = bypass ? GetFilterDSP() : GetOrCreateFilterDSP();
    if (dsp != nullptr && GetScriptAudioFilterHooks().setFilterBypass != nullptr)
        GetScriptAudioFilterHooks().setFilterBypass(dsp, bypass);
}

void MonoBehaviour::DestroyAudioFilter()
{
    if (m_AudioCustomFilter != nullptr && GetScriptAudioFilterHooks().destroyCustomFilter != nullptr)
        GetScriptAudioFilterHooks().destroyCustomFilter(m_AudioCustomFilter);
    m_AudioCustomFilter = nullptr;
}

namespace
{
void HandleScriptMessage(Object* receiver, int messageID, MessageArgument& argument)
{
    // The unchecked cast holds because InitializeClass registers this handler for the class id of
    // MonoBehaviour.
    static_cast<MonoBehaviour*>(receiver)->HandleNotifyMessage(messageID, argument);
}

bool CanHandleScriptMessage(Object* receiver, int messageID, MessageArgument&)
{
    return static_cast<MonoBehaviour*>(receiver)->CanHandleNotifyMessage(messageID);
}
} // namespace

void MonoBehaviour::InitializeClass()
{
    RegisterAllMessagesHandler(kClassID, &HandleScriptMessage, &CanHandleScriptMessage);
    // Fields stored under their earlier names by older files.
    TypeTreeReadTransfer::RegisterFieldRename("GUISkin", "customStyles", "m_CustomStyles");
    TypeTreeReadTransfer::RegisterFieldRename("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    RegisterMonoBehaviourPropertyBinding();
}

void MonoBehaviour::CleanupClass()
{
    UnregisterMonoBehaviourPropertyBinding();
}

// With a game object the base class supplies the name; m_Name counts only for a behaviour without
// one.
const char* MonoBehaviour::GetName() const
{
    if (GetGameObjectPtr() != nullptr)
        return Super::GetName();
    return m_Name.c_str();
}

// Follows the same split as GetName. A null name is stored as an empty string.
void MonoBehaviour::SetName(const char* name)
{
    if (GetGameObjectPtr() != nullptr)
        Super::SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

ScriptingObjectPtr MonoBehaviour::GetInstanceReadBeforeBinding() const
{
    return m_InstanceReadBeforeBinding != 0 ? ScriptingGCHandleGetTarget(m_InstanceReadBeforeBinding) : nullptr;
}

// Passes the instance on and frees its handle, so a second call gives null. The handle no longer
// keeps the object alive afterwards, which is why OnAfterLoad gives it to Rebind straight away.
ScriptingObjectPtr MonoBehaviour::TakeInstanceReadBeforeBinding()
{
    if (m_InstanceReadBeforeBinding == 0)
        return nullptr;
    ScriptingObjectPtr instance = ScriptingGCHandleGetTarget(m_InstanceReadBeforeBinding);
    ScriptingGCHandleFree(m_InstanceReadBeforeBinding);
    m_InstanceReadBeforeBinding = 0;
    return instance;
}

namespace
{
// The class a stored script reference names. While a file is read, a script stored after its
// behaviour is only produced so far: it is read now, or the behaviour's fields would be lost.
// The class of a script that has been read; null while it has not, or when the class cannot
// have behaviours.
ScriptingClassPtr ReadScriptClass(const MonoScript* script)
{
    // An empty class name marks a script that exists but whose data has not been read;
    // StoredScriptClass uses the same sign.
    if (script == nullptr || script->GetScriptClassName().empty() || GetMonoManagerPtr() == nullptr)
        return nullptr;
    ScriptingClassPtr klass = ScriptingClassFromName(
        script->GetAssemblyName().c_str(), script->GetNameSpace().c_str(), script->GetScriptClassName().c_str());
    if (klass == nullptr || ScriptingClassIsAbstract(klass) || ScriptingClassIsInterface(klass))
        return nullptr;
    return klass;
}

// Only a loading thread's produce pass reads a missing script on demand. In other passes a script
// that has not been read gives null, and the caller does without the class.
ScriptingClassPtr StoredScriptClass(InstanceID scriptID, TransferFlags flags)
{
    const bool produce = (flags & kTransferLoadingThreadProduce) != 0;
    auto* script = Object::DynamicCast<MonoScript>(ResolveInstanceIDForRead(scriptID, produce));
    if (script != nullptr && produce && script->GetScriptClassName().empty())
        if (PersistentManager* manager = GetPersistentManager())
            manager->LoadFromInstanceID(scriptID);
    return ReadScriptClass(script);
}

// A class none of whose fields is stored: its behaviour's data ends after the behaviour's own.
bool StoresNoFields(ScriptingClassPtr klass)
{
    // Asks for the commands of a stream read instead of counting declared fields, since a class
    // may declare fields of which none is stored.
    SerializationCommandList list;
    BuildFieldCommands(klass, list, kScriptListStreamRead);
    return list.commands.empty();
}

// Makes the loading thread a thread of the scripting runtime for one read.
class ScopedScriptingThreadAttach
{
public:
    // The main thread is usable as it is and is not detached at the end. When attaching another
    // thread fails, IsUsable is false and the callers give up without touching managed objects.
    ScopedScriptingThreadAttach()
        : m_Attached(!Thread::CurrentThreadIsMainThread() && AttachThreadToScripting(ScriptingGetDomain()) != nullptr)
        , m_Usable(Thread::CurrentThreadIsMainThread() || m_Attached)
    {
    }
    ~ScopedScriptingThreadAttach()
    {
        if (m_Attached)
            DetachThreadFromScripting();
    }
    bool IsUsable() const { return m_Usable; }

private:
    // Must stay declared before m_Usable: members are initialised in this order, and m_Usable is
    // computed from it.
    bool m_Attached;
    bool m_Usable;
};
} // namespace

// Reads the script fields into an instance that waits for OnAfterLoad. With no data left, only a
// class that stores no fields goes on; for another class the instance would hold defaults that
// look like stored values.
template<class TransferFunction> void MonoBehaviour::ReadFieldsBeforeBinding(TransferFunction& transfer, bool dataLeft)
{
    ScriptingClassPtr klass = StoredScriptClass(m_Script.GetInstanceID(), transfer.GetFlags());
    if (klass == nullptr || (!dataLeft && !StoresNoFields(klass)))
        return;
    ScopedScriptingThreadAttach attach;
    if (!attach.IsUsable())
        return;
    // The instance made when the behaviour was produced may be held already by references read
    // before it; its fields are read into that one.
    ScriptingObjectPtr instance = GetInstanceReadBeforeBinding();
    if (instance == nullptr || ScriptingObjectGetClass(instance) != klass)
        instance = NewInstanceReadBeforeBinding(klass);
    // No script cache is passed, because none is acquired before the behaviour is bound.
    if (instance != nullptr)
        TransferScriptInstance(transfer, instance, klass, nullptr);
}

// Creates, constructs and keeps the waiting instance without connecting it to this behaviour;
// OnAfterLoad does that. The calling thread must be known to the scripting runtime, which the
// callers ensure. A constructor exception is logged and the instance is still kept.
ScriptingObjectPtr MonoBehaviour::NewInstanceReadBeforeBinding(ScriptingClassPtr klass)
{
    ScriptingObjectPtr instance = GetScriptingManager().NewObjectOfClass(klass);
    if (instance == nullptr)
        return nullptr;
    ScriptingExceptionPtr exception = nullptr;
    ConstructScriptInstance(instance, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, int(GetInstanceID()), "");
    // Only one instance can wait. The handle of the one being replaced is freed, or that object
    // would never be collected.
    if (m_InstanceReadBeforeBinding != 0)
        ScriptingGCHandleFree(m_InstanceReadBeforeBinding);
    // Until the binding no wrapper ties the object to this behaviour, so this handle has to keep
    // it alive.
    m_InstanceReadBeforeBinding = ScriptingGCHandleNewPinned(instance);
    return instance;
}

// Gives a reference from another object its target before this behaviour's own fields are read;
// ReadFieldsBeforeBinding later fills the same instance. A new one is made only in the produce
// pass, for a behaviour that has a script but neither cache nor instance. Otherwise the waiting
// instance comes back, or null.
ScriptingObjectPtr MonoBehaviour::GetInstanceForReferenceRead(TransferFlags flags)
{
    ScriptingObjectPtr instance = GetInstanceReadBeforeBinding();
    if (instance != nullptr || (flags & kTransferLoadingThreadProduce) == 0 || m_ScriptCache != nullptr
        || GetInstance() != nullptr || m_Script.GetInstanceID() == 0)
        return instance;
    ScriptingClassPtr klass = StoredScriptClass(m_Script.GetInstanceID(), flags);
    if (klass == nullptr)
        return nullptr;
    ScopedScriptingThreadAttach attach;
    return attach.IsUsable() ? NewInstanceReadBeforeBinding(klass) : nullptr;
}

// Sets the reference alone and does not go through SetScript, because binding is left to
// OnAfterLoad. An instance is made ahead when the asset has been read and there is none yet.
void MonoBehaviour::TakeProducedScript(InstanceID script, const MonoScript* asset)
{
    m_Script.SetInstanceID(script);
    ScriptingClassPtr klass = ReadScriptClass(asset);
    if (klass == nullptr || GetInstance() != nullptr || GetInstanceReadBeforeBinding() != nullptr)
        return;
    ScopedScriptingThreadAttach attach;
    if (attach.IsUsable())
        NewInstanceReadBeforeBinding(klass);
}

// One body serves reading, writing, remapping of references and building the layout. The script
// reference has to come before the script fields: while reading, it is what tells which class the
// remaining data belongs to.
template<class TransferFunction> void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Transferred through a copy so that old and new can be compared. Were m_Script overwritten
    // directly, SetScript would find the same id and return without rebinding.
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", 1);
    if constexpr (TransferFunction::kIsReading)
    {
        // Bound in the after-load hook, on the main thread.
        if (script.GetInstanceID() != m_Script.GetInstanceID())
        {
            // A bound behaviour changes class at once, so that the fields below go into the new
            // instance; an unbound one only notes the reference.
            if (m_ScriptCache != nullptr)
                SetScript(script);
            else
                m_Script = script;
        }
        // A behaviour a tool stored without a scripting runtime has no script fields after its
        // own: nothing more is read, rather than a short object being reported as corrupted. A
        // class that stores no fields still gets its instance here, or a reference to it read by
        // a later behaviour would find none and stay null.
        bool dataLeft = true;
        if constexpr (requires { transfer.GetCursor().GetBytesLeft(); })
            dataLeft = transfer.GetCursor().GetBytesLeft() != 0;
        if (m_ScriptCache == nullptr && GetInstance() == nullptr && m_Script.GetInstanceID() != 0)
        {
            ReadFieldsBeforeBinding(transfer, dataLeft);
            return;
        }
        if (!dataLeft)
            return;
    }
    else if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        // A pass that only collects references leaves the script alone; SetScript runs just when a
        // new reference is written back.
        if (transfer.IsWritingBack() && script.GetInstanceID() != m_Script.GetInstanceID())
            SetScript(script);
    }
    if (ScriptingObjectPtr instance = GetInstance(); instance != nullptr)
        TransferScriptInstance(transfer, instance, GetClass(), m_ScriptCache);
    else if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        // A clone produced without the clone hook is bound only when it wakes; its fields wait in
        // the instance read for it, and the references among them must reach the clone's own
        // objects before then.
        if (ScriptingObjectPtr pending = GetInstanceReadBeforeBinding(); pending != nullptr)
            TransferScriptInstance(transfer, pending, ScriptingObjectGetClass(pending), nullptr);
    }
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeBuildTransfer>)
    {
        // Set only while GenerateScriptLayout runs. There is no instance, so the fields are
        // described from the class alone.
        if (m_LayoutClass != nullptr)
            TransferScriptInstance(transfer, nullptr, m_LayoutClass, nullptr);
    }
}

// Describes the stored layout, script fields included, by running Transfer with a tree builder. A
// behaviour with an instance is refused: Transfer would use that instance and its class, not the
// script asked for.
bool MonoBehaviour::GenerateScriptLayout(InstanceID script, TypeTree& tree, TransferFlags flags)
{
    if (GetInstance() != nullptr)
        return false;
    ScriptingClassPtr klass = StoredScriptClass(script, flags);
    if (klass == nullptr)
        return false;
    ScopedScriptingThreadAttach attach;
    if (!attach.IsUsable())
        return false;
    m_LayoutClass = klass;
    const bool generated = GenerateTypeTree(*this, tree, flags);
    // Cleared again, so that a later tree build on this object does not pick up the fields of this
    // class.
    m_LayoutClass = nullptr;
    return generated;
}
