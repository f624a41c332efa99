/*
 * Checks how transforms are linked into a hierarchy: reparenting, sibling order, scene roots,
 * repair of damaged links and lookup by path. Tests build small trees through the fixture, put
 * probes on the transforms whose messages matter, clear the events that building produced, then
 * act and compare the joined event text with an exact expected order. Damaged trees are made by
 * writing father pointers and child lists directly, which skips the checks in SetParent. Scene
 * membership is observed through hooks that hand out FakeScene objects held in two globals, so a
 * test that installs the hooks relies on TearDown to remove them.
 */
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Tests/HierarchyTestSupport.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// A scene as far as the hierarchy sees one: a root list. Handed around as an opaque pointer.
struct FakeScene
{
    // Links the nodes that the transforms carry themselves, which is why a test can ask a
    // transform's own node whether it is in a list.
    List<Transform> roots;
};

// Both globals point at locals of the running test and own nothing. Null means there is no such
// scene at the moment.
FakeScene* gLoadingScene = nullptr;
FakeScene* gActiveScene = nullptr;

RuntimeScene* AsScene(FakeScene* scene)
{
    // The result is never used as a real RuntimeScene here; it is only compared or cast back to
    // FakeScene by the hook below.
    return reinterpret_cast<RuntimeScene*>(scene);
}

const TransformSceneHooks kSceneHooks = {
    [] { return AsScene(gLoadingScene); },
    [] { return AsScene(gActiveScene); },
    [](RuntimeScene* scene, Transform& transform)
    {
        // Linking the node and recording the scene belong together: GetScene reads the second, the
        // root list shows the first, and the scene test checks both.
        reinterpret_cast<FakeScene*>(scene)->roots.push_back(transform.GetSceneRootNode());
        transform.SetSceneInternal(scene);
    },
};

class TransformHierarchyTest : public HierarchyTest
{
protected:
    void TearDown() override
    {
        // The hooks go before the base class tears down, so nothing done there can reach a
        // FakeScene whose test body has already returned.
        SetTransformSceneHooks(nullptr);
        gLoadingScene = nullptr;
        gActiveScene = nullptr;
        HierarchyTest::TearDown();
    }

    Transform& Listening(const char* name, Transform* father = nullptr)
    {
        Transform& transform = MakeTransform(name, father);
        // The probe is added after the transform exists, so a test that compares exact events
        // calls ClearEvents once its tree is built.
        AddProbe(transform.GetGameObject());
        return transform;
    }

    static std::vector<Transform*> Children(const Transform& transform)
    {
        const auto& children = transform.GetChildrenInternal();
        return std::vector<Transform*>(children.begin(), children.end());
    }
};

// ---- Parenting -----------------------------------------------------------------------------

TEST_F(TransformHierarchyTest, ALoopOrAnUnchangedFatherChangesNothing)
{
    // The two refusals differ from the third call: a loop, including a transform as its own
    // father, returns false, while naming the current father returns true. None of them may send a
    // message, not even the one that comes before a change.
    Transform& a = Listening("A");
    Transform& b = Listening("B", &a);
    ClearEvents();
    EXPECT_FALSE(a.SetParent(&b));
    EXPECT_FALSE(a.SetParent(&a));
    EXPECT_TRUE(b.SetParent(&a));
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(Children(a), std::vector<Transform*> {&b});
    EXPECT_EQ(JoinedEvents(), "");
}

