/*
 * Fires serializable events and checks which script methods run, in what order and with which
 * arguments. An event holds calls stored as data, made of a target, method name, mode and
 * argument, next to listeners added at run time. The fixture makes target scripts and stores
 * calls; the scripts write to one shared log, which tests compare after firing. Taking the log
 * empties it, so an expectation covers just what ran since the one before. The last test reads its
 * event from serialized bytes with older field names instead of building it in place.
 */
#include "ScriptApi/Events/EventCallList.h"
#include "ScriptApi/Events/PersistentEventCallGroup.h"
#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Events/StoredArgumentEventCall.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/EventTestScripts.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace RadirEngine::Events;
using Log = std::vector<std::string>;
using ScriptApiTests::EventProbe;

// Keeps track of the game objects its helpers create, so a test body can make scripts freely and
// leave their destruction to TearDown.
class PersistentEvents : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        // The log outlives a single test, so lines left by an earlier one would otherwise turn up
        // in the first comparison here.
        ScriptApiTests::BehaviourLog().clear();
    }

    void TearDown() override
    {
        // Runs before the base TearDown. A test that used Destroy removed just the script
        // component, so its game object is still in the list and is destroyed here once.
        for (Radir::GameObject* gameObject : m_Objects)
            DestroyObjectWithChecks(gameObject, true);
        // These two are static fields: values set by one test would still be there for the next
        // test's listeners.
        EventProbe::s_Refired = nullptr;
        EventProbe::s_Added = nullptr;
        BindingTest::TearDown();
    }

    // A script of the class on a new game object of that name.
    template<class T = EventProbe> T* Add(const char* name, const char* className = "EventProbe")
    {
        Radir::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Objects.push_back(gameObject);
        CoreString error;
        auto* behaviour = static_cast<MonoBehaviour*>(
            AddComponent(*gameObject, MonoBehaviour::kClassID, ScriptingClassFromName("", "", className), &error));
        EXPECT_NE(behaviour, nullptr) << error.c_str();
        // The cast is unchecked, so T has to be the C++ type of the class that className names, as
        // in Add<PrimitiveDerived>("derived", "PrimitiveDerived").
        return static_cast<T*>(behaviour->GetInstance());
    }

    // Destroys the native object behind the script. The managed script object can still be
    // referred to by an event, which is how a test gets a listener whose target is gone.
    void Destroy(RadirEngine::Object* script)
    {
        auto* native = static_cast<::Object*>(ScriptingObjectGetCachedPtr(script));
        DestroyObjectWithChecks(native, true);
    }

    // Searches from the target's actual class, not from a static type. A parameter count of -1
    // leaves the count open; a caller that needs one particular overload passes the number.
    static const managed::Method* MethodOf(managed::Object* target, const char* name, int parameters = -1)
    {
        return target->GetClass()->FindMethod(name, parameters, managed::kSearchInstanceOnly);
    }

    // The template arguments also choose the overload by their number: Action<>(a, "Ping") looks
    // for a Ping without parameters, Action<int32_t>(a, "Count") for a Count with one. The result
    // is a new action object at each call, so removing a listener through it depends on target and
    // method, not on object identity.
    template<class... A> static EventAction<A...>* Action(managed::Object* target, const char* name)
    {
        return EventAction<A...>::Create(target, MethodOf(target, name, sizeof...(A)));
    }

    // A stored call added to the event as loading would leave it.
    static PersistentEventCall* Store(SerializableEventBase* event, RadirEngine::Object* target, const char* method,
        PersistentCallMode mode, EventCallState state = EventCallState::RuntimeOnly)
    {
        PersistentEventCall* call = PersistentEventCall::New();
        call->m_Target = target;
        call->m_MethodName = managed::String::NewFromUTF8(method);
        call->m_Mode = mode;
        call->m_CallState = state;
        event->m_PersistentCalls->m_Calls->Add(call);
        // Makes the event build its list of persistent calls anew at the next firing. Without it,
        // an event that had already fired would go on with the calls it built before this one was
        // added.
        event->OnAfterDeserialize();
        // Callers fill in m_Arguments after this returns. That is early enough, because the stored
        // values are read when the event fires and not by the OnAfterDeserialize above.
        return call;
    }

    // Swapping with an empty local returns the lines and clears the shared log in one step, so two
    // calls in a row give the lines once and then nothing.
    static Log TakeLog()
    {
        Log log;
        log.swap(ScriptApiTests::BehaviourLog());
        return log;
    }

    // Game objects made by Add, in order of creation; TearDown destroys them.
    std::vector<Radir::GameObject*> m_Objects;
};
} // namespace

