/*
 * Checks how a layout size is chosen among a rect's components, how a mark becomes one queued
 * rebuild of the right root, and in which order a rebuild walks the tree. The tests build small
 * object trees with probe components that supply sizes or log their calls, then drain the queue
 * with Update() or rebuild at once with ForceRebuildNow. Results are read from the queue, the
 * shared log or the final rects. Building a tree can queue work of its own, so many tests call
 * Update() before the step they measure.
 */
#include "ScriptApi/Widgets/Layout/HorizontalLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/LayoutElement.h"
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"
#include "ScriptApi/Widgets/Layout/LayoutRebuildEntry.h"
#include "ScriptApi/Widgets/Layout/LayoutSizeQuery.h"
#include "ScriptApi/Widgets/Layout/VerticalLayout.h"

#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Tests/LayoutTestScripts.h"
#include "ScriptApi/Widgets/Tests/LayoutTestSupport.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using RadirEngine::UI::HorizontalLayoutGroup;
using RadirEngine::UI::LayoutElement;
using RadirEngine::UI::LayoutRebuildEntry;
using RadirEngine::UI::LayoutSizeQuery;
using WidgetsTests::DriverProbe;
using WidgetsTests::GroupProbe;
using WidgetsTests::IgnoreProbe;
using WidgetsTests::SelfDriverProbe;
using WidgetsTests::SizeProbe;
using WidgetsTests::StepHookDriver;
using Log = std::vector<std::string>;

class LayoutSizes : public WidgetsTests::LayoutTest
{
};

// Covers the whole choice: priority first, then the largest value among equals, then the first
// component on a tie. Negative values and disabled components take no part.
TEST_F(LayoutSizes, AHigherPriorityWinsOutrightAndEqualOnesTakeTheLargest)
{
    Radir::GameObject& object = NewRect("Object");
    RadirEngine::RectTransform* rect = RectOf(object);
    auto* element = Add<LayoutElement>(object);
    for (int axis = 0; axis < 2; ++axis)
    {
        EXPECT_EQ(LayoutSizeQuery::GetMinSize(rect, axis), 0.0f) << "every field of the element is unset";
        EXPECT_EQ(LayoutSizeQuery::GetPreferredSize(rect, axis), 0.0f);
        EXPECT_EQ(LayoutSizeQuery::GetFlexibleSize(rect, axis), 0.0f);
    }
    auto* source = Add<SizeProbe>(object);
    source->preferredWidth = 200.0f;
    // 50 wins over the probe's 200 because the element has the higher priority. Size is compared
    // only between components of equal priority.
    element->set_preferredWidth(50.0f);
    managed::Object* supplier = nullptr;
    EXPECT_EQ(LayoutSizeQuery::GetLayoutProperty(rect, &RadirEngine::UI::LayoutCalls::PreferredWidth, 0.0f, &supplier),
        50.0f);
    EXPECT_EQ(supplier, element);
    // A negative value counts as unset, so the element drops out of this property and the probe's
    // 200 comes through.
    element->set_preferredWidth(-1.0f);
    EXPECT_EQ(LayoutSizeQuery::GetPreferredWidth(rect), 200.0f);
    SetEnabled(element, false);
    // The probe's own minimum is still -1, so with the element disabled no component supplies one
    // and the default of 0 is returned.
    element->set_minWidth(500.0f);
    EXPECT_EQ(LayoutSizeQuery::GetMinWidth(rect), 0.0f) << "a disabled element is not read";

    // Both probes have the same priority, so now the larger value decides: 120 against 80, with
    // the second probe named as supplier.
    auto* second = Add<SizeProbe>(object);
    source->preferredHeight = 80.0f;
    second->preferredHeight = 120.0f;
    EXPECT_EQ(LayoutSizeQuery::GetLayoutProperty(rect, &RadirEngine::UI::LayoutCalls::PreferredHeight, 0.0f, &supplier),
        120.0f);
    EXPECT_EQ(supplier, second);
    source->preferredHeight = second->preferredHeight = 100.0f;
    LayoutSizeQuery::GetLayoutProperty(rect, &RadirEngine::UI::LayoutCalls::PreferredHeight, 0.0f, &supplier);
    EXPECT_EQ(supplier, source) << "on equal values the first stays";

    // The only preferred width left is 100, but the minimum is 300, so the preferred query returns
    // the larger of the two.
    source->minWidth = 300.0f;
    source->preferredWidth = 100.0f;
    second->preferredWidth = -1.0f;
    EXPECT_EQ(LayoutSizeQuery::GetPreferredWidth(rect), 300.0f) << "never below the min";
    EXPECT_EQ(LayoutSizeQuery::GetPreferredWidth(nullptr), 0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        // No query answers with -1 here, so an output that the walk left unwritten would fail the
        // comparison below.
        float min = -1.0f, preferred = -1.0f, flexible = -1.0f;
        LayoutSizeQuery::GetAxisSizes(rect, axis, min, preferred, flexible);
        EXPECT_EQ(min, LayoutSizeQuery::GetMinSize(rect, axis)) << "one walk answers as the three queries";
        EXPECT_EQ(preferred, LayoutSizeQuery::GetPreferredSize(rect, axis));
        EXPECT_EQ(flexible, LayoutSizeQuery::GetFlexibleSize(rect, axis));
    }
}

