/*
 * Runs script components through player frames and checks their life cycle, coroutines, delayed
 * invokes, messages and the per-class method cache. The scripts write to one shared log; a test
 * adds a script, runs frames, then takes the log and compares entries or their order. Engine error
 * reports are caught by a LogRecorder, which has to exist before the action that is expected to
 * report. Tests of the method table need no frames and use behaviours without a game object, which
 * they destroy themselves.
 */
#include "Runtime/Mono/MonoBehaviour.h"

#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/CoreServices/Jobs/BackgroundJobQueue.h"
#include "Runtime/CoreServices/Messaging/SendMessageQueue.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/DelayedInvokes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/Tests/MonoLogRecorder.h"
#include "Runtime/Mono/Tests/ScriptComponentTestClasses.h"
#include "Runtime/ObjectModel/BehaviourManager.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using namespace MonoTests;

namespace
{
// Real player-loop frames over the real delayed-call queue and behaviour managers, with script
// components on game objects made here.
class ScriptFrames : public testing::Test, protected PlayerFrameDriver
{
protected:
    // The log outlives each test, so entries left by an earlier one are dropped here.
    void SetUp() override { ScriptLog().clear(); }

    // The class name is the registered managed name. Awake and OnEnable run inside AddComponent,
    // so their entries are already in the log when this returns.
    MonoBehaviour& AddScript(Radir::GameObject& gameObject, const char* className)
    {
        CoreString error;
        ScriptingClassPtr klass = ScriptingClassFromName("", "", className);
        EXPECT_NE(klass, nullptr) << className;
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
        EXPECT_NE(behaviour, nullptr) << error.c_str();
        return *behaviour;
    }

    // Swapping leaves the shared log empty, so each call returns only what was noted since the
    // last one.
    static std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(ScriptLog());
        return log;
    }

    static int Count(const std::vector<std::string>& log, const std::string& entry)
    {
        return int(std::count(log.begin(), log.end(), entry));
    }
};

using Log = std::vector<std::string>;
} // namespace

TEST_F(ScriptFrames, LifeCycleRunsAwakeOnEnableStartThenTheUpdates)
{
    Radir::GameObject& object = NewObject("hero");
    AddScript(object, "LifecycleScript");
    EXPECT_EQ(TakeLog(), (Log {"hero.Awake", "hero.OnEnable"}));

    // Start waits for the first frame, unlike Awake and OnEnable, which the check above found in
    // the log before any frame ran.
    Frame();
    Log first = TakeLog();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "hero.Start");
    EXPECT_EQ(Count(first, "hero.Start"), 1);
    EXPECT_EQ(Count(first, "hero.Update"), 1);
    EXPECT_EQ(Count(first, "hero.LateUpdate"), 1);
    // At least one and not exactly one, because a frame may hold several fixed steps.
    EXPECT_GE(Count(first, "hero.FixedUpdate"), 1);
    EXPECT_LT(std::find(first.begin(), first.end(), "hero.Update") - first.begin(),
        std::find(first.begin(), first.end(), "hero.LateUpdate") - first.begin());

    Frame();
    Log second = TakeLog();
    EXPECT_EQ(Count(second, "hero.Start"), 0);
    EXPECT_EQ(Count(second, "hero.Update"), 1);

    DestroyObjectWithChecks(&object, true);
    EXPECT_EQ(TakeLog(), (Log {"hero.OnDisable", "hero.OnDestroy"}));
}

TEST_F(ScriptFrames, AnUpdateWithAParameterIsReportedAndNeverCalled)
{
    LogRecorder log;
    Radir::GameObject& object = NewObject("bad");
    MonoBehaviour& behaviour = AddScript(object, "BadUpdateScript");
    bool reported = false;
    for (const LogRecorder::Entry& entry : LogRecorder::Entries())
        reported |= entry.message == "Script error (BadUpdateScript): Update() can not take parameters.";
    EXPECT_TRUE(reported);
    // The refused method leaves its slot empty, so there is nothing for the update pass to call.
    EXPECT_EQ(behaviour.GetMethod(kScriptUpdate), nullptr);
    Frame();
    Frame();
    // After two frames Start is the only entry: one refused method does not stop the script's
    // other methods.
    EXPECT_EQ(TakeLog(), (Log {"bad.Start"}));
}

