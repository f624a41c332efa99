/*
 * Runs the event system against real scene objects and checks four things: which system is
 * current, which events a selection sends, how raycast hits are ordered, and what a physics
 * raycaster does when there is no camera. Each test builds its objects through the fixture, calls
 * the system directly, then compares either the recorders' log or the list of hits. The log is
 * shared by the recorders and emptied by each read, so every expectation lists just the events
 * since the one before it.
 */
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/PhysicsRaycaster.h"
#include "ScriptApi/Widgets/Tests/EventSystemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RadirEngine::UI::EventSystem;
using RadirEngine::UI::RaycastHitRecord;
using WidgetsTests::SelectRecorder;
using WidgetsTests::StubRaycaster;
using Log = std::vector<std::string>;

class EventSystems : public WidgetsTests::EventSystemTest
{
protected:
    // Adds the native Camera by class name, then hands back its script wrapper, because the
    // raycasters hold script cameras. The depth set here is the value the first ordering rule
    // compares.
    RadirEngine::Camera* NewCamera(const char* name, float depth)
    {
        Radir::GameObject& holder = NewObject(name);
        CoreString error;
        EXPECT_NE(AddComponentByName(holder, "Camera", &error), nullptr) << error.c_str();
        auto* camera = Wrapper(holder)->GetComponent<RadirEngine::Camera>();
        camera->set_depth(depth);
        return camera;
    }
};

TEST_F(EventSystems, OnlyTheFirstEnabledSystemIsCurrentUntilItIsDisabled)
{
    Radir::GameObject& first = NewObject("first");
    auto* a = Add<EventSystem>(first);
    Radir::GameObject& second = NewObject("second");
    auto* b = Add<EventSystem>(second);
    EXPECT_EQ(EventSystem::GetCurrent(), a);
    // b has been enabled all along but does not step in when a goes. It has to be switched off and
    // on again to become current, which the next lines do.
    SetEnabled(a, false);
    EXPECT_EQ(EventSystem::GetCurrent(), nullptr) << "disabling leaves no current system";
    SetEnabled(b, false);
    SetEnabled(b, true);
    EXPECT_EQ(EventSystem::GetCurrent(), b);
    EXPECT_EQ(a->get_pixelDragThreshold(), 5);
    EXPECT_TRUE(a->GetSendsNavigation());
}