// The runtime listeners are added b first and a second, the reverse of how the scripts were made,
// so the tail "ping@b", "ping@a" can come from the order of adding alone. The Off call would show
// as a "ping@b" between "ping@a" and "count:5@b".
TEST_F(PersistentEvents, PersistentCallsRunInStoredOrderBeforeRuntimeCallsAndStateOffNever)
{
    EventProbe* a = Add("a");
    EventProbe* b = Add("b");
    auto* event = SerializableEvent<>::New();
    Store(event, a, "Ping", PersistentCallMode::NoArgument, EventCallState::RuntimeOnly);
    Store(event, b, "Ping", PersistentCallMode::NoArgument, EventCallState::Off);
    Store(event, b, "Count", PersistentCallMode::IntArgument, EventCallState::EditorAndRuntime)
        ->m_Arguments->m_IntArgument
        = 5;
    event->AddRuntimeListener(Action<>(b, "Ping"));
    event->AddRuntimeListener(Action<>(a, "Ping"));
    event->Fire();
    EXPECT_EQ(TakeLog(), (Log {"ping@a", "count:5@b", "ping@b", "ping@a"}));
    // The built calls are kept: a second firing runs the same list.
    event->Fire();
    EXPECT_EQ(TakeLog().size(), 4u);
}

// Runs one stored call per table row. The expected log is either the single line of the overload
// that was found or empty where no method fits, in which case firing raises nothing.
TEST_F(PersistentEvents, EachModeFindsItsOverloadOrDropsTheCall)
{
    struct ModeCase
    {
        const char* method;
        // May hold a number outside the enumeration, as stored data can; the rows with 7 and -1
        // expect such a call to be dropped.
        PersistentCallMode mode;
        const char* typeName; // of the object argument
        bool storeOtherType; // the stored object is a script, not a transform
        Log expected;
    };
    // The first two rows show that name and mode work together: OnlyInt is found with an int
    // argument and not without one. The two Take and TakeAny rows with an unknown type differ in
    // the same way: the engine object type that is fallen back to fits TakeAny, while Take, which
    // is found through the transform type, does not accept it.
    const ModeCase cases[] = {
        {"OnlyInt", PersistentCallMode::NoArgument, "", false, {}},
        {"OnlyInt", PersistentCallMode::IntArgument, "", false, {"onlyInt:7@probe"}},
        {"Scale", PersistentCallMode::FloatArgument, "", false, {"scale:0.5@probe"}},
        {"Say", PersistentCallMode::StringArgument, "", false, {"say:stored@probe"}},
        {"Flag", PersistentCallMode::BoolArgument, "", false, {"flag:true@probe"}},
        {"Take", PersistentCallMode::ObjectArgument, "RadirEngine.Transform, RadirEngine", false, {"take:probe@probe"}},
        // A bare name is tried in the script API's assembly first.
        {"Take", PersistentCallMode::ObjectArgument, "RadirEngine.Transform", false, {"take:probe@probe"}},
        // A live stored object of another type passes null.
        {"Take", PersistentCallMode::ObjectArgument, "RadirEngine.Transform", true, {"take:null@probe"}},
        // An unknown type name falls back to the engine object type; lookups see private methods.
        {"TakeAny", PersistentCallMode::ObjectArgument, "No.Such.Type, Nowhere", true, {"takeAny:probe@probe"}},
        {"Take", PersistentCallMode::ObjectArgument, "No.Such.Type, Nowhere", false, {}},
        {"Ping", PersistentCallMode::EventDefined, "", false, {"ping@probe"}},
        {"Ping", PersistentCallMode(7), "", false, {}},
        {"Ping", PersistentCallMode(-1), "", false, {}},
        {"", PersistentCallMode::NoArgument, "", false, {}},
        {"Missing", PersistentCallMode::NoArgument, "", false, {}},
    };
    EventProbe* probe = Add("probe");
    for (const ModeCase& modeCase : cases)
    {
        // Several rows share a method name, so the mode is added to tell which one failed.
        SCOPED_TRACE(std::string(modeCase.method) + " mode " + std::to_string(int(modeCase.mode)));
        // A fresh event per row keeps the calls of earlier rows from running again.
        auto* event = SerializableEvent<>::New();
        PersistentCallArguments* arguments = Store(event, probe, modeCase.method, modeCase.mode)->m_Arguments;
        // All the argument fields are filled in for every row, whatever its mode. The log then
        // proves that the mode picked the right one: 7 for the int, 0.5 for the float, "stored"
        // for the string.
        arguments->m_IntArgument = 7;
        arguments->m_FloatArgument = 0.5f;
        arguments->m_StringArgument = managed::String::NewFromUTF8("stored");
        arguments->m_BoolArgument = true;
        arguments->m_ObjectArgumentAssemblyTypeName = managed::String::NewFromUTF8(modeCase.typeName);
        // Both arms are cast to the common base so that the conditional has a single type. The
        // script and its transform both report the name "probe", so the log tells them apart only
        // through which method ran or whether null arrived.
        arguments->m_ObjectArgument = modeCase.storeOtherType
            ? static_cast<RadirEngine::Object*>(probe)
            : static_cast<RadirEngine::Object*>(probe->get_transform());
        event->Fire();
        EXPECT_EQ(TakeLog(), modeCase.expected);
    }
}