TEST_F(ScriptFrames, AThrowingAwakeLeavesTheBehaviourDisabled)
{
    LogRecorder log;
    Radir::GameObject& object = NewObject("fragile");
    MonoBehaviour& behaviour = AddScript(object, "ThrowingAwakeScript");
    Frame();
    Frame();
    // OnEnable, Start and Update of this class would each note themselves, so a lone Awake entry
    // over two frames shows that none of them ran.
    EXPECT_EQ(TakeLog(), (Log {"fragile.Awake"}));
    EXPECT_FALSE(behaviour.GetEnabled());
    ASSERT_FALSE(LogRecorder::Entries().empty());
    EXPECT_EQ(LogRecorder::Entries()[0].message, "InvalidOperationException: awake failed");
    // The report carries the component's ID, which ties the message to the script that raised.
    EXPECT_EQ(LogRecorder::Entries()[0].instanceID, int(behaviour.GetInstanceID()));
}

TEST_F(ScriptFrames, EnabledAndDisabledBeforeStartNeverStarts)
{
    Radir::GameObject& object = NewObject("blink");
    MonoBehaviour& behaviour = AddScript(object, "LifecycleScript");
    // Adding the script enabled it and queued its Start; disabling it before the first frame has
    // to take that call out of the queue again.
    behaviour.SetEnabled(false);
    Frame();
    Frame();
    Log log = TakeLog();
    EXPECT_EQ(Count(log, "blink.Start"), 0);
    EXPECT_EQ(Count(log, "blink.Update"), 0);
    EXPECT_EQ(delayed.GetQueuedCallCount(), 0u) << "the pending start was cancelled";

    // Cancelling does not use up the Start: enabling the script again queues it, and it runs once
    // in the next frame.
    behaviour.SetEnabled(true);
    Frame();
    EXPECT_EQ(Count(TakeLog(), "blink.Start"), 1);
}

