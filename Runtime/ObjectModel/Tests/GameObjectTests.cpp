/*
 * Exercises activation, tags and layers, the component list, message interest and the repair of
 * damaged objects. Probe components write what they are told into an event log, which a test
 * clears just before the step it is about and then reads back by event name. Errors are checked by
 * capturing the console around the call and counting the expected text. Objects come from the
 * fixture's helpers, so one that a repair destroys or creates has to be reported to the fixture
 * with Forget or Adopt.
 */
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Tests/HierarchyTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

namespace
{
using Radir::GameObject;

class GameObjectTest : public HierarchyTest
{
};

// ---- Activation ----------------------------------------------------------------------------

TEST_F(GameObjectTest, DeactivationReachesChildrenBeforeParentsAndActivationWakesAfterTheWalk)
{
    GameObject& a = MakeGameObject("A");
    GameObject& b = MakeGameObject("B", a.GetTransform());
    GameObject& c = MakeGameObject("C", b.GetTransform());
    std::vector<ProbeComponent*> probes {&AddProbe(a), &AddProbe(b), &AddProbe(c)};

    ClearEvents();
    // Only A's own flag is cleared. C keeps its flag and is inactive solely because of its
    // ancestors, which is why IsActive and IsActiveInHierarchy give different answers for it
    // below.
    a.SetActive(false);
    EXPECT_EQ(EventsWith("deactivate"), "C:deactivate:0 B:deactivate:0 A:deactivate:0");
    EXPECT_FALSE(c.IsActiveInHierarchy());
    EXPECT_TRUE(c.IsActive());
    EXPECT_FALSE(c.IsInActiveList());

    // Every component wakes once the whole subtree is active again.
    std::vector<bool> subtreeReadyAtWake;
    // Each probe samples all three objects at the moment it wakes. C wakes first, so if waking
    // happened during the walk, an ancestor would not be in the active list yet and the first
    // sample would be false.
    for (ProbeComponent* probe : probes)
        probe->onAfterLoad = [&](ProbeComponent&)
        { subtreeReadyAtWake.push_back(a.IsInActiveList() && b.IsInActiveList() && c.IsInActiveList()); };
    ClearEvents();
    a.SetActive(true);
    EXPECT_EQ(EventsWith("awake"), "C:awake:8 B:awake:8 A:awake:8");
    // Comparing with exactly three values also proves that each probe woke once and not twice.
    EXPECT_EQ(subtreeReadyAtWake, std::vector<bool>(3, true));

    ClearEvents();
    a.SetActive(true);
    EXPECT_EQ(JoinedEvents(), "") << "activating an active object does nothing";
}

TEST_F(GameObjectTest, ReenteringTheActivationPassIsRefusedWithAnError)
{
    GameObject& a = MakeGameObject("A");
    GameObject& b = MakeGameObject("B", a.GetTransform());
    // While A's pass is running, B's probe asks for another pass over its own object. The nested
    // call has to log and return without touching the state, so that the outer pass can finish and
    // clear the activating marks checked below.
    AddProbe(b).onDeactivate = [](ProbeComponent& probe) { probe.GetGameObject().RefreshActivation(); };

    ConsoleCapture capture;
    a.SetActive(false);
    EXPECT_EQ(CountOccurrences(capture.Finish(), "GameObject is already being activated or deactivated."), 1);
    EXPECT_FALSE(b.IsActiveInHierarchy());
    EXPECT_FALSE(a.IsActivating());
    EXPECT_FALSE(b.IsActivating());
}

TEST_F(GameObjectTest, AChildUnderAnInactiveParentOnlyRecordsItsFlag)
{
    GameObject& parent = MakeGameObject("P", nullptr, false);
    GameObject& child = MakeGameObject("C", parent.GetTransform(), false);
    AddProbe(child);

    ClearEvents();
    // With P inactive this sets C's own flag and wakes nothing. The flag is picked up later, when
    // P's activation walks down to C and wakes the probe.
    child.Activate();
    EXPECT_TRUE(child.IsActive());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_EQ(EventsWith("awake"), "");

    parent.Activate();
    EXPECT_TRUE(child.IsActiveInHierarchy());
    EXPECT_EQ(EventsWith("awake"), "C:awake:8");
}

TEST_F(GameObjectTest, APersistentGameObjectIsNeverActive)
{
    GameObject& asset = MakeGameObject("Prefab", nullptr, false);
    // The object is marked persistent before Activate, so activation records the object's own flag
    // but keeps it out of both the hierarchy state and the active list.
    asset.SetIsPersistent(true);
    asset.Activate();
    EXPECT_TRUE(asset.IsActive());
    EXPECT_FALSE(asset.IsActiveInHierarchy());
    EXPECT_FALSE(asset.IsInActiveList());
}

TEST_F(GameObjectTest, TheTagChoosesTheActiveList)
{
    GameObject& gameObject = MakeGameObject("Tagged");
    // The lists are shared by all game objects, so the count of exactly one relies on no active
    // object being left over from an earlier test.
    Radir::ActiveGameObjectLists& lists = *Radir::GetActiveGameObjectLists();
    ASSERT_EQ(lists.untagged.size(), 1u);
    EXPECT_EQ(lists.untagged.First()->GetOwner(), &gameObject);
    EXPECT_TRUE(lists.tagged.empty());

    // Changing the tag of an active object has to move its entry from one list to the other.
    // Adding without removing would leave the object listed twice.
    gameObject.SetTag(5);
    EXPECT_TRUE(lists.untagged.empty());
    ASSERT_EQ(lists.tagged.size(), 1u);
    EXPECT_EQ(lists.tagged.First()->GetOwner(), &gameObject);

    // Deactivation must take the entry out of the list that the current tag selects, not the one
    // the object first joined.
    gameObject.SetActive(false);
    EXPECT_TRUE(lists.tagged.empty());
}

// ---- Layer, component list, messages --------------------------------------------------------

TEST_F(GameObjectTest, LayersOutsideZeroToThirtyOneAreRefused)
{
    GameObject& gameObject = MakeGameObject("Layered");
    AddProbe(gameObject);
    // The rows run in order on the same object, and a refused layer leaves the previous one in
    // place. That is why 32 and -1 both expect the 31 set by the first row; the final 0 shows that
    // the lower bound itself is accepted.
    const struct
    {
        int layer;
        uint32_t expected;
        bool error;
    } cases[] = {{31, 31, false}, {32, 31, true}, {-1, 31, true}, {0, 0, false}};
    for (const auto& c : cases)
    {
        ClearEvents();
        ConsoleCapture capture;
        gameObject.SetLayer(c.layer);
        EXPECT_EQ(gameObject.GetLayer(), c.expected) << c.layer;
        EXPECT_EQ(CountOccurrences(capture.Finish(),
                      "A game object can only be in one layer. The layer needs to be in the range [0...31]"),
            c.error ? 1 : 0)
            << c.layer;
        // The message goes out only when the layer was accepted, so listeners are not told of a
        // change that did not happen.
        EXPECT_EQ(EventsWith("OnLayersChanged"), c.error ? "" : "Layered:OnLayersChanged") << c.layer;
    }
}

TEST_F(GameObjectTest, RemovingAComponentTellsOnlyTheOnesThatRemain)
{
    GameObject& gameObject = MakeGameObject("Owner");
    ProbeComponent& first = AddProbe(gameObject);
    AddProbe(gameObject);
    ClearEvents();
    // Two probes are attached and one event is expected, so the removed probe must already be off
    // the list when the message is sent. The count of 2 afterwards is the Transform and the second
    // probe.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&first));
    EXPECT_EQ(EventsWith("OnDidRemoveComponent"), "Owner:OnDidRemoveComponent:ProbeComponent");
    // Removal detaches the component without destroying it: the object is still usable here and
    // has merely lost its back reference.
    EXPECT_EQ(first.GetGameObjectPtr(), nullptr);
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
}

TEST_F(GameObjectTest, LookupsByClassFollowDerivation)
{
    GameObject& gameObject = MakeGameObject("Lookup");
    ProbeComponent& probe = AddProbe(gameObject);
    stand_in::MeshRenderer& renderer = Make<stand_in::MeshRenderer>();
    gameObject.AttachComponent(renderer);

    EXPECT_EQ(gameObject.GetComponentExactClass(ProbeComponent::kClassID), &probe);
    // MeshRenderer derives from Renderer, so the exact lookup for Renderer finds nothing while the
    // derived lookup in the next line finds the same component. The count of 3 for Component takes
    // in the Transform, the probe and the renderer.
    EXPECT_EQ(gameObject.GetComponentExactClass(stand_in::Renderer::kClassID), nullptr);
    EXPECT_EQ(gameObject.GetComponentByClass(stand_in::Renderer::kClassID), &renderer);
    EXPECT_EQ(gameObject.CountDerivedComponents(Radir::Component::kClassID), 3);
    EXPECT_EQ(gameObject.GetComponentIndex(&renderer), 2);

    EXPECT_EQ(gameObject.FindConflictingComponent(ProbeComponent::kClassID), nullptr) << "no registry, no conflict";
    // The query belongs to the class and not to one object, so it is set back to null at the end;
    // otherwise later tests would see this conflict. The array inside is static because the caller
    // receives a pointer to it after the lambda has returned.
    Radir::GameObject::SetConflictingClassesQuery(
        [](int) -> const dynamic_array<int>*
        {
            static const dynamic_array<int> renderers {stand_in::Renderer::kClassID};
            return &renderers;
        });
    EXPECT_EQ(gameObject.FindConflictingComponent(ProbeComponent::kClassID), &renderer);
    Radir::GameObject::SetConflictingClassesQuery(nullptr);
}

TEST_F(GameObjectTest, MessageInterestIsTheUnionAndIsAnnouncedOnlyWhenItChanges)
{
    GameObject& gameObject = MakeGameObject("Interest");
    ProbeComponent& probe = AddProbe(gameObject);
    // The probe handles "OnTransformChanged", so the Transform asks for bit 8 on its behalf.
    EXPECT_EQ(gameObject.GetMessageInterest(), 8u);
    EXPECT_TRUE(gameObject.GetTransform()->HasTransformChangedListener());

    // The probe's 0x30 joined with the Transform's 8 gives 0x38, which the event text shows in
    // decimal as 56.
    probe.interest = 0x30;
    ClearEvents();
    gameObject.UpdateMessageInterest();
    EXPECT_EQ(gameObject.GetMessageInterest(), 0x38u);
    EXPECT_EQ(EventsWith("interest"), "Interest:interest:56");
    ClearEvents();
    // The union is worked out again and comes to the same 0x38, so nothing is announced.
    gameObject.UpdateMessageInterest();
    EXPECT_EQ(EventsWith("interest"), "");

    gameObject.WillDestroyGameObject();
    EXPECT_EQ(EventsWith("beforeDestroy"), "Interest:beforeDestroy");
    gameObject.UpdateMessageInterest();
    // The probe still asks for 0x30, but once destruction has been announced an update yields no
    // interest at all.
    EXPECT_EQ(gameObject.GetMessageInterest(), 0u);
}

TEST_F(GameObjectTest, ComponentsNameThemselvesAfterTheirGameObject)
{
    GameObject& gameObject = MakeGameObject("Hero");
    ProbeComponent& probe = AddProbe(gameObject);
    EXPECT_STREQ(probe.GetName(), "Hero");
    // A component keeps no name of its own while attached: setting it renames the game object, and
    // reading it asks the game object. Without one, the class name is the answer.
    probe.SetName("Villain");
    EXPECT_STREQ(gameObject.GetName(), "Villain");
    ProbeComponent& loose = Make<ProbeComponent>();
    EXPECT_STREQ(loose.GetName(), "ProbeComponent");

    // Hide flags are passed on to every attached component, the Transform included.
    gameObject.SetHideFlags(3);
    EXPECT_EQ(probe.GetHideFlags(), 3);
    EXPECT_EQ(gameObject.GetTransform()->GetHideFlags(), 3);
}

// ---- Consistency repair --------------------------------------------------------------------

TEST_F(GameObjectTest, DuplicateMissingAndForeignEntriesAreRepaired)
{
    GameObject& gameObject = MakeGameObject("Loaded");
    GameObject& other = MakeGameObject("Other");
    ProbeComponent& own = AddProbe(gameObject);
    ProbeComponent& broken = Make<ProbeComponent>();
    ProbeComponent& foreign = AddProbe(other);

    // Writing to the container directly skips all the work AttachComponent does, which is how
    // damaged data is imitated. The list becomes Transform, own, own, null, broken, foreign; the
    // repair should reduce it to Transform, own, broken.
    Radir::GameObject::Container& list = gameObject.GetComponentContainerInternal();
    list.push_back({ProbeComponent::kClassID, &own}); // duplicate
    list.push_back({ProbeComponent::kClassID, nullptr}); // failed to load
    list.push_back({8, &broken}); // wrong class id, no back reference
    list.push_back({ProbeComponent::kClassID, &foreign});

    ConsoleCapture capture;
    gameObject.CheckConsistency();
    const std::string& out = capture.Finish();
    EXPECT_EQ(CountOccurrences(out,
                  "Object GameObject (named 'Loaded') has multiple entries of the same ProbeComponent component. "
                  "Removing it!"),
        1);
    EXPECT_EQ(
        CountOccurrences(out, "Component ProbeComponent could not be loaded when loading game object. Cleaning up!"),
        1);
    EXPECT_EQ(CountOccurrences(out, "Component (ProbeComponent) has a broken GameObject reference. Fixing!"), 1);
    EXPECT_EQ(CountOccurrences(out, "Failed to load component (ProbeComponent)! Removing it!"), 1);
    // The Transform is intact and still first, so the part of the repair that deals with
    // Transforms has to stay silent.
    EXPECT_EQ(CountOccurrences(out, "Transform component"), 0);

    ASSERT_EQ(gameObject.GetComponentCount(), 3);
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(1), &own);
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(2), &broken);
    // The entry was stored with class id 8. The repair keeps the component and corrects the id
    // from the object itself.
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(2), ProbeComponent::kClassID);
    EXPECT_EQ(broken.GetGameObjectPtr(), &gameObject);
    EXPECT_EQ(foreign.GetHideFlags(), 61);
    // The foreign probe is dropped from this list only. Its link to Other stays, since Other is
    // the object that really holds it.
    EXPECT_EQ(foreign.GetGameObjectPtr(), &other);
}