// Two calls to the same method differ only in mode. Firing with 2 gives "scale:2" from the first
// and "scale:0.5" from the second.
TEST_F(PersistentEvents, AnEventDefinedCallTakesTheFiredArgumentAndAStoredOneIgnoresIt)
{
    EventProbe* probe = Add("probe");
    auto* event = SerializableEvent<float>::New();
    Store(event, probe, "Scale", PersistentCallMode::EventDefined);
    Store(event, probe, "Scale", PersistentCallMode::FloatArgument)->m_Arguments->m_FloatArgument = 0.5f;
    event->Fire(2.0f);
    // The second value shows that the fired argument is handed over anew to the kept calls, not
    // remembered from the firing that built them.
    event->Fire(3.0f);
    EXPECT_EQ(TakeLog(), (Log {"scale:2@probe", "scale:0.5@probe", "scale:3@probe", "scale:0.5@probe"}));

    auto* flags = SerializableEvent<bool>::New();
    flags->AddRuntimeListener(Action<bool>(probe, "Flag"));
    flags->Fire(true);
    // Firing false as well shows that the value is passed through; a listener that received true
    // regardless would pass the first firing.
    flags->Fire(false);
    EXPECT_EQ(TakeLog(), (Log {"flag:true@probe", "flag:false@probe"}));
}

// The log line says "basePick", so the search passed over the Pick of the target's own class and
// took the base's, which accepts the stored 0.25.
TEST_F(PersistentEvents, TheLookupSkipsAParameterThatIsNotPrimitiveWhereTheArgumentIsAndGoesOnInTheBase)
{
    auto* derived = Add<ScriptApiTests::PrimitiveDerived>("derived", "PrimitiveDerived");
    auto* event = SerializableEvent<>::New();
    Store(event, derived, "Pick", PersistentCallMode::FloatArgument)->m_Arguments->m_FloatArgument = 0.25f;
    event->Fire();
    EXPECT_EQ(TakeLog(), (Log {"basePick:0.25@derived"}));
}