// Searches keep answers between calls: each kind, asked in turn over one object whose components
// are of more classes than an answer is kept for, still answers for each component's own class.
TEST_F(LayoutSizes, AComponentSearchAnswersForEachComponentsOwnClassWhateverWasAskedBefore)
{
    Radir::GameObject& object = NewRect("Object");
    RadirEngine::RectTransform* rect = RectOf(object);
    Add<LayoutElement>(object);
    Add<SizeProbe>(object);
    Add<DriverProbe>(object);
    Add<SelfDriverProbe>(object);
    Add<GroupProbe>(object);
    Add<IgnoreProbe>(object);
    Add<HorizontalLayoutGroup>(object);
    // A second component of a class that is already present: an answer kept for the class must
    // still yield both instances, each in its place.
    Add<SizeProbe>(object);
    managed::Class* kinds[] = {managed::ClassOf<RadirEngine::UI::ILayoutSizeSource>(),
        managed::ClassOf<RadirEngine::UI::ILayoutDriver>(), managed::ClassOf<RadirEngine::UI::ILayoutIgnorable>(),
        managed::ClassOf<RadirEngine::UI::ILayoutSelfDriver>(), managed::ClassOf<RadirEngine::UI::ILayoutGroupDriver>(),
        managed::ClassOf<SizeProbe>(), managed::ClassOf<RadirEngine::RectTransform>(),
        managed::ClassOf<RadirEngine::Component>()};
    auto* all = managed::List<RadirEngine::Component*>::New();
    LayoutSizeQuery::CollectComponents(rect, managed::ClassOf<RadirEngine::Component>(), all);
    ASSERT_EQ(all->get_Count(), 9) << "the rect and the eight added";
    auto* found = managed::List<RadirEngine::Component*>::New();
    // From the second round on, each kind is asked again after the seven others, so an answer kept
    // for the wrong kind would show.
    for (int round = 0; round < 3; ++round)
    {
        for (managed::Class* kind : kinds)
        {
            // The same list is passed each time. The exact comparison below also fails if entries
            // of the previous kind stay in it.
            LayoutSizeQuery::CollectComponents(rect, kind, found);
            std::vector<managed::Object*> expected;
            for (int32_t i = 0; i < all->get_Count(); ++i)
            {
                // The expectation comes from a direct instance test on each component in component
                // order, so it does not depend on the search being tested.
                if (managed::IsInstanceOf(all->get_Item(i), kind))
                    expected.push_back(all->get_Item(i));
            }
            std::vector<managed::Object*> actual;
            for (int32_t i = 0; i < found->get_Count(); ++i)
                actual.push_back(found->get_Item(i));
            EXPECT_EQ(actual, expected) << kind->GetName() << ", round " << round;
        }
    }
}