TEST_F(EventSystems, SelectingTheSelectedObjectSendsNothingAndASelectionInsideAHandlerIsRefused)
{
    MakeEventSystem(nullptr);
    Radir::GameObject& one = NewObject("one");
    Radir::GameObject& two = NewObject("two");
    Add<SelectRecorder>(one);
    SelectRecorder* reselecting = Add<SelectRecorder>(two);

    m_System->SelectObject(Wrapper(one));
    m_System->SelectObject(Wrapper(one));
    EXPECT_EQ(TakeLog(), (Log {"one:select"})) << "the second selection of one sends nothing";

    // Makes two's own select handler ask for one, so the second request arrives while the
    // selection of two is still being sent.
    reselecting->reselect = Wrapper(one);
    std::vector<std::string> errors;
    {
        // Collects log messages while it is in scope; they are copied out so the checks can run
        // after it ends.
        BindingTests::LogEntries entries;
        m_System->SelectObject(Wrapper(two));
        for (const auto& entry : BindingTests::LogEntries::Entries())
            errors.push_back(entry.message);
    }
    EXPECT_EQ(TakeLog(), (Log {"one:deselect", "two:select"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Attempting to select one while already selecting"), std::string::npos) << errors[0];
    EXPECT_EQ(m_System->GetSelectedObject(), Wrapper(two)) << "the refused selection changed nothing";
    // The flag has to drop again after a refused request, or every later selection would be
    // refused too.
    EXPECT_FALSE(m_System->get_alreadySelecting());

    // Without this, two's deselect handler would ask for one again during the next call and log
    // another error.
    reselecting->reselect = nullptr;
    m_System->SelectObject(nullptr);
    EXPECT_EQ(TakeLog(), (Log {"two:deselect"})) << "selecting none sends only the deselect";
}

TEST_F(EventSystems, HitsAreOrderedByCameraDepthPrioritiesThenSortingDataDistanceAndIndex)
{
    Radir::GameObject& target = NewObject("target");
    auto raycaster = [&](RadirEngine::Camera* camera, int32_t sortOrder, int32_t renderOrder)
    {
        StubRaycaster* stub = AddRaycaster(target);
        stub->camera = camera;
        stub->sortOrder = sortOrder;
        stub->renderOrder = renderOrder;
        return stub;
    };
    RadirEngine::Camera* deep = NewCamera("deep", 1.0f);
    RadirEngine::Camera* shallow = NewCamera("shallow", 0.0f);
    RadirEngine::Camera* shallowToo = NewCamera("shallowToo", 0.0f);
    StubRaycaster* onDeep = raycaster(deep, 0, 0);
    StubRaycaster* onShallow = raycaster(shallow, 9, 9);
    StubRaycaster* onShallowToo = raycaster(shallowToo, 0, 0);
    // Its sortOrder of 3 beats onDeep's 0, onDeep beats onShallow by camera depth (1 against 0),
    // and onShallow's 9 beats this 3. The three have no consistent order, so this one is only
    // compared in pairs.
    StubRaycaster* noCamera = raycaster(nullptr, 3, 0);
    StubRaycaster* renderFirst = raycaster(shallow, 9, 10);
    auto hit = [](StubRaycaster* module, int32_t order, int32_t depth, float distance, float index)
    {
        RaycastHitRecord record {};
        record.module = module;
        record.sortingOrder = order;
        record.depth = depth;
        record.distance = distance;
        record.index = index;
        return record;
    };
    struct Case
    {
        const char* rule;
        RaycastHitRecord first;
        RaycastHitRecord second;
    };
    // In each row the first hit wins by the named rule alone, while later fields are equal or
    // favour the second. In the first row onDeep wins by camera depth 1 against 0, although
    // onShallow has the higher priorities, order and depth and the smaller distance.
    const Case cases[] = {
        {"the deeper camera", hit(onDeep, 0, 0, 9, 9), hit(onShallow, 5, 5, 0, 0)},
        {"equal depths fall to sortOrderPriority", hit(onShallow, 0, 0, 9, 9), hit(onShallowToo, 5, 5, 0, 0)},
        {"then renderOrderPriority", hit(renderFirst, 0, 0, 9, 9), hit(onShallow, 5, 5, 0, 0)},
        {"no camera skips the depth rule", hit(noCamera, 0, 0, 9, 9), hit(onDeep, 5, 5, 0, 0)},
        {"same raycaster: sorting order", hit(onDeep, 2, 0, 9, 9), hit(onDeep, 1, 5, 0, 0)},
        {"then depth, greater first", hit(onDeep, 1, 3, 9, 9), hit(onDeep, 1, 1, 0, 0)},
        {"then distance, smaller first", hit(onDeep, 1, 1, 1, 9), hit(onDeep, 1, 1, 2, 0)},
        {"then the append index", hit(onDeep, 1, 1, 1, 0), hit(onDeep, 1, 1, 1, 1)},
    };
    for (const Case& c : cases)
    {
        // Both directions are checked, so a comparison that ignored the order of its arguments
        // would fail.
        EXPECT_LT(EventSystem::CompareRaycastHits(c.first, c.second), 0) << c.rule;
        EXPECT_GT(EventSystem::CompareRaycastHits(c.second, c.first), 0) << c.rule;
    }

    // The whole walk: every enabled raycaster appends, the list comes back ordered. (Without the
    // camera-less one: beside cameras of two depths it would make the order a circle.)
    SetEnabled(noCamera, false);
    auto* results = managed::List<RaycastHitRecord>::New();
    auto* pointer = RadirEngine::UI::PointerEventRecord::New(nullptr);
    // The boxes cover the whole screen, so the pointer's position does not matter. renderFirst was
    // added last but must come second, which shows that the list is sorted and not left in the
    // order of the raycasters.
    MakeEventSystem(nullptr)->RaycastAllRaycasters(pointer, results);
    ASSERT_EQ(results->get_Count(), 4);
    EXPECT_EQ(results->get_Item(0).module, onDeep);
    EXPECT_EQ(results->get_Item(1).module, renderFirst);
    EXPECT_EQ(results->get_Item(2).module, onShallow);
    EXPECT_EQ(results->get_Item(3).module, onShallowToo);
    SetEnabled(onDeep, false);
    // The list still holds the four earlier hits. A count of 3 and not 7 shows that the walk
    // empties it before it appends.
    m_System->RaycastAllRaycasters(pointer, results);
    EXPECT_EQ(results->get_Count(), 3) << "a disabled raycaster leaves the registry";
}

TEST_F(EventSystems, APhysicsRaycasterWithoutAnyCameraReportsTheFarDepthAndCastsNothing)
{
    Radir::GameObject& holder = NewObject("raycaster");
    auto* raycaster = Add<RadirEngine::UI::PhysicsRaycaster>(holder);
    // A precondition: with a main camera in the scene the raycaster could fall back to it, and the
    // values below would not be the ones for no camera.
    ASSERT_EQ(RadirEngine::Camera::get_main(), nullptr);
    EXPECT_EQ(raycaster->GetDepth(), 16777215);
    EXPECT_EQ(raycaster->GetFinalEventMask(), -1);
    auto* results = managed::List<RaycastHitRecord>::New();
    raycaster->Raycast(RadirEngine::UI::PointerEventRecord::New(nullptr), results);
    EXPECT_EQ(results->get_Count(), 0);
    // The empty list alone proves little, since a cast that hits nothing also adds no results. The
    // counter shows that no cast was made.
    EXPECT_EQ(WidgetsTests::Scripted().casts, 0);
}
} // namespace