TEST_F(TransformHierarchyTest, KeepingTheWorldPoseRewritesTheLocalOne)
{
    Transform& oldFather = Listening("Old");
    oldFather.SetLocalPosition(Vector3f(1, 2, 3));
    Transform& newFather = Listening("New");
    newFather.SetLocalPosition(Vector3f(-4, 0, 1));
    newFather.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.2f));
    newFather.SetLocalScale(Vector3f(2, 2, 2));
    // Moved starts at world (1, 3, 3): Old's (1, 2, 3) plus its own (0, 1, 0). Under New, which is
    // scaled by 2, its local scale has to become a half for the lossy scale to stay one.
    Transform& moved = Listening("Moved", &oldFather);
    moved.SetLocalPosition(Vector3f(0, 1, 0));
    Listening("Leaf", &moved);

    const Vector3f position = moved.GetPosition();
    const Quaternionf rotation = moved.GetRotation();
    ClearEvents();
    ASSERT_TRUE(moved.SetParent(&newFather, kSetParentKeepWorldPose));
    ExpectNear(moved.GetPosition(), position);
    // The absolute value is taken because q and -q are the same rotation, so a dot product of -1
    // is as good as 1.
    EXPECT_NEAR(std::fabs(Dot(moved.GetRotation(), rotation)), 1.0f, 1e-5f);
    ExpectNear(moved.GetLossyScale(), Vector3f::one);
    EXPECT_EQ(Children(oldFather), std::vector<Transform*> {});
    EXPECT_EQ(Children(newFather), std::vector<Transform*> {&moved});

    // The subtree hears before anything changes, then the change, then both fathers.
    EXPECT_EQ(JoinedEvents(),
        "Moved:OnBeforeTransformParentChanged Leaf:OnBeforeTransformParentChanged "
        "Moved:OnTransformChanged:32 Moved:OnTransformParentChanged "
        "Leaf:OnTransformChanged:289 Leaf:OnTransformParentChanged "
        "Old:OnTransformChildrenChanged New:OnTransformChildrenChanged");

    // Keeping the local pose lets the world pose jump, and the message shows it: Moved gets 43,
    // the 32 of the first move plus 11, the value a scale setter sends. Leaf gets the same with
    // 256 added, 299.
    ClearEvents();
    const Vector3f local = moved.GetLocalPosition();
    ASSERT_TRUE(moved.SetParent(&oldFather, kSetParentKeepLocalPose));
    EXPECT_EQ(moved.GetLocalPosition(), local);
    EXPECT_EQ(EventsWith("OnTransformChanged"), "Moved:OnTransformChanged:43 Leaf:OnTransformChanged:299");
}

TEST_F(TransformHierarchyTest, NoReparentingWhileAFatherIsBeingActivated)
{
    Transform& father = Listening("Father");
    Transform& child = Listening("Child", &father);
    Transform& elsewhere = MakeTransform("Elsewhere");
    // Starts as true so that the test also fails if the callback never runs.
    bool result = true;
    // The cast is unchecked, so the probe has to be the component at index 1. Its callback runs in
    // the middle of the father's SetActive below, which is when SetParent has to refuse and log
    // its message once.
    static_cast<ProbeComponent&>(child.GetGameObject().GetComponentAtIndex(1)).onDeactivate
        = [&](ProbeComponent&) { result = child.SetParent(&elsewhere); };
    ConsoleCapture capture;
    father.GetGameObject().SetActive(false);
    EXPECT_FALSE(result);
    EXPECT_EQ(CountOccurrences(
                  capture.Finish(), "Cannot change GameObject hierarchy while activating or deactivating the parent."),
        1);
    EXPECT_EQ(child.GetParent(), &father);
}