// The target "gone" is registered twice, once at run time and once as a stored call, so that both
// kinds are tested against its destruction.
TEST_F(PersistentEvents, DestroyedTargetsAreSkippedAndTheOtherListenersStillRun)
{
    EventProbe* gone = Add("gone");
    EventProbe* kept = Add("kept");
    auto* event = SerializableEvent<int32_t>::New();
    event->AddRuntimeListener(Action<int32_t>(gone, "Count"));
    event->AddRuntimeListener(Action<int32_t>(kept, "Count"));
    Store(event, gone, "Count", PersistentCallMode::EventDefined);
    event->Fire(1);
    // The first line comes from the stored call, although it was added last; the two others are
    // the runtime listeners in order of adding.
    EXPECT_EQ(TakeLog(), (Log {"count:1@gone", "count:1@gone", "count:1@kept"}));
    // Built persistent calls stay and are skipped too; a rebuild drops the destroyed target's.
    Destroy(gone);
    event->Fire(2);
    EXPECT_EQ(TakeLog(), (Log {"count:2@kept"}));
    // Forces the rebuild. The log looks the same as before it, since skipping a destroyed target
    // and dropping its call have the same visible result.
    event->OnAfterDeserialize();
    event->Fire(3);
    EXPECT_EQ(TakeLog(), (Log {"count:3@kept"}));
}

// Starts from five runtime calls: Count on a, Count on b, Count on a, OnlyInt on a, and the one
// without an action.
TEST_F(PersistentEvents, RemovingAListenerRemovesEveryCallOfItsTargetAndMethod)
{
    EventProbe* a = Add("a");
    EventProbe* b = Add("b");
    auto* event = SerializableEvent<int32_t>::New();
    event->AddRuntimeListener(Action<int32_t>(a, "Count"));
    event->AddRuntimeListener(Action<int32_t>(b, "Count"));
    event->AddRuntimeListener(Action<int32_t>(a, "Count"));
    event->AddRuntimeListener(Action<int32_t>(a, "OnlyInt"));
    // A call built from no action sits among them; it matches nothing and removal goes on.
    event->AddRuntimeCall(RuntimeEventCall<int32_t>::NewFromAction(nullptr));
    // The list holds a call on b and a call to OnlyInt, but none with both. Matching just the
    // target or just the method would bring the count below five.
    event->RemoveRuntimeListener(Action<int32_t>(b, "OnlyInt"));
    EXPECT_EQ(event->m_Calls->m_RuntimeCalls->get_Count(), 5) << "an action never added removes nothing";
    // Takes out the first and the third call in one go, leaving Count on b, OnlyInt on a and the
    // call without an action.
    event->RemoveRuntimeListener(Action<int32_t>(a, "Count"));
    EXPECT_EQ(event->m_Calls->m_RuntimeCalls->get_Count(), 3);
    // Asking to remove no target and no method must neither raise nor match the call without an
    // action. RemoveAt(2) below relies on that: it takes out that very call, the last of three,
    // before the event is fired.
    event->RemoveRuntimeCall(nullptr, {});
    event->m_Calls->m_RuntimeCalls->RemoveAt(2);
    event->Fire(4);
    EXPECT_EQ(TakeLog(), (Log {"count:4@b", "onlyInt:4@a"}));
}