// Scripts ask with a selector delegate, in both forms; the source output names the winner.
TEST_F(LayoutSizes, ScriptsQueryAPropertyThroughASelectorDelegate)
{
    managed::Class* query = managed::ClassOf<LayoutSizeQuery>();
    // Two static methods share the name and are told apart by parameter count: four with the
    // source output, three without it.
    EXPECT_NE(query->FindMethod("GetLayoutProperty", 4, managed::kSearchStaticOnly), nullptr);
    EXPECT_NE(query->FindMethod("GetLayoutProperty", 3, managed::kSearchStaticOnly), nullptr);

    Radir::GameObject& object = NewRect("Object");
    RadirEngine::RectTransform* rect = RectOf(object);
    auto* low = Add<SizeProbe>(object);
    auto* high = Add<SizeProbe>(object);
    low->preferredHeight = 80.0f;
    high->preferredHeight = 120.0f;
    const managed::Method* read
        = managed::ClassOf<SizeProbe>()->FindMethod("ReadPreferredHeight", 1, managed::kSearchStaticOnly);
    ASSERT_NE(read, nullptr);
    // ReadPreferredHeight is static, so the delegate is made with a null target.
    auto* selector = static_cast<RadirEngine::UI::LayoutPropertySelector*>(
        managed::CreateDelegate(managed::ClassOf<RadirEngine::UI::LayoutPropertySelector>(), nullptr, read));
    RadirEngine::UI::ILayoutSizeSource* source = nullptr;
    EXPECT_EQ(LayoutSizeQuery::GetLayoutPropertyWithSource(rect, selector, 0.0f, source), 120.0f);
    EXPECT_EQ(static_cast<managed::Object*>(source), high);
    EXPECT_EQ(LayoutSizeQuery::GetLayoutPropertyOf(rect, selector, 0.0f), 120.0f);
    // A null rect gives 0, not the default of 5 that was passed in, and it also clears the source
    // left by the earlier call.
    EXPECT_EQ(LayoutSizeQuery::GetLayoutPropertyWithSource(nullptr, selector, 5.0f, source), 0.0f);
    EXPECT_EQ(source, nullptr);
    // The rect has sources to ask here, and a null selector shows up as a managed exception, which
    // CatchManaged turns into a value that can be compared.
    const auto raised
        = ScriptApiTests::CatchManaged([&] { LayoutSizeQuery::GetLayoutPropertyOf(rect, nullptr, 0.0f); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
}

TEST_F(LayoutSizes, AnElementMarksOnlyWhenAValueChangesAndWhileActive)
{
    Radir::GameObject& group = NewRect("Group");
    Add<GroupProbe>(group);
    Radir::GameObject& child = NewRect("Child", &group);
    auto* element = Add<LayoutElement>(child);
    // Drains whatever the setup queued, so that the counts below come from the setters alone.
    Update();
    ASSERT_EQ(QueuedLayoutCount(), 0);
    element->set_flexibleWidth(-1.0f);
    EXPECT_EQ(QueuedLayoutCount(), 0) << "the value it already has";
    element->set_flexibleWidth(2.0f);
    ASSERT_EQ(QueuedLayoutCount(), 1);
    // The value changed on the child, but the queued rect is the group above it, since that is
    // where the relayout has to start.
    EXPECT_EQ(QueuedLayoutTransform(0), RectOf(group));
    Update();
    SetEnabled(element, false); // its disable message marks while it is no longer active
    // The value does change here, from unset to 4, so it is the inactive state alone that keeps
    // the mark back.
    element->set_minHeight(4.0f);
    EXPECT_EQ(QueuedLayoutCount(), 0);
}

class LayoutScheduling : public WidgetsTests::LayoutTest
{
};

// The class initialiser makes the record pool and subscribes to the reapply event, so a reapply
// that comes before any mark is heard.
TEST_F(LayoutScheduling, TheClassInitialiserMakesThePoolAndTheReapplySubscription)
{
    managed::Exception* exception = nullptr;
    // Run explicitly so that the pool and the subscription exist before the first mark. A failure
    // inside the initialiser is reported through the exception pointer.
    managed::ClassOf<LayoutRebuildEntry>()->RunStaticConstructor(&exception);
    ASSERT_EQ(exception, nullptr);
    EXPECT_NE(LayoutRebuildEntry::s_Pool, nullptr);
    Radir::GameObject& group = NewRect("Group");
    Radir::GameObject& child = NewRect("Child", &group);
    Add<GroupProbe>(group);
    Update();
    // The reapply is the first thing here that asks for a layout of the child, and the
    // subscription turns it into a mark that climbs to the group.
    RadirEngine::RectTransform::SendReapplyDrivenProperties(RectOf(child));
    ASSERT_EQ(QueuedLayoutCount(), 1);
    EXPECT_EQ(QueuedLayoutTransform(0), RectOf(group));
}

// The engine's own reapply (a loaded or deactivated rect) reaches the managed event.
TEST_F(LayoutScheduling, TheEnginesReapplyOfARectReachesTheManagedEvent)
{
    managed::Exception* exception = nullptr;
    managed::ClassOf<LayoutRebuildEntry>()->RunStaticConstructor(&exception);
    ASSERT_EQ(exception, nullptr);
    Radir::GameObject& group = NewRect("Group");
    Radir::GameObject& child = NewRect("Child", &group);
    Add<GroupProbe>(group);
    Update();
    ASSERT_EQ(QueuedLayoutCount(), 0);
    auto* native = UI::RectTransform::FromTransform(child.GetTransform());
    ASSERT_NE(native, nullptr);
    // Sent on the native rect, not on the managed one as in the test above, so the message has to
    // cross to the managed subscribers before anything is queued.
    native->SendReapplyDrivenProperties();
    ASSERT_EQ(QueuedLayoutCount(), 1);
    EXPECT_EQ(QueuedLayoutTransform(0), RectOf(group));
    Update();
}

// A mark climbs through the parents for as long as each one carries an enabled group, and the last
// one reached becomes the root. From Leaf that is Inner, Middle, then Outer.
TEST_F(LayoutScheduling, AMarkQueuesOneRecordForTheOutermostGroupOfAnUnbrokenChain)
{
    Radir::GameObject& outer = NewRect("Outer");
    Radir::GameObject& middle = NewRect("Middle", &outer);
    Radir::GameObject& inner = NewRect("Inner", &middle);
    Radir::GameObject& leaf = NewRect("Leaf", &inner);
    Radir::GameObject& sibling = NewRect("Sibling", &inner);
    Add<GroupProbe>(outer);
    auto* middleGroup = Add<GroupProbe>(middle);
    Add<GroupProbe>(inner);

    LayoutRebuildEntry::MarkForRebuild(RectOf(leaf));
    // Sibling climbs to the same root as Leaf, so this mark and the next find Outer already queued
    // and add nothing.
    LayoutRebuildEntry::MarkForRebuild(RectOf(sibling));
    LayoutRebuildEntry::MarkForRebuild(RectOf(leaf));
    ASSERT_EQ(QueuedLayoutCount(), 1);
    EXPECT_EQ(QueuedLayoutTransform(0), RectOf(outer));
    EXPECT_EQ(LayoutRebuildEntry::GetPool()->get_countActive(), 1) << "refused records go back to the pool";
    Update();
    // The rebuild returns the last record as well. A count above zero here would mean that each
    // rebuild leaks one.
    EXPECT_EQ(LayoutRebuildEntry::GetPool()->get_countActive(), 0);
    RadirEngine::RectTransform::SendReapplyDrivenProperties(RectOf(leaf));
    ASSERT_EQ(QueuedLayoutCount(), 1) << "driven properties applied again mark the rect";
    EXPECT_EQ(QueuedLayoutTransform(0), RectOf(outer));
    Update();

    SetEnabled(middleGroup, false); // a disabled group breaks the chain below it
    // The climb now ends at Inner: Middle no longer counts as a group, and Outer is not reached
    // although its own group is still enabled.
    LayoutRebuildEntry::MarkForRebuild(RectOf(leaf));
    ASSERT_EQ(QueuedLayoutCount(), 1);
    EXPECT_EQ(QueuedLayoutTransform(0), RectOf(inner));
    Update();

    Radir::GameObject& lone = NewRect("Lone");
    LayoutRebuildEntry::MarkForRebuild(RectOf(lone));
    EXPECT_EQ(QueuedLayoutCount(), 0) << "no group above and no driver of its own";
    // A driver on the rect itself makes it a valid root, even with no group above it.
    Add<DriverProbe>(lone);
    Update();
    LayoutRebuildEntry::MarkForRebuild(RectOf(lone));
    EXPECT_EQ(QueuedLayoutCount(), 1);
    // A null rect is accepted and queues nothing, so the count stays at the one from the mark
    // before.
    LayoutRebuildEntry::MarkForRebuild(nullptr);
    EXPECT_EQ(QueuedLayoutCount(), 1);
}

// Root
//   A (sizes, driver)      B (self driver, driver, sizes)
//   └ A1 (sizes)           └ Plain (transform)
//                              └ Hidden (sizes, driver)
//   C (no sources or drivers)
//   └ C1 (sizes, driver)
TEST_F(LayoutScheduling, SizesAreCalculatedBottomUpAndAppliedTopDownAxisByAxis)
{
    Radir::GameObject& root = NewRect("Root");
    Radir::GameObject& a = NewRect("A", &root);
    Radir::GameObject& a1 = NewRect("A1", &a);
    Radir::GameObject& b = NewRect("B", &root);
    Radir::GameObject& plain = NewPlain("Plain", &b);
    Radir::GameObject& hidden = NewRect("Hidden", &plain);
    Radir::GameObject& c = NewRect("C", &root);
    Radir::GameObject& c1 = NewRect("C1", &c);
    Add<SizeProbe>(root);
    Add<DriverProbe>(root);
    Add<SizeProbe>(a);
    Add<DriverProbe>(a);
    Add<SizeProbe>(a1);
    Add<DriverProbe>(b);
    Add<SelfDriverProbe>(b);
    Add<SizeProbe>(b);
    Add<SizeProbe>(hidden);
    Add<DriverProbe>(hidden);
    Add<SizeProbe>(c1);
    Add<DriverProbe>(c1);
    // Empties the queue and the log, so that the log compared below holds the forced rebuild
    // alone.
    Update();
    TakeLog();

    LayoutRebuildEntry::ForceRebuildNow(RectOf(root));
    // Each axis is calculated children first (A1, A, B, Root) and then applied parents first. On B
    // the self driver runs before the plain driver, although the plain one was added first. Hidden
    // is missing because Plain, between it and B, has no rect, and C1 is missing because C has
    // nothing that takes part. The vertical passes wait for the horizontal ones, so heights can
    // depend on final widths.
    const Log expected = {"A1:calcH", "A:calcH", "B:calcH", "Root:calcH", "Root:setH", "A:setH", "B:selfH", "B:setH",
        "A1:calcV", "A:calcV", "B:calcV", "Root:calcV", "Root:setV", "A:setV", "B:selfV", "B:setV"};
    EXPECT_EQ(TakeLog(), expected);
    EXPECT_EQ(QueuedLayoutCount(), 0) << "an immediate rebuild does not queue";

    // Only the layout stage does anything.
    auto* entry = LayoutRebuildEntry::GetPool()->Get();
    entry->Initialize(RectOf(root));
    // Stage 1 is left out because it is the layout stage. The others must return without a single
    // call to a probe.
    for (int stage : {0, 2, 3, 4})
        entry->Rebuild(RadirEngine::UI::CanvasUpdateStage(stage));
    LayoutRebuildEntry::GetPool()->Release(entry);
    EXPECT_TRUE(TakeLog().empty());
}

// A component added, switched or removed by one step of a rebuild is seen by the later steps as
// by a fresh rebuild: the group's horizontal step changes the first child's size source before
// the vertical sizes are asked. Root 100 high, no spacing, both children expanded: a preferred
// height of 30 on the first gives it 30 + (100 - 30) / 2, without one each child gets half.
TEST_F(LayoutScheduling, AComponentChangedDuringARebuildIsSeenByItsLaterSteps)
{
    enum class Change
    {
        Add,
        Enable,
        Disable,
        Remove,
    };
    const struct
    {
        Change change;
        float firstHeight;
    } cases[] = {{Change::Add, 65.0f}, {Change::Enable, 65.0f}, {Change::Disable, 50.0f}, {Change::Remove, 50.0f}};
    for (const auto& c : cases)
    {
        Radir::GameObject& root = NewRect("Root");
        Add<RadirEngine::UI::VerticalLayout>(root);
        Add<StepHookDriver>(root);
        Radir::GameObject& first = NewRect("First", &root);
        NewRect("Second", &root);
        SizeProbe* source = nullptr;
        // The other three changes need a source to act on. It starts disabled for Enable and
        // enabled for Disable and Remove.
        if (c.change != Change::Add)
        {
            source = Add<SizeProbe>(first);
            source->preferredHeight = 30.0f;
            SetEnabled(source, c.change != Change::Enable);
        }
        bool changed = false;
        // The hook runs inside the horizontal apply pass, after the rebuild has already searched
        // the children for their horizontal sizes, so the vertical pass could meet an outdated
        // answer.
        StepHookDriver::DuringHorizontal = [&]
        {
            // The hook fires in the second rebuild too. Without the flag, Add would put a second
            // source on the child and Remove would act on a destroyed one.
            if (std::exchange(changed, true))
                return;
            if (c.change == Change::Add)
                Add<SizeProbe>(first)->preferredHeight = 30.0f;
            else if (c.change == Change::Remove)
                DestroyObjectWithChecks(ScriptingObjectGetCachedPtr(source), true);
            else
                SetEnabled(source, c.change == Change::Enable);
        };
        LayoutRebuildEntry::ForceRebuildNow(RectOf(root));
        EXPECT_EQ(Size(first, 1), c.firstHeight) << "change " << int(c.change);
        // This rebuild starts with the change already in place, so its height is the reference
        // that the changed rebuild has to match.
        LayoutRebuildEntry::ForceRebuildNow(RectOf(root));
        EXPECT_EQ(Size(first, 1), c.firstHeight) << "change " << int(c.change) << ", rebuilt afresh";
        DestroyRoot(root);
    }
    // The static hook holds references to locals of the loop, which are gone by now, so it must
    // not stay set for later tests.
    StepHookDriver::DuringHorizontal = nullptr;
}

// A size query of one child that changes the next child's components: the group's next ask,
// for that child, sees the change.
TEST_F(LayoutScheduling, AComponentChangedBySiblingsSizeQueryIsSeenByTheNextAsk)
{
    const struct
    {
        bool add;
        // The first child gives 30 and the second 20, so 50 when the second has a source by the
        // time it is asked, and 30 when its source was switched off before that.
        float totalPreferredHeight;
    } cases[] = {{true, 50.0f}, {false, 30.0f}};
    for (const auto& c : cases)
    {
        Radir::GameObject& root = NewRect("Root");
        Add<RadirEngine::UI::VerticalLayout>(root);
        Radir::GameObject& first = NewRect("First", &root);
        Radir::GameObject& second = NewRect("Second", &root);
        SizeProbe* asking = Add<SizeProbe>(first);
        asking->preferredHeight = 30.0f;
        SizeProbe* next = nullptr;
        if (!c.add)
        {
            next = Add<SizeProbe>(second);
            next->preferredHeight = 20.0f;
        }
        bool changed = false;
        // The hook is static and so shared by the SizeProbe components. It changes Second while
        // First is being asked, and the flag limits this to the first read.
        SizeProbe::DuringPreferredHeight = [&]
        {
            if (std::exchange(changed, true))
                return;
            if (c.add)
                Add<SizeProbe>(second)->preferredHeight = 20.0f;
            else
                SetEnabled(next, false);
        };
        LayoutRebuildEntry::ForceRebuildNow(RectOf(root));
        // Cleared before the query below reads the preferred heights again, and before the
        // captured locals go out of scope.
        SizeProbe::DuringPreferredHeight = nullptr;
        // Guards against an empty pass: if the hook had never run, the total would say nothing
        // about a change during the query.
        EXPECT_TRUE(changed);
        EXPECT_EQ(LayoutSizeQuery::GetPreferredHeight(RectOf(root)), c.totalPreferredHeight) << "added " << c.add;
        DestroyRoot(root);
    }
}

// Relayouts keep the component searches' answers from one to the next: a component added,
// switched or removed between two is seen by the second. The same root and children as above.
TEST_F(LayoutScheduling, AComponentChangedBetweenRebuildsIsSeenByTheNext)
{
    const struct
    {
        const char* change;
        bool sourceBefore;
        bool enabledBefore;
        // The first child's height after each of the two rebuilds: 65 while it has an enabled
        // source, 50 while it has none.
        float heightBefore;
        float heightAfter;
    } cases[] = {{"add", false, false, 50.0f, 65.0f}, {"enable", true, false, 50.0f, 65.0f},
        {"disable", true, true, 65.0f, 50.0f}, {"remove", true, true, 65.0f, 50.0f}};
    for (const auto& c : cases)
    {
        Radir::GameObject& root = NewRect("Root");
        Add<RadirEngine::UI::VerticalLayout>(root);
        Radir::GameObject& first = NewRect("First", &root);
        NewRect("Second", &root);
        SizeProbe* source = nullptr;
        if (c.sourceBefore)
        {
            source = Add<SizeProbe>(first);
            source->preferredHeight = 30.0f;
            SetEnabled(source, c.enabledBefore);
        }
        // Fills the kept answers. Without this rebuild the second one would have nothing outdated
        // to reuse, and the test would prove little.
        LayoutRebuildEntry::ForceRebuildNow(RectOf(root));
        ASSERT_EQ(Size(first, 1), c.heightBefore) << c.change;
        // Enable and disable share the last branch, which flips the state the source started in.
        if (!c.sourceBefore)
            Add<SizeProbe>(first)->preferredHeight = 30.0f;
        else if (std::string(c.change) == "remove")
            DestroyObjectWithChecks(ScriptingObjectGetCachedPtr(source), true);
        else
            SetEnabled(source, !c.enabledBefore);
        LayoutRebuildEntry::ForceRebuildNow(RectOf(root));
        EXPECT_EQ(Size(first, 1), c.heightAfter) << c.change;
        DestroyRoot(root);
    }
}

TEST_F(LayoutScheduling, ADestroyedRootIsDroppedAndItsRecordReturns)
{
    Radir::GameObject& root = NewRect("Root");
    Add<DriverProbe>(root);
    Update();
    LayoutRebuildEntry::MarkForRebuild(RectOf(root));
    ASSERT_EQ(QueuedLayoutCount(), 1);
    // The queued record now refers to a destroyed rect. The next Update() has to drop it and still
    // return it to the pool, without calling a driver.
    DestroyRoot(root);
    Update();
    EXPECT_EQ(QueuedLayoutCount(), 0);
    EXPECT_EQ(LayoutRebuildEntry::GetPool()->get_countActive(), 0);
    EXPECT_TRUE(TakeLog().empty());
}

class LayoutGroupBase : public WidgetsTests::LayoutTest
{
};

TEST_F(LayoutGroupBase, ChildrenAreTheActiveRectChildrenThatNoIgnorableLeavesOut)
{
    Radir::GameObject& group = NewRect("Group");
    auto* layout = Add<HorizontalLayoutGroup>(group);
    Radir::GameObject& plainChild = NewRect("Plain", &group);
    Radir::GameObject& inactive = NewRect("Inactive", &group);
    inactive.Deactivate(Radir::kNormalDeactivate);
    Radir::GameObject& ignored = NewRect("Ignored", &group);
    Add<IgnoreProbe>(ignored)->ignore = true;
    Radir::GameObject& mixed = NewRect("Mixed", &group);
    // One component asks to be left out and the other does not. A single one that does not is
    // enough to keep the child in.
    Add<IgnoreProbe>(mixed)->ignore = true;
    Add<IgnoreProbe>(mixed);
    Radir::GameObject& disabledElement = NewRect("DisabledElement", &group);
    auto* element = Add<LayoutElement>(disabledElement);
    // The element is disabled and its child is still left out, so this check reads disabled
    // components, unlike the size queries.
    element->set_ignoreLayout(true);
    SetEnabled(element, false);
    // Has a plain transform and no rect, so it cannot be a layout child.
    NewPlain("Transform", &group);

    layout->CollectChildren();
    std::vector<RadirEngine::RectTransform*> children;
    for (int32_t i = 0; i < layout->GetChildren()->get_Count(); ++i)
        children.push_back(layout->GetChildren()->get_Item(i));
    // The exact comparison also fixes the order, which is that of the siblings under the group.
    const std::vector<RadirEngine::RectTransform*> expected = {RectOf(plainChild), RectOf(mixed)};
    EXPECT_EQ(children, expected);
}

// The space left after padding and content is shared out by the alignment: none of it before the
// block at the start, half at the centre, all at the end.
TEST_F(LayoutGroupBase, TheStartOffsetPlacesTheBlockByTheAlignment)
{
    Radir::GameObject& group = NewRect("Group", nullptr, 100.0f, 100.0f);
    auto* layout = Add<HorizontalLayoutGroup>(group);
    struct Case
    {
        // Runs from 0 to 8, three to a row: the remainder by 3 gives the horizontal place and the
        // quotient the vertical one. Alignment 5 on axis 1 is the middle row: 100 - (40 + 20)
        // leaves 40, half of it is 20, and the padding of 10 makes 30.
        int alignment;
        int axis;
        int padLeftOrTop;
        int padRightOrBottom;
        float required;
        float expected;
    };
    const Case cases[] = {
        {4, 0, 10, 10, 50.0f, 25.0f},
        {8, 1, 5, 5, 30.0f, 65.0f},
        {0, 0, 7, 3, 50.0f, 7.0f},
        {0, 1, 6, 2, 50.0f, 6.0f},
        {8, 0, 10, 10, 50.0f, 40.0f},
        {4, 0, 10, 10, 120.0f, -10.0f}, // larger than the rect: before the padding edge
        {5, 1, 10, 10, 40.0f, 30.0f},
    };
    for (const Case& c : cases)
    {
        RadirEngine::RectOffset* padding = layout->GetPadding();
        // Only the tested axis gets padding and the other is zeroed, so a mix-up of the axes would
        // change the result.
        padding->set_left(c.axis == 0 ? c.padLeftOrTop : 0);
        padding->set_right(c.axis == 0 ? c.padRightOrBottom : 0);
        padding->set_top(c.axis == 1 ? c.padLeftOrTop : 0);
        padding->set_bottom(c.axis == 1 ? c.padRightOrBottom : 0);
        layout->SetChildAlignment(c.alignment);
        EXPECT_FLOAT_EQ(layout->GetStartOffset(c.axis, c.required), c.expected)
            << "alignment " << c.alignment << " axis " << c.axis;
    }
}

TEST_F(LayoutGroupBase, OnlyARootGroupReactsToItsOwnResizeAndDisablingMarksAlways)
{
    Radir::GameObject& outer = NewRect("Outer", nullptr, 300.0f, 300.0f);
    auto* outerLayout = Add<HorizontalLayoutGroup>(outer);
    Radir::GameObject& nested = NewRect("Nested", &outer);
    Add<HorizontalLayoutGroup>(nested);
    Update();
    ASSERT_EQ(QueuedLayoutCount(), 0);

    // The outer group has already been laid out, so a count above zero here could come only from
    // the nested group reacting to its own size.
    RectOf(nested)->set_sizeDelta({40.0f, 40.0f});
    EXPECT_EQ(QueuedLayoutCount(), 0) << "a nested group is sized by its parent's layout";
    RectOf(outer)->set_sizeDelta({310.0f, 300.0f});
    ASSERT_EQ(QueuedLayoutCount(), 1);
    EXPECT_EQ(QueuedLayoutTransform(0), RectOf(outer));
    Update();

    outerLayout->SetPadding(outerLayout->GetPadding());
    outerLayout->SetChildAlignment(0);
    EXPECT_EQ(QueuedLayoutCount(), 0) << "the values it already holds";
    SetEnabled(outerLayout, false);
    EXPECT_EQ(QueuedLayoutCount(), 0) << "no enabled driver is left: nothing to rebuild";
    // Outer's group is disabled by now, so Third has no group above it and is its own layout root.
    Radir::GameObject& third = NewRect("Third", &outer);
    auto* group = Add<HorizontalLayoutGroup>(third);
    // This driver stays enabled when the group is switched off, so the rect still has something to
    // rebuild and the mark is not dropped.
    Add<DriverProbe>(third);
    Update();
    SetEnabled(group, false);
    ASSERT_EQ(QueuedLayoutCount(), 1) << "the disabled group still marks its rect";
    EXPECT_EQ(QueuedLayoutTransform(0), RectOf(third));
}
} // namespace
