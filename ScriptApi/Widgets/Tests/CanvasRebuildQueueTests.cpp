/*
 * Checks the order and the limits of a canvas update: layout stages 0 to 2, the layout notices,
 * clipping, then graphic stages 3 and 4 with their notice. Probe elements log each stage as
 * "name:stage" and each notice by name, so one comparison of the log proves both what ran and in
 * which order. The tests queue elements, run an update and drain the log, with some probes
 * queueing, unregistering or raising in the middle of a pass. The last test covers the clip
 * rectangle arithmetic on its own.
 */
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Rebuild/ClipRectMath.h"
#include "ScriptApi/Widgets/Rebuild/ClipperSet.h"

#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Tests/LayoutTestScripts.h"
#include "ScriptApi/Widgets/Tests/LayoutTestSupport.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using RadirEngine::Rect;
using RadirEngine::UI::CanvasElement;
using RadirEngine::UI::CanvasRebuildQueue;
using RadirEngine::UI::ClipperSet;
using RadirEngine::UI::ClipRectMath;
using WidgetsTests::ClipperProbe;
using WidgetsTests::ElementProbe;
using Log = std::vector<std::string>;

class CanvasRebuild : public WidgetsTests::LayoutTest
{
protected:
    ElementProbe* Probe(Radir::GameObject& gameObject) { return Add<ElementProbe>(gameObject); }
    static CanvasElement* E(ElementProbe* probe) { return probe->AsElement(); }
};

// The elements are queued deepest first, so the parent-first order in the log must come from
// sorting and not from the order of registration.
TEST_F(CanvasRebuild, ParentsRebuildBeforeChildrenInEveryLayoutStageAndEachElementOnce)
{
    Radir::GameObject& parent = NewRect("Parent");
    Radir::GameObject& child = NewRect("Child", &parent);
    Radir::GameObject& grandchild = NewRect("Grandchild", &child);
    ElementProbe* deep = Probe(grandchild);
    ElementProbe* middle = Probe(child);
    ElementProbe* top = Probe(parent);
    EXPECT_TRUE(CanvasRebuildQueue::RegisterForLayoutRebuild(E(deep)));
    // Both forms of registration return true when the element was added and false when it was
    // already queued. The layout and graphic queues are separate, so the middle element may be in
    // both.
    EXPECT_TRUE(CanvasRebuildQueue::TryRegisterForLayoutRebuild(E(middle)));
    EXPECT_FALSE(CanvasRebuildQueue::RegisterForLayoutRebuild(E(deep))) << "queued once";
    EXPECT_TRUE(CanvasRebuildQueue::RegisterForLayoutRebuild(E(top)));
    EXPECT_TRUE(CanvasRebuildQueue::RegisterForGraphicRebuild(E(middle)));
    EXPECT_FALSE(CanvasRebuildQueue::TryRegisterForGraphicRebuild(E(middle)));

    Update();
    // Every element finishes a stage before any enters the next, and the layout notices wait until
    // all three stages are done. Only the middle element was queued for graphics, so stages 3 and
    // 4 show it alone.
    const Log expected = {"Parent:0", "Child:0", "Grandchild:0", "Parent:1", "Child:1", "Grandchild:1", "Parent:2",
        "Child:2", "Grandchild:2", "Parent:layoutComplete", "Child:layoutComplete", "Grandchild:layoutComplete",
        "Child:3", "Child:4", "Child:graphicComplete"};
    EXPECT_EQ(TakeLog(), expected);
    Update();
    EXPECT_TRUE(TakeLog().empty()) << "both queues are empty after an update";
}

TEST_F(CanvasRebuild, ADestroyedElementIsDroppedWithItsNoticeAndNeverRebuilt)
{
    Radir::GameObject& a = NewRect("A");
    Radir::GameObject& b = NewRect("B");
    ElementProbe* gone = Probe(a);
    ElementProbe* kept = Probe(b);
    CanvasRebuildQueue::RegisterForLayoutRebuild(E(gone));
    CanvasRebuildQueue::RegisterForLayoutRebuild(E(kept));
    CanvasRebuildQueue::RegisterForGraphicRebuild(E(gone));
    // Destroyed while still in both queues, so the update has to deal with entries whose object is
    // gone.
    DestroyRoot(a);

    Update();
    // A destroyed probe has no name to give and logs "?". Both of its notices come before the
    // first stage of the surviving element, so both queues are cleaned before any rebuilding
    // starts.
    const Log expected = {"?:layoutComplete", "?:graphicComplete", "B:0", "B:1", "B:2", "B:layoutComplete"};
    EXPECT_EQ(TakeLog(), expected);
}