// Invokes a call directly with an untyped argument array, which bypasses the typed Fire and so
// reaches the checks on argument count and type.
TEST_F(PersistentEvents, TypedCallsCheckTheirArgumentArray)
{
    EventProbe* probe = Add("probe");
    RuntimeEventCall<int32_t>* call
        = RuntimeEventCall<int32_t>::New(probe, managed::RuntimeMethodHandle::Of(MethodOf(probe, "Count", 1)));
    // CatchManaged hands back the class name and message of what was raised, or "(nothing raised)"
    // as the class name, so success and failure are compared in the same way.
    auto invoke = [&](ArgumentArray* arguments)
    { return ScriptApiTests::CatchManaged([&] { EventCallBase::InvokeCall(call, arguments); }); };
    EXPECT_EQ(invoke(ArgumentArray::New(0)).className, "System.ArgumentException");
    EXPECT_EQ(invoke(ArgumentArray::New(2)).className, "System.ArgumentException");
    ArgumentArray* one = ArgumentArray::New(1);
    // A boxed float is refused for an int parameter; it is not converted to 1.
    one->Data()[0] = managed::Box(1.5f);
    EXPECT_EQ(invoke(one).className, "System.ArgumentException");
    // Null gets past the type check and fails later, where an int has to be taken out of it, hence
    // a different exception from the one for a wrong type.
    one->Data()[0] = nullptr;
    EXPECT_EQ(invoke(one).className, "System.NullReferenceException") << "a null int cannot be passed";
    one->Data()[0] = managed::Box(int32_t(9));
    EXPECT_EQ(invoke(one).className, "(nothing raised)");
    // One line after five invocations: the four refused ones raised before the listener was
    // reached.
    EXPECT_EQ(TakeLog(), (Log {"count:9@probe"}));

    // The check itself lets null through for value types too.
    EXPECT_EQ(ScriptApiTests::CatchManaged([] { EventCallBase::CheckArgumentType<int32_t>(nullptr); }).className,
        "(nothing raised)");
    auto raised
        = ScriptApiTests::CatchManaged([] { EventCallBase::CheckArgumentType<bool>(managed::Box(int32_t(1))); });
    // The message names the type that was passed first and the expected one second.
    EXPECT_EQ(raised.message, "The argument is of type System.Int32, not of the expected type System.Boolean.");

    // Tries to build a call without parameters from the given target and method, and reports what
    // its creation raises. A null target or method is told apart from a method with the wrong
    // signature by the exception class.
    auto missing = [&](managed::Object* target, const managed::Method* method)
    {
        return ScriptApiTests::CatchManaged(
            [&] { RuntimeEventCall<>::New(target, managed::RuntimeMethodHandle::Of(method)); });
    };
    EXPECT_EQ(missing(nullptr, nullptr).className, "System.ArgumentNullException");
    EXPECT_EQ(missing(probe, nullptr).className, "System.ArgumentNullException");
    EXPECT_EQ(missing(probe, MethodOf(probe, "Count", 1)).className, "System.ArgumentException")
        << "a method that does not fit the action";
}

// Raise writes its line before it raises, so "raise@probe" without a following ping shows that the
// exception left Fire at once and the second listener did not run. Once the raising listener is
// removed, the same event fires normally.
TEST_F(PersistentEvents, AListenerExceptionEndsTheFiringAndTheEventStaysUsable)
{
    EventProbe* probe = Add("probe");
    auto* event = SerializableEvent<>::New();
    event->AddRuntimeListener(Action<>(probe, "Raise"));
    event->AddRuntimeListener(Action<>(probe, "Ping"));
    EXPECT_EQ(ScriptApiTests::CatchManaged([&] { event->Fire(); }).className, "System.InvalidOperationException");
    EXPECT_EQ(TakeLog(), (Log {"raise@probe"}));
    event->RemoveRuntimeListener(Action<>(probe, "Raise"));
    event->Fire();
    EXPECT_EQ(TakeLog(), (Log {"ping@probe"}));
}

