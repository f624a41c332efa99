/*
 * Checks the places where the engine calls into script classes: culling events, the display list,
 * and the classes and methods it finds by name. Handlers are bare functions wrapped in managed
 * delegate objects, and they write to a file-level list that the tests compare. The display list
 * is static and outlives a test, so tests that change it restore it through a guard object.
 * Metadata lookups check that members meant for scripts keep their access level.
 */
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/MetadataFlags.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostEvents.h"
#include "ScriptApi/Audio/AudioSettings.h"
#include "ScriptApi/EngineCallbacks/CullingGroup.h"
#include "ScriptApi/EngineCallbacks/Display.h"
#include "ScriptApi/iOS/LocalNotification.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <vector>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace EngineCallbackCases
{
using RadirEngine::CullingGroup;
using RadirEngine::CullingGroupEvent;
using RadirEngine::Display;

// Indices of the delivered events, in order. Shared by both handlers, so a test clears it before
// each case.
std::vector<int32_t> s_Delivered;

void RecordEvent(managed::Object*, CullingGroupEvent event)
{
    s_Delivered.push_back(event.m_Index);
}

// Records the event, then removes the group's handler (the target is the group).
void RecordAndUnsubscribe(managed::Object* target, CullingGroupEvent event)
{
    s_Delivered.push_back(event.m_Index);
    // The cast holds because MakeGroup sets the group itself as the handler's target.
    static_cast<CullingGroup*>(target)->onStateChanged = nullptr;
}

// Creates a group whose handler calls the given function with the group as target. A null function
// leaves the group without a handler, which is a case of its own below.
CullingGroup* MakeGroup(RadirEngine::CullingStateChanged::Function function)
{
    auto* group = static_cast<CullingGroup*>(managed::NewObject(managed::ClassOf<CullingGroup>()));
    if (function != nullptr)
    {
        auto* handler = static_cast<RadirEngine::CullingStateChanged*>(
            managed::NewObject(managed::ClassOf<RadirEngine::CullingStateChanged>()));
        // Stored as an untyped pointer, so the typed parameter of MakeGroup is what guards the
        // signature.
        handler->function = reinterpret_cast<void*>(function);
        handler->target = group;
        group->onStateChanged = handler;
    }
    return group;
}

TEST(CullingGroupEvents, SendEventsDeliversEachRecordUntilTheHandlerIsGone)
{
    // The indices differ from the positions in the array, so the recorded list shows that the
    // event's own index was passed on.
    const CullingGroupEvent events[] = {{4, 0, 0x80}, {9, 0x80, 0}, {11, 0, 0x81}};
    struct Case
    {
        RadirEngine::CullingStateChanged::Function handler;
        int32_t count;
        std::vector<int32_t> delivered;
    };
    const Case cases[] = {
        {&RecordEvent, 3, {4, 9, 11}},
        {&RecordEvent, 0, {}},
        {nullptr, 3, {}},
        // A handler that clears itself ends the delivery; nothing is raised for the rest.
        {&RecordAndUnsubscribe, 3, {4}},
    };
    for (const Case& c : cases)
    {
        // Without this the indices of the previous case would still be in the list.
        s_Delivered.clear();
        CullingGroup* group = MakeGroup(c.handler);
        const auto raised = ScriptApiTests::CatchManaged(
            [&] { CullingGroup::SendEvents(group, const_cast<CullingGroupEvent*>(events), c.count); });
        EXPECT_EQ(raised.className, "(nothing raised)");
        EXPECT_EQ(s_Delivered, c.delivered);
    }
    // A missing group raises, unlike a missing handler, which is passed over silently.
    EXPECT_EQ(ScriptApiTests::CatchManaged([&] { CullingGroup::SendEvents(nullptr, nullptr, 1); }).className,
        "System.NullReferenceException");
}

// The display list is the script class's static state: each test leaves the one display, with no
// screen, that the class starts with, whatever order the tests run in.
struct InitialDisplayListAfterwards
{
    // A new array of one element holds a null handle, and rebuilding from it gives one display
    // without a screen. As a destructor it also runs when a failed ASSERT leaves the test early.
    ~InitialDisplayListAfterwards() { Display::RecreateDisplayList(managed::ArrayOf<void*>::New(1)); }
};

// Scripts subscribe through the group's public handler field.
TEST(CullingGroupEvents, TheHandlerIsThePublicFieldOnStateChanged)
{
    const managed::Field* field = managed::ClassOf<CullingGroup>()->FindField("onStateChanged");
    ASSERT_NE(field, nullptr);
    // The flags carry more than the access level, so they are masked before the comparison.
    EXPECT_EQ(field->GetFlags() & managed::kFieldAccessMask, uint32_t(managed::kFieldPublic));
}

// Scripts read and set a notification's fire date as a date; only the seconds calls are private.
TEST(LocalNotificationApi, TheFireDateMembersArePublicAndTheSecondsCallsPrivate)
{
    const managed::Class* klass = managed::ClassOf<RadirEngine::iOS::LocalNotification>();
    // Name, parameter count and expected access. The count is part of the lookup: the getters take
    // 0 parameters and the setters 1.
    const struct
    {
        const char* name;
        int parameters;
        uint32_t access;
    } cases[] = {
        {"GetFireDateTime", 0, managed::kMethodPublic},
        {"SetFireDateTime", 1, managed::kMethodPublic},
        {"GetFireDate", 0, managed::kMethodPrivate},
        {"SetFireDate", 1, managed::kMethodPrivate},
    };
    for (const auto& c : cases)
    {
        const managed::Method* method = klass->FindMethod(c.name, c.parameters, 0);
        // Must be fatal, as the next line dereferences the method.
        ASSERT_NE(method, nullptr) << c.name;
        EXPECT_EQ(method->GetFlags() & managed::kMethodAccessMask, c.access) << c.name;
    }
}

TEST(DisplayList, RebuildsFromTheHandlesAndKeepsTheListForAnEmptyArray)
{
    const InitialDisplayListAfterwards reset;
    Display::FireDisplaysUpdated(); // no handler yet; the class is initialised
    ASSERT_NE(Display::displays, nullptr);
    // Holds in any test order only because each test that changes the list restores this starting
    // state.
    ASSERT_EQ(Display::displays->GetLength(), 1u);
    EXPECT_EQ(Display::mainDisplay->nativeDisplay, nullptr);
    auto* handles = managed::ArrayOf<void*>::New(3);
    // The values don't matter; the three distinct addresses serve as screen handles.
    int screens[3] = {};
    for (int i = 0; i < 3; ++i)
        handles->Data()[i] = &screens[i];
    Display::RecreateDisplayList(handles);
    ASSERT_EQ(Display::displays->GetLength(), 3u);
    // The first handle's display becomes the main one, and it is the same object as in the list,
    // not a copy.
    EXPECT_EQ(Display::mainDisplay, Display::displays->Data()[0]);
    EXPECT_EQ(Display::displays->Data()[2]->nativeDisplay, &screens[2]);

    // Kept to compare the array object itself: an empty input must leave the old list in place,
    // not build an equal one.
    managed::ArrayOf<Display*>* before = Display::displays;
    const auto raised
        = ScriptApiTests::CatchManaged([] { Display::RecreateDisplayList(managed::ArrayOf<void*>::New(0)); });
    EXPECT_EQ(raised.className, "(nothing raised)");
    EXPECT_EQ(Display::displays, before);
    EXPECT_EQ(Display::mainDisplay, before->Data()[0]);
    // A null array raises, whereas an empty one is ignored.
    EXPECT_EQ(ScriptApiTests::CatchManaged([] { Display::RecreateDisplayList(nullptr); }).className,
        "System.NullReferenceException");
}

int s_HostScreens[2] = {};

// The host side of the display list: two screens with a display.
int TwoHostScreens(void** screens, int capacity)
{
    // Writes no more than capacity allows, but the count returned is 2 either way: with a capacity
    // of 1, one handle is written and 2 is returned.
    for (int i = 0; i < 2 && i < capacity; ++i)
        screens[i] = &s_HostScreens[i];
    return 2;
}

TEST(DisplayList, TheHostsUpdateHandsTheEngineItsScreensAndRaisesTheEvent)
{
    const InitialDisplayListAfterwards reset;
    // The callbacks are shared by the whole process, so the full set is saved and just one entry
    // is replaced.
    const HostCallbacks saved = GetHostCallbacks();
    HostCallbacks callbacks = saved;
    callbacks.getDisplayScreens = &TwoHostScreens;
    SetHostCallbacks(callbacks);
    // Drops earlier events, so that the pending flag checked below can only come from this update.
    ClearHostEvents();
    HostApiUpdateDisplayList();
    // Restored before the first assertion, so that a failure can't leave the replaced callback
    // installed for later tests.
    SetHostCallbacks(saved);
    EXPECT_TRUE(IsHostEventPending(kHostEventDisplayListChanged));
    ClearHostEvents();
    ASSERT_NE(Display::displays, nullptr);
    ASSERT_EQ(Display::displays->GetLength(), 2u);
    EXPECT_EQ(Display::displays->Data()[0]->nativeDisplay, &s_HostScreens[0]);
    EXPECT_EQ(Display::displays->Data()[1]->nativeDisplay, &s_HostScreens[1]);
    EXPECT_EQ(Display::mainDisplay, Display::displays->Data()[0]);
}

TEST(EngineLookups, TheClassesAndMethodsTheEngineCallsByNameResolve)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    // Renaming or dropping one of these script classes or methods would show up as a null entry.
    // The failure message gives the position counted from 0, so entry 16 is recreateDisplayList.
    const void* found[] = {core.component, core.coroutine, core.iSerializationCallbackReceiver, core.onAfterDeserialize,
        core.onBeforeSerialize, core.animationCurve, core.stateMachineBehaviour, core.sharedBetweenAnimatorsAttribute,
        core.asyncOperation, core.assetBundleCreateRequest, core.assetBundleRequest, core.resourceRequest,
        core.scriptableObject, core.gradient, core.playable, core.display, core.recreateDisplayList,
        core.fireDisplaysUpdated, core.cullingGroupSendEvents, core.invokeOnAudioConfigurationChanged, core.bitStream,
        core.hostData, core.networkMessageInfo, core.networkPlayer, core.networkViewID, core.rpc, core.object,
        core.radirException, core.keyframe, core.vector2, core.vector3, core.vector4, core.quaternion, core.matrix4x4,
        core.color, core.color32, core.bounds, core.rect, core.rectOffset, core.layerMask};
    // The length is derived from the array, so a new entry is checked without a change here.
    // EXPECT keeps going after a failure and thus lists each missing entry in one run.
    for (size_t i = 0; i < sizeof(found) / sizeof(found[0]); ++i)
        EXPECT_NE(found[i], nullptr) << "entry " << i;
}
} // namespace EngineCallbackCases