TEST_F(CanvasRebuild, QueueingDuringLayoutJoinsTheFrameAndDuringGraphicsIsRefused)
{
    Radir::GameObject& a = NewRect("A");
    Radir::GameObject& b = NewRect("B");
    ElementProbe* first = Probe(a);
    ElementProbe* late = Probe(b);
    // The first probe queues the second from within its own layout rebuild, and itself again from
    // within its graphic rebuild.
    first->queueDuringLayout = late;
    first->queueGraphicDuringGraphic = true;
    CanvasRebuildQueue::RegisterForLayoutRebuild(E(first));
    CanvasRebuildQueue::RegisterForGraphicRebuild(E(first));

    BindingTests::LogEntries entries;
    Update();
    // "B:0" stands before "A:1", so the late element still takes part in the very stage that
    // queued it. The graphic request is turned down during stage 3, yet the element's own stage 4
    // and notice still follow.
    const Log expected = {"A:0", "B:0", "A:1", "B:1", "A:2", "B:2", "A:layoutComplete", "B:layoutComplete", "A:3",
        "A:refused", "A:4", "A:graphicComplete"};
    EXPECT_EQ(TakeLog(), expected);
    // Both counts match fragments of the refusal message, which must appear once and carry the
    // element's name.
    EXPECT_EQ(CountLogged("for graphic rebuild while we are already inside a graphic rebuild loop"), 1);
    EXPECT_EQ(CountLogged("Trying to add A"), 1) << "the element is named";
}

// Unregistering covers both queues in one call, and in the graphic pass the two halves behave
// differently.
TEST_F(CanvasRebuild, UnregisteringDuringGraphicsLogsThatSideButLeavesTheLayoutSide)
{
    Radir::GameObject& a = NewRect("A");
    ElementProbe* probe = Probe(a);
    probe->unregisterDuringGraphic = true;
    CanvasRebuildQueue::RegisterForGraphicRebuild(E(probe));
    BindingTests::LogEntries entries;
    Update();
    EXPECT_EQ(CountLogged("from the rebuild list while a rebuild loop is running"), 1);
    // The layout notice falls between stages 3 and 4, which shows that the layout half went
    // through during the pass. The graphic half was refused, so stage 4 and the graphic notice
    // still happen.
    const Log expected = {"A:3", "A:layoutComplete", "A:4", "A:graphicComplete"};
    EXPECT_EQ(TakeLog(), expected);

    // Outside the passes both sides go quietly.
    CanvasRebuildQueue::RegisterForLayoutRebuild(E(probe));
    CanvasRebuildQueue::RegisterForGraphicRebuild(E(probe));
    // With no pass running, the element leaves both queues and gets both notices at once; the
    // update that follows has no stage left to run for it.
    CanvasRebuildQueue::Unregister(E(probe));
    Update();
    const Log removed = {"A:layoutComplete", "A:graphicComplete"};
    EXPECT_EQ(TakeLog(), removed);
}