// A listener that adds a listener and fires the event again: the nested firing sees the new
// listener, the outer one goes on over the list it started with (neither skips nor repeats).
TEST_F(PersistentEvents, AFiringFromInsideAListenerLeavesTheOuterFiringsListAlone)
{
    EventProbe* first = Add("first");
    EventProbe* second = Add("second");
    EventProbe* late = Add("late");
    auto* event = SerializableEvent<>::New();
    // The listener takes no parameters, so it gets the event to fire and the action to add through
    // these statics.
    EventProbe::s_Refired = event;
    EventProbe::s_Added = Action<>(late, "Ping");
    event->AddRuntimeListener(Action<>(first, "Refire"));
    event->AddRuntimeListener(Action<>(second, "Ping"));
    event->Fire();
    // The outer firing logs the first line, and its listener adds late and fires again. The nested
    // firing logs the next three, late included. The last "ping@second" is the outer one going on
    // over its two original calls.
    EXPECT_EQ(TakeLog(), (Log {"refire@first", "refire@first", "ping@second", "ping@late", "ping@second"}));
    event->Fire();
    // Just one "refire@first" and one "ping@late": the listener added and fired on its first run
    // only, so the nesting ends and late is in the list once.
    EXPECT_EQ(TakeLog(), (Log {"refire@first", "ping@second", "ping@late"}));
}

// Covers both directions, after loading and before saving. The parts are cut in whatever order
// they come: one row has the culture ahead of the version.
TEST_F(PersistentEvents, StoredTypeNamesLoseTheirVersionCultureAndKeyParts)
{
    struct NameCase
    {
        const char* stored;
        const char* kept;
    };
    const NameCase cases[] = {
        {"RadirEngine.Transform, RadirEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
            "RadirEngine.Transform, RadirEngine"},
        {"A.B, Lib, Culture=neutral, Version=1.0", "A.B, Lib"},
        {"A.B, Lib, PublicKeyToken=abc", "A.B, Lib"},
        {"A.B, Lib", "A.B, Lib"},
        {"", ""},
    };
    for (const NameCase& nameCase : cases)
    {
        PersistentCallArguments* arguments = PersistentCallArguments::New();
        arguments->m_ObjectArgumentAssemblyTypeName = managed::String::NewFromUTF8(nameCase.stored);
        arguments->OnAfterDeserialize();
        EXPECT_EQ(arguments->m_ObjectArgumentAssemblyTypeName->ToUTF8(), nameCase.kept);
        // The long name is put back first, because the call above has already shortened it and the
        // second check would otherwise pass without any work being done.
        arguments->m_ObjectArgumentAssemblyTypeName = managed::String::NewFromUTF8(nameCase.stored);
        arguments->OnBeforeSerialize();
        EXPECT_EQ(arguments->m_ObjectArgumentAssemblyTypeName->ToUTF8(), nameCase.kept);
    }
    auto* event = SerializableEvent<int32_t>::New();
    // The event's own type name is a different matter: it keeps the version, culture and key
    // parts.
    EXPECT_EQ(event->m_TypeName->ToUTF8(),
        "RadirEngine.Events.SerializableEvent`1<System.Int32>, RadirEngine, Version=0.0.0.0, Culture=neutral, "
        "PublicKeyToken=null");
}