TEST_F(TransformHierarchyTest, ParentingUnderAnInactiveFatherDeactivatesTheChild)
{
    Transform& inactive = MakeTransform("Inactive");
    inactive.GetGameObject().SetActive(false);
    Transform& child = Listening("Child");
    ClearEvents();
    child.SetParent(&inactive);
    EXPECT_FALSE(child.GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(EventsWith("deactivate"), "Child:deactivate:0");
    // Only the hierarchy state was switched off by the inactive father. The child's own active
    // flag was left alone, so becoming a root is enough to make it active again.
    child.SetParent(nullptr);
    EXPECT_TRUE(child.GetGameObject().IsActiveInHierarchy());
}

TEST_F(TransformHierarchyTest, RootsJoinTheLoadingSceneFirstAndLeaveWhenParented)
{
    FakeScene loading;
    FakeScene active;
    SetTransformSceneHooks(&kSceneHooks);
    gLoadingScene = &loading;
    gActiveScene = &active;

    // With both scenes set, the loading one wins. Once it is cleared, the next root falls through
    // to the active scene.
    Transform& loaded = MakeTransform("Loaded");
    EXPECT_EQ(loaded.GetScene(), AsScene(&loading));
    gLoadingScene = nullptr;
    Transform& made = MakeTransform("Made");
    EXPECT_EQ(made.GetScene(), AsScene(&active));

    // A child belongs to no root list and reports a null scene. Going back to the root asks the
    // hooks again, and the size of 1 shows that Made is linked once although it joined twice.
    made.SetParent(&loaded);
    EXPECT_FALSE(made.GetSceneRootNode().IsInList());
    EXPECT_EQ(made.GetScene(), nullptr);
    made.SetParent(nullptr);
    EXPECT_EQ(made.GetScene(), AsScene(&active));
    EXPECT_EQ(active.roots.size(), 1u);

    Transform& asset = Make<Transform>();
    // The persistent flag must be set before Reset and OnAfterLoad, since those are the calls that
    // could put a transform without a father into a scene.
    asset.SetIsPersistent(true);
    asset.Reset();
    asset.OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_FALSE(asset.GetSceneRootNode().IsInList());

    DestroyObjectNow(&made.GetGameObject());
    Forget(&made.GetGameObject());
    made.CleanupBeforeDestroy();
    EXPECT_TRUE(active.roots.empty());
}

TEST_F(TransformHierarchyTest, SiblingOrder)
{
    Transform& father = MakeTransform("Father");
    Transform& a = Listening("A", &father);
    Transform& b = Listening("B", &father);
    Transform& c = Listening("C", &father);
    // Each step starts from the order the step before it left, so rows can't be moved or removed
    // alone. From A B C, the largest int and -1 both mean last, giving B C A; index 1 for B in A B
    // C is where it already is and sends nothing; C to 0 turns B C A into C B A. B and C listen
    // too, and stay silent when A moves.
    const struct
    {
        Transform* moved;
        int index;
        std::vector<Transform*> order;
        const char* events;
    } cases[] = {
        {&a, 0x7fffffff, {&b, &c, &a}, "A:OnTransformChanged:128 A:OnTransformParentChanged"},
        {&a, 0, {&a, &b, &c}, "A:OnTransformChanged:128 A:OnTransformParentChanged"},
        {&b, 1, {&a, &b, &c}, ""},
        {&a, -1, {&b, &c, &a}, "A:OnTransformChanged:128 A:OnTransformParentChanged"},
        {&c, 0, {&c, &b, &a}, "C:OnTransformChanged:128 C:OnTransformParentChanged"},
    };
    for (const auto& step : cases)
    {
        ClearEvents();
        step.moved->SetSiblingIndex(step.index);
        EXPECT_EQ(Children(father), step.order) << step.index;
        EXPECT_EQ(JoinedEvents(), step.events) << step.index;
    }
    EXPECT_EQ(c.GetSiblingIndex(), 0);
    EXPECT_EQ(a.GetSiblingIndex(), 2);
}

// An animated root's children are walked every frame: their list starts a cache line however
// many join it.
TEST_F(TransformHierarchyTest, AFathersChildListStartsACacheLine)
{
    Transform& father = MakeTransform("Father");
    for (int i = 0; i < 20; ++i)
    {
        MakeTransform("Child", &father);
        // Checked after each addition, because any of them may move the list to new storage and
        // the alignment has to hold for every block it lands in.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(father.GetChildrenInternal().data()) % 64, 0u) << i;
    }
}

TEST_F(TransformHierarchyTest, RemovingFromTheParentKeepsTheFatherPointerForDestruction)
{
    Transform& father = Listening("Father");
    Transform& child = Listening("Child", &father);
    ClearEvents();
    // Leaves a link with one end: the father no longer lists the child, but the child still points
    // at the father. The messages are those of an ordinary detach, in the same order.
    child.RemoveFromParent(true);
    EXPECT_TRUE(Children(father).empty());
    EXPECT_EQ(child.GetParent(), &father);
    EXPECT_EQ(JoinedEvents(),
        "Child:OnBeforeTransformParentChanged Child:OnTransformChanged:32 Child:OnTransformParentChanged "
        "Father:OnTransformChildrenChanged");
    // Clears the remaining end, so that teardown doesn't meet a child whose father doesn't know
    // it.
    child.SetParentInternal(nullptr);
}

TEST_F(TransformHierarchyTest, HierarchyQueriesAndBroadcasts)
{
    Transform& a = Listening("A");
    Transform& b = Listening("B", &a);
    Transform& c = Listening("C", &b);
    Transform& d = Listening("D", &a);
    // The tree is A with children B and D, and C under B. IsChildOf counts a transform as its own
    // child, depth counts the steps up to the root, and a path leaves out the ancestor it is
    // relative to, so it is empty for the ancestor itself.
    EXPECT_EQ(&c.GetRoot(), &a);
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_TRUE(c.IsChildOf(c));
    EXPECT_FALSE(a.IsChildOf(c));
    EXPECT_FALSE(d.IsChildOf(b));
    EXPECT_EQ(c.GetHierarchyDepth(), 2);
    EXPECT_EQ(CalculateTransformPath(c, &a), "B/C");
    EXPECT_EQ(CalculateTransformPath(c, nullptr), "A/B/C");
    EXPECT_EQ(CalculateTransformPath(a, &a), "");

    ClearEvents();
    MessageArgument argument;
    // The order is depth first with the father ahead of its children: C, below B, hears before B's
    // sibling D.
    a.BroadcastMessageToHierarchy(kLayersChanged, argument);
    EXPECT_EQ(JoinedEvents(), "A:OnLayersChanged B:OnLayersChanged C:OnLayersChanged D:OnLayersChanged");
}

// ---- Repair of loaded links ----------------------------------------------------------------

TEST_F(TransformHierarchyTest, LoadedChildListsAreRepaired)
{
    Transform& father = MakeTransform("Father");
    Transform& child = MakeTransform("Child", &father);
    Transform& stranger = MakeTransform("Stranger");
    Transform& orphan = MakeTransform("Orphan");
    // A live reference to the father's own list. With the pushes it reads child, null, child,
    // stranger, child, and no transform is told.
    auto& children = father.GetChildrenInternal();
    children.push_back(nullptr);
    children.push_back(&child);
    children.push_back(&stranger);
    children.push_back(&child);
    orphan.SetParentInternal(&father); // the father does not list it

    ConsoleCapture capture;
    // The father is repaired first and drops the null, the stranger, whose father is not this one,
    // and both extra links to the child; the two extras give one message. The orphan's own check
    // then appends it, hence child before orphan.
    father.CheckConsistency();
    orphan.CheckConsistency();
    const std::string& out = capture.Finish();
    EXPECT_EQ(CountOccurrences(out, "CheckConsistency: Transform child can't be loaded"), 1);
    EXPECT_EQ(CountOccurrences(out, "CheckConsistency: Transform child has another parent"), 1);
    EXPECT_EQ(CountOccurrences(out,
                  "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links "
                  "from parent"),
        1);
    EXPECT_EQ(Children(father), (std::vector<Transform*> {&child, &orphan}));
}

// Waking walks the hierarchy (a canvas broadcasts through its children as it wakes), so a file's
// child list that holds a child which did not load is repaired before any loaded object wakes.
TEST_F(TransformHierarchyTest, AFileLoadRepairsChildListsBeforeAnythingWakes)
{
    Transform& father = MakeTransform("Father");
    Transform& child = MakeTransform("Child", &father);
    father.GetChildrenInternal().push_back(nullptr);
    father.GetChildrenInternal().push_back(&child);

    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Add(father.GetGameObject());
    queue.Add(father);
    queue.Add(child);
    ConsoleCapture capture;
    // The test never calls CheckConsistency itself; the queue has to run it for the father it was
    // given. The list goes in as child, null, child and has to come out with one child.
    queue.AwakeAllAfterFileLoad();
    const std::string& out = capture.Finish();
    EXPECT_EQ(CountOccurrences(out, "CheckConsistency: Transform child can't be loaded"), 1);
    EXPECT_EQ(Children(father), (std::vector<Transform*> {&child}));
}

TEST_F(TransformHierarchyTest, ALoadedPoseIsMadeFiniteAndTheRotationUnit)
{
    Transform& transform = MakeTransform("Broken");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Written as a reader would: straight into the fields, without notification.
    transform.SetPositionSilently(Vector3f(nan, 1, inf));
    transform.SetRotationSilently(Quaternionf(0, 0, 2, 0));
    transform.CheckConsistency();
    // Each component is mended alone: NaN and infinity become 0 while the finite 1 stays. The
    // rotation of length 2 is divided by its length.
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(0, 1, 0));
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf(0, 0, 1, 0));
}