TEST_F(ScriptFrames, ComponentsOfOneClassShareOneCacheFreedWithTheLast)
{
    ScriptingManager& manager = GetScriptingManager();
    ScriptingClassPtr klass = ScriptingClassFromName("", "", "ReceiverScript");
    // The script asset that an earlier test's components made for the class holds a reference too.
    if (MonoScript* script = FindMonoScriptByClass(klass))
        DestroyObjectNow(script);
    ASSERT_EQ(manager.FindScriptCache(ScriptCacheKey(klass)), nullptr);
    // Other classes may hold caches already, so the later checks compare against this count and
    // not against fixed numbers.
    const size_t caches = manager.GetScriptCacheCount();
    auto* first = static_cast<MonoBehaviour*>(
        Object::CreateByClassID(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    auto* second = static_cast<MonoBehaviour*>(
        Object::CreateByClassID(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Giving a behaviour its class is what creates or shares the cache. The first call adds one
    // and the second reuses it, hence caches + 1 for two behaviours.
    first->SetClass(klass);
    second->SetClass(klass);
    ASSERT_NE(first->GetScriptCache(), nullptr);
    EXPECT_EQ(first->GetScriptCache(), second->GetScriptCache());
    EXPECT_EQ(manager.GetScriptCacheCount(), caches + 1);
    EXPECT_EQ(manager.FindScriptCache(ScriptCacheKey(klass)), first->GetScriptCache());
    // Only the cache is shared; each component has its own managed instance.
    EXPECT_NE(first->GetInstance(), second->GetInstance());

    // The second behaviour still refers to the cache, so the count stays at caches + 1. Destroying
    // that one too brings it back to the starting count.
    DestroyObjectNow(first);
    EXPECT_EQ(manager.GetScriptCacheCount(), caches + 1);
    DestroyObjectNow(second);
    EXPECT_EQ(manager.GetScriptCacheCount(), caches);
    EXPECT_EQ(manager.FindScriptCache(ScriptCacheKey(klass)), nullptr);
}

namespace
{
struct YieldCase
{
    const char* name;
    managed::Object* (*make)();
    // The log entry the second step follows.
    const char* after;
    // The frame (0 the first) in which the second step runs.
    int frame;
};

// Only allocates the object and sets no fields, which is enough for instructions told apart by
// their class.
managed::Object* MakeYield(const char* className)
{
    return managed::Heap::AllocateObject(ScriptingClassFromName("", "RadirEngine", className));
}
} // namespace

// Each case runs one coroutine for three frames and finds its second step by the entry just before
// it. For WaitForEndOfFrame, "step0:1" must directly follow "co.LateUpdate" in frame 0, while a
// null yield resumes after "co.Update" in frame 1.
TEST_F(ScriptFrames, YieldedValuesDecideWhenACoroutineResumes)
{
    const YieldCase cases[] = {
        {"null", [] { return static_cast<managed::Object*>(nullptr); }, "co.Update", 1},
        {"WaitForFixedUpdate", [] { return MakeYield("WaitForFixedUpdate"); }, "co.FixedUpdate", 0},
        {"WaitForEndOfFrame", [] { return MakeYield("WaitForEndOfFrame"); }, "co.LateUpdate", 0},
    };
    for (const YieldCase& c : cases)
    {
        // Set before the script is added, because Start calls the hook during the first frame.
        CoroutineScript::s_makeYield = c.make;
        Radir::GameObject& object = NewObject("co");
        AddScript(object, "CoroutineScript");
        TakeLog();
        std::vector<Log> frames;
        for (int i = 0; i < 3; ++i)
        {
            Frame();
            frames.push_back(TakeLog());
        }
        EXPECT_EQ(frames[0].front(), "step0:0") << c.name << ": the first step runs with Start";
        Log& resumed = frames[size_t(c.frame)];
        auto second = std::find(resumed.begin(), resumed.end(), "step0:1");
        ASSERT_NE(second, resumed.end()) << c.name;
        // Guards the look at the entry before it: with the step in first place, second - 1 would
        // point outside the log.
        ASSERT_NE(second, resumed.begin()) << c.name;
        EXPECT_EQ(*(second - 1), c.after) << c.name;
        // Counts over all three frames. A finished enumerator keeps its position, so resuming it
        // once more would log "step0:1" again and make this 2.
        int steps = 0;
        for (const Log& frame : frames)
            steps += Count(frame, "step0:1");
        EXPECT_EQ(steps, 1) << c.name;
        DestroyObjectWithChecks(&object, true);
        TakeLog();
    }
    // The hook is static and would otherwise shape the coroutines of later tests.
    CoroutineScript::s_makeYield = nullptr;
}

TEST_F(ScriptFrames, ASecondWaiterOnOneCoroutineIsReportedAndNeverResumed)
{
    CoroutineScript::s_makeYield = nullptr;
    Radir::GameObject& object = NewObject("waiter");
    MonoBehaviour& behaviour = AddScript(object, "ReceiverScript");
    // With two steps the awaited coroutine logs "step1:0" now and then waits for fixed updates, so
    // it is still running when the two waiters yield its handle.
    ScriptingObjectPtr awaited = StartCoroutineFromEnumerator(
        behaviour, ScriptedEnumerator::New(1, 2, MakeYield("WaitForFixedUpdate")));
    ASSERT_NE(awaited, nullptr);
    LogRecorder log;
    // The first waiter is accepted and gets a handle. The second one below runs its first step
    // too, but its wait is refused and it gets null.
    EXPECT_EQ(StartCoroutineFromEnumerator(behaviour, ScriptedEnumerator::New(2, 1, awaited)) != nullptr, true);
    EXPECT_EQ(StartCoroutineFromEnumerator(behaviour, ScriptedEnumerator::New(3, 1, awaited)), nullptr)
        << "its only wait was refused, so nothing keeps it";
    ASSERT_EQ(LogRecorder::Entries().size(), 1u);
    EXPECT_EQ(LogRecorder::Entries()[0].message,
        "Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another "
        "coroutine!");
    EXPECT_EQ(LogRecorder::Entries()[0].instanceID, int(behaviour.GetInstanceID()));
    for (int i = 0; i < 3; ++i)
        Frame();
    Log steps = TakeLog();
    // "step1:2" is the call that returns false and ends the awaited coroutine, which is what lets
    // the first waiter go on to "step2:1".
    EXPECT_EQ(Count(steps, "step1:2"), 1) << "the awaited one finished";
    EXPECT_EQ(Count(steps, "step2:1"), 1) << "the first waiter resumed";
    EXPECT_EQ(Count(steps, "step3:1"), 0) << "the second waiter never did";
}

TEST_F(ScriptFrames, AHandleFinalizedOffTheMainThreadIsReleasedOnTheMainThread)
{
    CoroutineScript::s_makeYield = nullptr;
    Radir::GameObject& object = NewObject("finalized");
    MonoBehaviour& behaviour = AddScript(object, "ReceiverScript");
    ScriptingObjectPtr handle = StartCoroutineFromEnumerator(
        behaviour, ScriptedEnumerator::New(1, 2, MakeYield("WaitForFixedUpdate")));
    ASSERT_NE(handle, nullptr);
    // The record's address sits in the handle's first field.
    Coroutine* record = *reinterpret_cast<Coroutine**>(reinterpret_cast<char*>(handle) + 16);
    // The starting state: the managed handle holds a reference, which the finalizer is to give up.
    ASSERT_EQ(record->isReferencedByManaged, 1);

    // Fetched by its registered name, the way managed code reaches it, so the test goes through
    // the real binding.
    auto finalize = reinterpret_cast<void (*)(ScriptingObjectPtr)>(
        managed::InternalCalls::Resolve("RadirEngine.Coroutine::ReleaseCoroutine"));
    ASSERT_NE(finalize, nullptr);
    std::thread finalizer([&] { finalize(handle); });
    // Joined before the record is read, so the finalizer call is over and the check below races
    // with nothing.
    finalizer.join();
    EXPECT_EQ(record->isReferencedByManaged, 1) << "the finalizer thread touched the main thread's record";

    // The finalizer thread only queued the release; it takes effect when the main thread runs its
    // jobs.
    GetBackgroundJobQueue().ExecuteMainThreadJobs();
    // The record can still be read here because the coroutine has not finished: no frame has run
    // since it started, so the engine still keeps it.
    EXPECT_EQ(record->isReferencedByManaged, 0);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(Count(TakeLog(), "step1:2"), 1) << "the coroutine still runs to its end";
}

// A record whose count reached 0 without the last release (which unlinks it) is still in a
// behaviour's list: freeing it is reported before the record leaves the list.
TEST(CoroutineRelease, AManagedReleaseOfARecordStillInABehavioursListIsReported)
{
    List<Coroutine> behaviourList;
    Coroutine* record = new Coroutine();
    // Sets up by hand the state described above: no references counted, the managed flag still
    // set, and the node linked into a list.
    record->refCount = 0;
    record->isReferencedByManaged = 1;
    behaviourList.push_back(record->node);
    LogRecorder log;
    // This call frees the record, so the test neither touches nor deletes it afterwards.
    ReleaseCoroutineFromManaged(record);
    ASSERT_EQ(LogRecorder::Entries().size(), 1u);
    EXPECT_EQ(LogRecorder::Entries()[0].message, "coroutine->IsInList()");
    EXPECT_EQ(LogRecorder::Entries()[0].mode, kLogModeError);
    // The freed record must also have left the list, or the list would hold a dangling node.
    EXPECT_TRUE(behaviourList.empty());
}

TEST_F(ScriptFrames, InvokeRepeatingFasterThanTheFrameRateCallsSeveralTimesAPass)
{
    Radir::GameObject& object = NewObject("clock");
    MonoBehaviour& behaviour = AddScript(object, "ReceiverScript");
    // Called through the scripting layer, so an exception raised inside the method comes back
    // through the `exception` argument.
    ScriptingInvocation start(ScriptingClassFromName("", "", "ReceiverScript"), "InvokeWithRate");
    start.object = behaviour.GetInstance();
    start.arguments.AddFloat(0.01f);
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_TRUE(start.InvokeBoolean(&exception));
    EXPECT_TRUE(IsInvokingByName(behaviour, "Tick"));
    // Method names are matched with regard to case.
    EXPECT_FALSE(IsInvokingByName(behaviour, "tick"));
    // The first frame is run and its calls dropped, so the call due without delay does not blur
    // the count of repeats.
    Frame();
    TakeLog();
    for (int i = 0; i < 6; ++i)
        Frame();
    const int calls = Count(TakeLog(), "clock.Tick");
    // Six frames must give 18 to 24 calls. At an interval of 0.01 that is three or four a frame,
    // as fits frames of 0.03 to 0.04 seconds.
    EXPECT_GE(calls, 6 * 3);
    EXPECT_LE(calls, 6 * 4);

    CancelInvokeByName(behaviour, "Tick");
    EXPECT_FALSE(IsInvokingAny(behaviour));

    ScriptingInvocation tooFast(ScriptingClassFromName("", "", "ReceiverScript"), "InvokeWithRate");
    tooFast.object = behaviour.GetInstance();
    // This exception is expected, so it is handed back without being logged.
    tooFast.logException = false;
    // 0.000001 lies below the limit of 0.00001, so the call has to raise instead of scheduling.
    tooFast.arguments.AddFloat(0.000001f);
    EXPECT_FALSE(tooFast.InvokeBoolean(&exception));
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ScriptingClassGetName(ScriptingObjectGetClass(exception)), "RadirException");
    EXPECT_EQ(ScriptingStringToUTF8(exception->message), CoreString("Invoke repeat rate has to be larger than 0.00001F)"));
    // The refusal comes before anything is queued, so no Tick stays pending.
    EXPECT_FALSE(IsInvokingAny(behaviour));
}

TEST_F(ScriptFrames, BroadcastVisitsTheObjectThenEachChildsSubHierarchy)
{
    Radir::GameObject& root = NewObject("root");
    Radir::GameObject& first = NewObject("first", &root);
    Radir::GameObject& grandchild = NewObject("grandchild", &first);
    Radir::GameObject& second = NewObject("second", &root);
    for (Radir::GameObject* object : {&root, &first, &grandchild, &second})
        AddScript(*object, "ReceiverScript");
    // The root's receiver adds a child meanwhile: it is not called.
    static Radir::GameObject* s_root = &root;
    // The hook is a plain function pointer and so its lambda cannot capture; it reaches the root
    // through the static local.
    ReceiverScript::s_onHear = [](ReceiverScript* self)
    {
        // Every receiver runs this hook, but only the root's own script may add the child, so
        // exactly one is added during the broadcast.
        if (ScriptingObjectGetCachedPtr(self) == s_root->GetComponentExactClass(MonoBehaviour::kClassID))
        {
            Radir::GameObject* late = CreateGameObject("late", "Transform", nullptr);
            late->GetTransform()->SetParent(s_root->GetTransform());
            CoreString error;
            AddComponent(*late, MonoBehaviour::kClassID, ScriptingClassFromName("", "", "ReceiverScript"), &error);
        }
    };
    TakeLog();
    // Hear takes an int32_t, so the boxed float has to be converted on the way: 2.7 arrives as 2
    // and is logged as "Hear:2".
    float value = 2.7f;
    ScriptingObjectPtr boxed = ScriptingValueBox(GetScriptingManager().GetCommonClasses().single, &value);
    EXPECT_TRUE(BroadcastMessageFromGameObject(root, "Hear", boxed));
    // Cleared before the upward message below, which reaches the root again and would add another
    // child.
    ReceiverScript::s_onHear = nullptr;
    // Depth first: the grandchild is called before the second child, and no "late.Hear:2" entry
    // appears.
    EXPECT_EQ(TakeLog(), (Log {"root.Hear:2", "first.Hear:2", "grandchild.Hear:2", "second.Hear:2"}));

    // False when no script in the hierarchy has the method.
    EXPECT_FALSE(BroadcastMessageFromGameObject(root, "Absent", nullptr));
    // Going upwards follows the parents only, so "second", a sibling of "first", is not called.
    EXPECT_TRUE(SendMessageUpwardsFromGameObject(grandchild, "Hear", boxed));
    EXPECT_EQ(TakeLog(), (Log {"grandchild.Hear:2", "first.Hear:2", "root.Hear:2"}));
}

TEST_F(ScriptFrames, PlugInMessagesReachTheScriptsOfTheNamedObject)
{
    Radir::GameObject& root = NewObject("console");
    AddScript(root, "ReceiverScript");
    TakeLog();
    QueuedMessage message;
    message.objectName = ScriptMessageText("console");
    message.methodName = ScriptMessageText("Hear");
    message.argument.type = ScriptMessageValue::kInteger;
    message.argument.integerValue = 41;
    // Enqueue only stores the message; it is delivered while the next frame runs, so the log is
    // read after Frame.
    GetSendMessageQueue().Enqueue(std::move(message));
    // Standard output is captured around the frame to check that delivery did not also print a
    // "not found" complaint.
    testing::internal::CaptureStdout();
    Frame();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(TakeLog(), "console.Hear:41"), 1);
    EXPECT_EQ(console.find("not found"), std::string::npos) << console;
}

namespace
{
// Makes a behaviour without a game object. Setting its class builds the method table, so errors
// and RPC names are reported during this call. The caller has to destroy the result.
MonoBehaviour* NewDetachedBehaviour(const char* className)
{
    auto* behaviour = static_cast<MonoBehaviour*>(
        Object::CreateByClassID(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->SetClass(ScriptingClassFromName("", "", className));
    return behaviour;
}

// Message slots come after the fixed script methods, so a message's index is the number of those
// slots plus its message ID.
int MessageSlot(const char* name)
{
    return kScriptMethodSlotCount + GetMessageDispatchTable()->FindMessageID(name);
}
} // namespace

TEST(ScriptCacheMethodTable, WronglyShapedMethodsAreReportedAndLeftOut)
{
    // Created first, because the shape errors are reported while the behaviour below gets its
    // class.
    LogRecorder log;
    MonoBehaviour* behaviour = NewDetachedBehaviour("MessageShapesScript");
    struct Case
    {
        int index;
        bool kept;
        const char* error; // null: nothing reported
    };
    const Case cases[] = {
        {kScriptUpdate, false, "Script error (MessageShapesScript): Update() can not be a coroutine."},
        {MessageSlot("OnCollisionEnter2D"), false,
            "Script error: OnCollisionEnter2D\nThis message parameter has to be of type: \nThe message will be "
            "ignored."},
        {MessageSlot("OnCollisionExit2D"), true, nullptr},
        {MessageSlot("OnTriggerEnter2D"), false,
            "Script error: OnTriggerEnter2D\nThe message must have 0 or 1 parameters.\nThe message will be ignored."},
        {MessageSlot("OnBecameVisible"), false,
            "Script error: OnBecameVisible\nThe message may not have any parameters.\nThe message will be ignored."},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(behaviour->GetMethod(c.index) != nullptr, c.kept) << c.index;
        if (c.error == nullptr)
            continue;
        // Looks through the whole log, so the order in which the methods are checked does not
        // matter.
        auto found = std::find_if(LogRecorder::Entries().begin(), LogRecorder::Entries().end(),
            [&](const LogRecorder::Entry& entry) { return entry.message == c.error; });
        ASSERT_NE(found, LogRecorder::Entries().end()) << c.error;
        EXPECT_EQ(found->mode, 0x804u);
        EXPECT_EQ(found->instanceID, int(behaviour->GetInstanceID()));
    }
    DestroyObjectNow(behaviour);
}

// A Start without an enumerator fills both start slots with the same method. One that returns an
// enumerator fills only the coroutine slot, so code reading the plain slot finds null and cannot
// run it as an ordinary call.
TEST(ScriptCacheMethodTable, AnEnumeratorStartIsOnlyTheCoroutineForm)
{
    MonoBehaviour* plain = NewDetachedBehaviour("LifecycleScript");
    MonoBehaviour* coroutine = NewDetachedBehaviour("CoroutineScript");
    EXPECT_NE(plain->GetMethod(kScriptStart), nullptr);
    EXPECT_EQ(plain->GetMethod(kScriptStart), plain->GetMethod(kScriptCoroutineStart));
    EXPECT_EQ(coroutine->GetMethod(kScriptStart), nullptr);
    EXPECT_NE(coroutine->GetMethod(kScriptCoroutineStart), nullptr);
    EXPECT_EQ(GetScriptKindWarning(kScriptKindAbstract, ""),
        CoreString("The class named 'Unknown' is abstract. The script class can't be abstract!"));
    DestroyObjectNow(plain);
    DestroyObjectNow(coroutine);
}

TEST(ScriptCacheMethodTable, RPCNamesComeFromTheWholeClassChain)
{
    // Static, since the callback is a plain function pointer and cannot capture; cleared because
    // it keeps its contents between runs.
    static std::vector<std::string> names;
    names.clear();
    SetRPCRegistrationCallback([](const char* name) { names.emplace_back(name); });
    MonoBehaviour* hiding = NewDetachedBehaviour("RPCHidingScript");
    // Names are reported while the behaviour gets its class, so the callback can go now; left in
    // place, it would collect names from classes set up by later tests.
    SetRPCRegistrationCallback(nullptr);
    // The derived Ping is no RPC, but the base's Ping it hides still is.
    EXPECT_EQ(names, (std::vector<std::string> {"Ping", "Pong"}));
    DestroyObjectNow(hiding);
}
