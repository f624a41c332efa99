/*
 * Checks how raycasters turn physics hits into hit records, how pointer records remember their
 * press target, and how an event trigger picks the entries to call. No physics runs: the tests put
 * hits into the shared Scripted() state, and a raycast reads them back and appends records to the
 * caller's list. A raycaster without a camera of its own needs a main camera in the scene, so the
 * raycast tests create one through the fixture.
 */
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Widgets/EventSystem/EventTrigger.h"
#include "ScriptApi/Widgets/EventSystem/Physics2DRaycaster.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Tests/EventSystemTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
using RadirEngine::UI::PointerEventRecord;
using RadirEngine::UI::RaycastHitRecord;
using WidgetsTests::Scripted;

constexpr uint16_t kMainCameraTag = 5;

class Raycasters : public WidgetsTests::EventSystemTest
{
protected:
    // The camera is added as a native component and then fetched through the object's script
    // wrapper, which is what the tests work with. The check is an EXPECT because gtest's ASSERT
    // macros need a function that returns void.
    RadirEngine::Camera* NewMainCamera(int32_t cullingMask)
    {
        Radir::GameObject& holder = NewObject("main");
        CoreString error;
        EXPECT_NE(AddComponentByName(holder, "Camera", &error), nullptr) << error.c_str();
        holder.SetTag(kMainCameraTag);
        auto* camera = Wrapper(holder)->GetComponent<RadirEngine::Camera>();
        camera->set_cullingMask(cullingMask);
        return camera;
    }
    // A 2D hit on the object: a collider wrapper over the object's transform stands in for the
    // 2D physics module, which this program does not link.
    void Hit2D(Radir::GameObject& target)
    {
        auto* collider = static_cast<RadirEngine::Collider2D*>(
            managed::NewObject(managed::ClassOf<RadirEngine::Collider2D>()));
        // The raycaster finds the hit's game object through this native pointer. A transform
        // belongs to the same object as a real collider would, so it leads to the right one.
        collider->cachedPtr = target.GetTransform();
        collider->instanceID = target.GetTransform()->GetInstanceID();
        RadirEngine::RaycastHit2D hit {};
        hit.m_Point = {1.0f, 2.0f};
        hit.m_Normal = {0.0f, 1.0f};
        hit.m_Collider = collider;
        Scripted().hits2D.push_back(hit);
        m_Colliders.push_back(collider);
    }
    std::vector<RadirEngine::Collider2D*> m_Colliders;
};

TEST_F(Raycasters, WithoutACameraOfItsOwnARaycasterCastsFromTheMainCameraWithinBothMasks)
{
    Radir::GameObject& holder = NewObject("raycaster");
    auto* raycaster = Add<RadirEngine::UI::Physics2DRaycaster>(holder);
    RadirEngine::Camera* main = NewMainCamera(0x6);
    EXPECT_EQ(raycaster->GetEventCamera(), main);
    // No event mask has been set yet, and the result equals the camera's mask, so the default lets
    // all of the camera's layers through.
    EXPECT_EQ(raycaster->GetFinalEventMask(), 0x6);
    // 0x6 is binary 110 and 0x3 is 011. One bit is common to both, 010, which gives 0x2.
    raycaster->set_eventMask(RadirEngine::LayerMask::FromInt(0x3));
    EXPECT_EQ(raycaster->GetFinalEventMask(), 0x2) << "the camera's culling mask limits eventMask";

    Radir::GameObject& plain = NewObject("plain");
    Radir::GameObject& drawn = NewObject("drawn");
    CoreString error;
    ASSERT_NE(AddComponentByName(drawn, "SpriteRenderer", &error), nullptr) << error.c_str();
    // The order of 7 is on the second object alone, so the records show both cases: values taken
    // from a renderer, and the zeros used when there is none.
    Wrapper(drawn)->GetComponent<RadirEngine::SpriteRenderer>()->set_sortingOrder(7);
    Hit2D(plain);
    Hit2D(drawn);
    // With all bits set in both masks, neither filters anything in the cast below.
    raycaster->set_eventMask(RadirEngine::LayerMask::FromInt(-1));
    main->set_cullingMask(-1);
    auto* results = managed::List<RaycastHitRecord>::New();
    auto* pointer = PointerEventRecord::New(nullptr);
    pointer->SetPosition({3.0f, 4.0f});
    raycaster->Raycast(pointer, results);
    ASSERT_EQ(results->get_Count(), 2);
    const RaycastHitRecord first = results->get_Item(0);
    EXPECT_EQ(first.m_GameObject, Wrapper(plain));
    EXPECT_EQ(first.sortingLayer, 0) << "no renderer: layer 0";
    EXPECT_EQ(first.sortingOrder, 0) << "no renderer: order 0";
    EXPECT_EQ(first.index, 0.0f);
    EXPECT_EQ(first.worldPosition.y, 2.0f);
    EXPECT_EQ(first.screenPosition.x, 3.0f);
    EXPECT_EQ(results->get_Item(1).sortingOrder, 7);
    EXPECT_EQ(results->get_Item(1).index, 1.0f);

    // The result list is not emptied between casts. A count that stays at 2 therefore means this
    // cast added nothing, and the recorded mask of 0 shows what was asked for.
    raycaster->set_eventMask(RadirEngine::LayerMask::FromInt(0));
    raycaster->Raycast(pointer, results);
    EXPECT_EQ(Scripted().lastMask, 0);
    EXPECT_EQ(results->get_Count(), 2) << "eventMask 0 hits nothing";

    // Counts the casts themselves, because an unchanged result list could not tell a skipped cast
    // from one that missed.
    const int32_t casts = Scripted().casts;
    pointer->SetPosition({std::numeric_limits<float>::quiet_NaN(), 0.0f});
    raycaster->Raycast(pointer, results);
    EXPECT_EQ(Scripted().casts, casts) << "a NaN pointer is not cast";
}