TEST_F(GameObjectTest, ATransformAndARectTransformMergeIntoTheRectTransform)
{
    GameObject& gameObject = MakeGameObject("Mixed");
    Transform& transform = *gameObject.GetTransform();
    Transform& child = MakeTransform("Child", &transform);
    // These values differ from those of a freshly reset RectTransform, so finding them on the
    // survivor proves that they were carried over and not just left at their defaults.
    transform.SetLocalPosition(Vector3f(1, 2, 3));
    transform.SetLocalScale(Vector3f(2, 2, 2));
    ProbeComponent& probe = AddProbe(gameObject);
    stand_in::RectTransform& rect = Make<stand_in::RectTransform>();
    rect.Reset();
    gameObject.AppendComponentRaw(rect);

    ConsoleCapture capture;
    gameObject.CheckConsistency();
    Forget(&transform); // destroyed by the repair
    EXPECT_EQ(
        CountOccurrences(capture.Finish(), "GameObject has multiple Transform components! Merged into single one."), 1);

    ASSERT_EQ(gameObject.GetComponentCount(), 2);
    // The RectTransform was appended last, at index 2. It takes over index 0 from the Transform it
    // replaces, and the probe keeps index 1.
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(0), &rect);
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(1), &probe);
    EXPECT_EQ(gameObject.GetTransform(), &rect);
    EXPECT_EQ(child.GetParent(), &rect);
    ASSERT_EQ(rect.GetChildrenCount(), 1);
    EXPECT_EQ(&rect.GetChild(0), &child);
    EXPECT_EQ(rect.GetLocalPosition(), Vector3f(1, 2, 3));
    // The copied scale of 2 on all three axes has to be classified again, as uniform scale, on the
    // component that received it.
    EXPECT_EQ(rect.GetLocalTransformType(), kUniformScaleTransform);
}