TEST_F(CanvasRebuild, ARaisingRebuildIsLoggedAndThePassGoesOn)
{
    Radir::GameObject& a = NewRect("A");
    Radir::GameObject& b = NewRect("B");
    ElementProbe* raising = Probe(a);
    ElementProbe* other = Probe(b);
    // The exception comes in the middle layout stage, so there is still a stage after it that can
    // show whether the pass survived.
    raising->raiseAtStage = 1;
    CanvasRebuildQueue::RegisterForLayoutRebuild(E(raising));
    CanvasRebuildQueue::RegisterForLayoutRebuild(E(other));
    BindingTests::LogEntries entries;
    Update();
    EXPECT_EQ(CountLogged("rebuild failed"), 1);
    const Log log = TakeLog();
    // Stage 2 must run for the other element and also for the one that raised, because a failure
    // costs an element only the stage it failed in.
    EXPECT_EQ(std::count(log.begin(), log.end(), "B:2"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A:2"), 1);
    // If the exception left either flag set, later registrations would be treated as if they came
    // from inside a pass.
    EXPECT_FALSE(CanvasRebuildQueue::IsRebuildingLayout());
    EXPECT_FALSE(CanvasRebuildQueue::IsRebuildingGraphics());
}

TEST_F(CanvasRebuild, ClippersClipOnceBetweenTheLayoutAndGraphicPasses)
{
    Radir::GameObject& a = NewRect("A");
    ElementProbe* probe = Probe(a);
    auto* clipper = managed::New<ClipperProbe>();
    clipper->name = managed::String::NewFromUTF8("mask");
    // While clipping, the clipper queues the probe for a graphic rebuild.
    clipper->queueGraphic = probe;
    ClipperSet::Register(reinterpret_cast<RadirEngine::UI::Clipper*>(clipper));
    // The duplicate and the null registration must both have no effect: the log below holds a
    // single "clip:mask".
    ClipperSet::Register(reinterpret_cast<RadirEngine::UI::Clipper*>(clipper));
    ClipperSet::Register(nullptr);
    CanvasRebuildQueue::RegisterForLayoutRebuild(E(probe));
    Update();
    // The set outlives the update, so the clipper is taken out here, before the second update and
    // the tests that follow.
    ClipperSet::Unregister(reinterpret_cast<RadirEngine::UI::Clipper*>(clipper));
    // Queued for graphics while clipping: rebuilt in the same frame.
    const Log expected = {"A:0", "A:1", "A:2", "A:layoutComplete", "clip:mask", "A:3", "A:4", "A:graphicComplete"};
    EXPECT_EQ(TakeLog(), expected);
    Update();
    EXPECT_TRUE(TakeLog().empty());
}

Rect R(float x, float y, float w, float h)
{
    Rect rect;
    rect.Construct(x, y, w, h);
    return rect;
}

TEST_F(CanvasRebuild, ClipRectsAreTheOverlapOfEveryMaskAndNeedAnArea)
{
    struct Case
    {
        const char* what;
        std::vector<Rect> masks;
        bool valid;
        Rect expected;
    };
    const float nan = std::nanf("");
    // In the nested case x overlaps from 50 to 100 and y from 25 to 75, which gives a 50 by 50
    // rect at (50, 25). Rects that touch at x = 10 overlap with width 0 and count as invalid. For
    // the NaN case the answer must be plain zeros, since a NaN reaching the result would fail
    // every equality check.
    const std::vector<Case> cases = {
        {"no masks", {}, false, R(0, 0, 0, 0)},
        {"one mask", {R(10, 20, 30, 40)}, true, R(10, 20, 30, 40)},
        {"nested", {R(0, 0, 100, 100), R(50, 25, 100, 50)}, true, R(50, 25, 50, 50)},
        {"touching along an edge", {R(0, 0, 10, 10), R(10, 0, 10, 10)}, false, R(0, 0, 0, 0)},
        {"apart", {R(0, 0, 10, 10), R(20, 20, 10, 10)}, false, R(0, 0, 0, 0)},
        {"NaN extent", {R(0, 0, nan, 10)}, false, R(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        auto* list = managed::List<Rect>::New();
        for (const Rect& mask : c.masks)
            list->Add(mask);
        // Starts as the opposite of the expected answer, so the case fails if the call does not
        // write it.
        bool valid = !c.valid;
        Rect clip = ClipRectMath::FindClipRect(list, valid);
        EXPECT_EQ(valid, c.valid) << c.what;
        EXPECT_EQ(clip.GetMinX(), c.expected.m_XMin) << c.what;
        EXPECT_EQ(clip.GetMinY(), c.expected.m_YMin) << c.what;
        EXPECT_EQ(clip.GetWidth(), c.expected.m_Width) << c.what;
        EXPECT_EQ(clip.GetHeight(), c.expected.m_Height) << c.what;
    }
    // Touching rects overlap in a line: width 0, not the empty answer of rects that are apart.
    Rect line = ClipRectMath::IntersectRects(R(0, 0, 10, 10), R(10, 2, 10, 10));
    // The left edge is max(0, 10) = 10 and the right is min(10, 20) = 10, so the width is 0.
    // Vertically, max(0, 2) = 2 to min(10, 12) = 10 leaves a height of 8.
    EXPECT_EQ(line.GetMinX(), 10.0f);
    EXPECT_EQ(line.GetMinY(), 2.0f);
    EXPECT_EQ(line.GetWidth(), 0.0f);
    EXPECT_EQ(line.GetHeight(), 8.0f);
}
} // namespace