TEST_F(TransformHierarchyTest, AFatherChainThatLoopsIsCut)
{
    Transform& a = MakeTransform("A");
    Transform& b = MakeTransform("B", &a);
    // A damaged file: A names B as its father while B is A's child.
    a.SetParentInternal(&b);
    // Both ends of the false link are written, so the repair has to undo both. B stays A's child,
    // which is why its depth comes out as 1 afterwards.
    b.GetChildrenInternal().push_back(&a);
    ConsoleCapture capture;
    a.CheckConsistency();
    EXPECT_EQ(CountOccurrences(capture.Finish(), "Transform is its own ancestor"), 1);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_TRUE(Children(b).empty());
    EXPECT_EQ(b.GetHierarchyDepth(), 1);
}

// ---- Path lookup ---------------------------------------------------------------------------

TEST_F(TransformHierarchyTest, RelativePaths)
{
    // Two children share the name a, and only the second has a b; the first has a c. That lets the
    // lookups below tell a search that tries the next match from one that stops at the first.
    Transform& root = MakeTransform("Root");
    Transform& firstA = MakeTransform("a", &root);
    MakeTransform("c", &firstA);
    Transform& secondA = MakeTransform("a", &root);
    Transform& b = MakeTransform("b", &secondA);
    Transform& dotted = MakeTransform(".hidden", &root);

    EXPECT_EQ(FindTransformByRelativePath(root, "", true), &root);
    EXPECT_EQ(FindTransformByRelativePath(root, "..", true), nullptr);
    EXPECT_EQ(FindTransformByRelativePath(root, "../a", true), nullptr);
    EXPECT_EQ(FindTransformByRelativePath(b, "..", true), &secondA);
    // Climbs from b over the second a to the root, then down. A name that starts with a dot is an
    // ordinary name; only the whole component .. climbs.
    EXPECT_EQ(FindTransformByRelativePath(b, "../../.hidden", true), &dotted);
    EXPECT_EQ(FindTransformByRelativePath(root, "a/b", true), &b) << "the second a is tried";
    EXPECT_EQ(FindTransformByRelativePath(root, "a", true), &firstA);
    EXPECT_EQ(FindTransformByRelativePath(root, "a/", true), &firstA);
    EXPECT_EQ(FindTransformByRelativePath(root, "ab", true), nullptr);
    EXPECT_EQ(FindTransformByRelativePath(root, "a/x", true), nullptr);

    // The last argument limits the search to active objects: with true the inactive first a is
    // passed over for the second, with false it is found again.
    firstA.GetGameObject().SetActive(false);
    EXPECT_EQ(FindTransformByRelativePath(root, "a", true), &secondA);
    EXPECT_EQ(FindTransformByRelativePath(root, "a", false), &firstA);
}