TEST_F(Raycasters, A3DCastOrdersItsHitsNearestFirstAndCountsIndicesFromTheListLength)
{
    NewMainCamera(-1);
    Radir::GameObject& holder = NewObject("raycaster");
    auto* raycaster = Add<RadirEngine::UI::PhysicsRaycaster>(holder);
    Radir::GameObject& near = NewObject("near");
    Radir::GameObject& far = NewObject("far");
    // The far hit at 9 is queued before the near one at 2. Nearest first in the result can then
    // come only from sorting by distance.
    for (auto [target, distance] : {std::pair {&far, 9.0f}, std::pair {&near, 2.0f}})
    {
        auto* collider = static_cast<RadirEngine::Collider*>(managed::NewObject(managed::ClassOf<RadirEngine::Collider>()));
        collider->cachedPtr = target->GetTransform();
        collider->instanceID = target->GetTransform()->GetInstanceID();
        RadirEngine::RaycastHit hit {};
        hit.m_Distance = distance;
        hit.m_Collider = collider;
        Scripted().hits3D.push_back(hit);
    }
    auto* results = managed::List<RaycastHitRecord>::New();
    // An entry already in the list pushes the new hits to positions 1 and 2. Their index must
    // count from there and not from 0.
    results->Add(RaycastHitRecord {});
    raycaster->Raycast(PointerEventRecord::New(nullptr), results);
    ASSERT_EQ(results->get_Count(), 3);
    EXPECT_EQ(results->get_Item(1).m_GameObject, Wrapper(near));
    EXPECT_EQ(results->get_Item(1).index, 1.0f);
    EXPECT_EQ(results->get_Item(2).m_GameObject, Wrapper(far));
    EXPECT_EQ(results->get_Item(2).index, 2.0f);
}

TEST_F(Raycasters, PointerRecordsKeepTheirLastPressTargetAndClearedHitsAreEmpty)
{
    Radir::GameObject& one = NewObject("one");
    auto* record = PointerEventRecord::New(nullptr);
    record->SetPressTarget(Wrapper(one));
    // Setting the same target again must not turn it into its own predecessor. The last target
    // changes only when the current one does, as with the null below.
    record->SetPressTarget(Wrapper(one));
    EXPECT_EQ(record->GetLastPressTarget(), nullptr) << "the same target keeps lastPressTarget";
    record->SetPressTarget(nullptr);
    EXPECT_EQ(record->GetLastPressTarget(), Wrapper(one));
    EXPECT_EQ(record->GetEnterCamera(), nullptr) << "no raycaster, no enter camera";

    RaycastHitRecord hit {};
    hit.m_GameObject = Wrapper(one);
    hit.distance = 3.0f;
    // Clear() must undo both fields set above. The normal does not become all zero: its y is
    // expected to be 1.
    hit.Clear();
    EXPECT_FALSE(hit.IsValid());
    EXPECT_EQ(hit.DescribeText(), "");
    EXPECT_EQ(hit.worldNormal.y, 1.0f);
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(Raycasters, AnEventTriggerEntryWithoutAnIdReactsToTheClickAndSkipsEntriesWithoutCallbacks)
{
    Radir::GameObject& holder = NewObject("trigger");
    auto* trigger = Add<RadirEngine::UI::EventTrigger>(holder);
    EXPECT_EQ(trigger->get_triggers()->get_Count(), 0);
    auto* entry = RadirEngine::UI::EventTriggerEntry::New();
    // 4 is the event id a new entry starts with, and the end of the test shows that it answers to
    // a click.
    EXPECT_EQ(entry->eventID, 4);
    auto* bare = RadirEngine::UI::EventTriggerEntry::New();
    bare->callback = nullptr;
    // The entry without a callback goes in first, so a trigger that stopped or failed at it would
    // never reach the working one.
    trigger->get_triggers()->Add(bare);
    trigger->get_triggers()->Add(entry);
    Radir::GameObject& listenerHolder = NewObject("listener");
    auto* listener = Add<WidgetsTests::SelectRecorder>(listenerHolder);
    // The method is looked up by name and by its single parameter. The listener is then bound to
    // this one instance, which is why the log entry carries the name "listener".
    const managed::Method* submit
        = managed::ClassOf<WidgetsTests::SelectRecorder>()->FindMethod("HandleSubmit", 1, managed::kSearchInstanceOnly);
    entry->callback->AddRuntimeListener(
        RadirEngine::Events::EventAction<RadirEngine::UI::EventData*>::Create(listener, submit));
    auto* record = PointerEventRecord::New(nullptr);
    // Neither entry has the id for a pointer press, so the log must stay empty here.
    trigger->HandlePointerDown(record);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {}));
    // The log says "submit" although the event is a click, because the bound method is the
    // recorder's submit handler.
    trigger->HandlePointerClick(record);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"listener:submit"}));
}
} // namespace