TEST_F(GameObjectTest, APrefabKeepsBothTransformsAndSaysWhy)
{
    GameObject& prefab = MakeGameObject("Prefab", nullptr, false);
    // For a persistent object the repair stops at the message. Both entries stay, hence the count
    // of 2 at the end.
    prefab.SetIsPersistent(true);
    Transform& second = Make<Transform>();
    second.Reset();
    prefab.AppendComponentRaw(second);

    ConsoleCapture capture;
    prefab.CheckConsistency();
    EXPECT_EQ(CountOccurrences(capture.Finish(),
                  "Prefab has multiple Transform components! Removing them automatically would not be safe."),
        1);
    EXPECT_EQ(prefab.GetComponentCount(), 2);
}

TEST_F(GameObjectTest, AGameObjectWithoutATransformGetsOneInFront)
{
    // Made directly and not through MakeGameObject, so the object has no Transform and the probe
    // sits at index 0.
    GameObject& gameObject = Make<GameObject>();
    gameObject.SetName("Bare");
    ProbeComponent& probe = AddProbe(gameObject);

    ConsoleCapture capture;
    gameObject.CheckConsistency();
    const std::string& out = capture.Finish();
    EXPECT_EQ(CountOccurrences(out, "Transform component could not be found on game object. Adding one!"), 1);
    EXPECT_EQ(CountOccurrences(out, "multiple Transform"), 0);
    ASSERT_EQ(gameObject.GetComponentCount(), 2);
    ASSERT_NE(gameObject.GetTransform(), nullptr);
    // This Transform was created by the repair and not by a fixture helper, so it is handed to the
    // fixture here.
    Adopt(gameObject.GetTransform());
    // The new Transform is inserted in front and not appended, which moves the probe from index 0
    // to 1.
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(0), gameObject.GetTransform());
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(1), &probe);
}