namespace
{
// An event as older data stored it: the group under "m_PersistentListeners" with its calls under
// "m_Listeners", each call's fields under their first names.
struct OlderReference
{
    int32_t m_FileID = 0;
    int64_t m_PathID = 0;
    // Gives the name of the type it imitates, not its own; the structs below do the same.
    static const char* GetTypeString() { return "PPtr<$Object>"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_FileID, "m_FileID");
        transfer.Transfer(m_PathID, "m_PathID");
    }
};
// Writes just two of the argument fields. The others are absent from the data, and reading has to
// cope with that.
struct OlderArguments
{
    CoreString objectArgumentAssemblyTypeName;
    int32_t intArgument = 0;
    static const char* GetTypeString() { return "PersistentCallArguments"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(objectArgumentAssemblyTypeName, "objectArgumentAssemblyTypeName");
        transfer.Transfer(intArgument, "intArgument");
    }
};
// The former names line up with the present fields as follows: instance is m_Target, methodName is
// m_MethodName, mode is m_Mode, arguments is m_Arguments and enabled is m_CallState.
struct OlderCall
{
    OlderReference instance;
    CoreString methodName;
    int32_t mode = 0;
    OlderArguments arguments;
    // An integer holding an EventCallState, not a flag.
    int32_t enabled = 0;
    static const char* GetTypeString() { return "PersistentEventCall"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(instance, "instance");
        transfer.Transfer(methodName, "methodName");
        transfer.Transfer(mode, "mode");
        transfer.Transfer(arguments, "arguments");
        transfer.Transfer(enabled, "enabled");
    }
};
struct OlderGroup
{
    dynamic_array<OlderCall> m_Listeners;
    static const char* GetTypeString() { return "PersistentEventCallGroup"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(m_Listeners, "m_Listeners"); }
};
struct OlderEvent
{
    OlderGroup m_PersistentListeners;
    static const char* GetTypeString() { return "SerializableEvent"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(m_PersistentListeners, "m_PersistentListeners"); }
};
// The field is named onFire like the one in the EventHolder script, and the type string matches
// the root node that the test opens with BeginTransfer.
struct OlderHolder
{
    OlderEvent onFire;
    static const char* GetTypeString() { return "MonoBehaviour"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(onFire, "onFire"); }
};
} // namespace

TEST_F(PersistentEvents, StoredCallsReadUnderTheirFormerNamesAndTidyTheirTypeNames)
{
    EventProbe* probe = Add("probe");
    auto* holder = Add<ScriptApiTests::EventHolder>("holder", "EventHolder");
    OlderHolder stored;
    OlderCall& call = stored.onFire.m_PersistentListeners.m_Listeners.emplace_back();
    call.instance.m_FileID = probe->GetInstanceID(); // without persistent references an id reads as itself
    call.methodName = "Count";
    call.mode = int32_t(PersistentCallMode::IntArgument);
    call.arguments.objectArgumentAssemblyTypeName
        = "RadirEngine.Transform, RadirEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    call.arguments.intArgument = 12;
    call.enabled = int32_t(EventCallState::EditorAndRuntime);

    // The type tree and the bytes come from the same object through the same Transfer functions,
    // so the description and the data agree in order and size.
    const TypeTree tree = BuildTree(stored);
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    BlockImage image(bytes, 16);
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, bytes.size(), 0);
    // The behaviour's own transfer opens the root node the script's fields are read under.
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, true);
    TransferScriptInstance(transfer, holder, holder->GetClass(), nullptr);
    transfer.EndTransfer();

    // Stops the test here if there is no event, since the lines below go through the pointer.
    ASSERT_NE(holder->onFire, nullptr);
    managed::List<PersistentEventCall*>* calls = holder->onFire->m_PersistentCalls->m_Calls;
    ASSERT_EQ(calls->get_Count(), 1);
    PersistentEventCall* read = calls->get_Item(0);
    // The stored number has been resolved to the live script itself.
    EXPECT_EQ(read->m_Target, probe);
    EXPECT_EQ(read->m_MethodName->ToUTF8(), "Count");
    EXPECT_EQ(read->m_Mode, PersistentCallMode::IntArgument);
    EXPECT_EQ(read->m_CallState, EventCallState::EditorAndRuntime);
    EXPECT_EQ(read->m_Arguments->m_IntArgument, 12);
    // The test does not call OnAfterDeserialize, so the shortened name shows that reading ran that
    // step on the nested arguments.
    EXPECT_EQ(read->m_Arguments->m_ObjectArgumentAssemblyTypeName->ToUTF8(), "RadirEngine.Transform, RadirEngine");
    // Firing proves that the event is usable as read, with no further preparation: target, method,
    // mode and the stored 12 work together.
    holder->onFire->Fire();
    EXPECT_EQ(TakeLog(), (Log {"count:12@probe"}));
}