TEST_F(TransformHierarchyTest, GameObjectPaths)
{
    Transform& level = MakeTransform("Level");
    Transform& cube = MakeTransform("Cube", &level);
    Transform& player = MakeTransform("Player");
    Transform& x = MakeTransform("x", &player);

    EXPECT_EQ(FindGameObjectByPath("/Cube"), nullptr) << "an absolute path starts at a root";
    EXPECT_EQ(FindGameObjectByPath("Cube"), &cube) << "a relative one at any active game object";
    EXPECT_EQ(FindGameObjectByPath("/Level/Cube"), &cube);
    EXPECT_EQ(FindGameObjectByPath("/Player"), &player);
    EXPECT_EQ(FindGameObjectByPath("Player/x"), &x);
    // Unlike the relative lookup, which returns its start for an empty path, this one has no start
    // to return and gives null.
    EXPECT_EQ(FindGameObjectByPath("/"), nullptr);
    EXPECT_EQ(FindGameObjectByPath(""), nullptr);
    // A name matches only as a whole path component.
    EXPECT_EQ(FindGameObjectByPath("Playerx"), nullptr);
    EXPECT_EQ(FindGameObjectByPath("Play"), nullptr);

    // Cube itself was not switched off, but an inactive father makes it inactive in the hierarchy,
    // which hides it from the search.
    level.GetGameObject().SetActive(false);
    EXPECT_EQ(FindGameObjectByPath("Cube"), nullptr);
    // A leading slash makes even the relative lookup begin at the roots, so the starting transform
    // x plays no part in the result.
    EXPECT_EQ(FindTransformByRelativePath(x, "/Player/x", true), &x);
}

TEST_F(TransformHierarchyTest, PathNestingStopsAtTwoThousand)
{
    Transform* last = &MakeTransform("n");
    Transform& top = *last;
    for (int i = 0; i < 2001; ++i)
        last = &MakeTransform("n", last);
    std::string path = "n";
    // Together with the first n this makes 1999 components. The search starts below top, which has
    // depth 0, so it ends at depth 1999.
    for (int i = 1; i < 1999; ++i)
        path += "/n";
    Transform* found = FindTransformByRelativePath(top, path.c_str(), false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetHierarchyDepth(), 1999);
    path += "/n/n/n";
    EXPECT_EQ(FindTransformByRelativePath(top, path.c_str(), false), nullptr);
}
} // namespace