TEST_F(GameObjectTest, AComponentMissingFromItsGameObjectsListIsAttachedAgain)
{
    GameObject& gameObject = MakeGameObject("Owner");
    ProbeComponent& probe = Make<ProbeComponent>();
    // Sets only the component's side of the link. The check has to notice that the game object's
    // list lacks the probe and append it after the Transform, at index 1.
    probe.SetGameObjectInternal(&gameObject);
    ConsoleCapture capture;
    probe.CheckConsistency();
    EXPECT_EQ(CountOccurrences(capture.Finish(),
                  "CheckConsistency: GameObject does not reference component ProbeComponent. Fixing."),
        1);
    EXPECT_EQ(gameObject.GetComponentIndex(&probe), 1);
}

TEST_F(GameObjectTest, CopiedStateIsWorkedOutAgain)
{
    GameObject& source = MakeGameObject("Source");
    source.SetLayer(7);
    source.SetTag(3);
    GameObject& target = Make<GameObject>();
    ASSERT_FALSE(target.IsActiveInHierarchy()); // caches "inactive"
    // The target has answered "inactive" once already. If the copy left that cached answer in
    // place, the last check would still see an inactive object although the copied flag says
    // active.
    GameObject::CopyGameObjectState(source, target);
    EXPECT_STREQ(target.GetName(), "Source");
    EXPECT_EQ(target.GetLayer(), 7u);
    EXPECT_EQ(target.GetTag(), 3);
    EXPECT_TRUE(target.IsActiveInHierarchy());
}
} // namespace
