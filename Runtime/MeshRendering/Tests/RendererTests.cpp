/*
 * Exercises the base renderer: its defaults, sort key, material slots and property sheet, and
 * above all its membership of the renderer scene. Deactivating or disallowing a renderer takes it
 * out of the scene at once, while adding waits in a pending list until ProcessPendingSceneUpdates
 * runs, so most tests start from a helper that runs that pass. Visibility, dirty bounds and
 * level-of-detail masks are then checked on the scene's own node arrays, reached through the
 * renderer's scene handle. The fixture also installs a tag manager with three sorting layers,
 * since layer ids and names are looked up there.
 */
#include "Runtime/Cameras/Culling/CullingJobs.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/MeshRendering/RendererLODGroup.h"
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IParticleSystem.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <vector>

namespace
{
// Sorting layers as a stored tag manager lists them: "Back" (id 17) before "Default".
struct StoredSortingLayers
{
    // A layer's value comes from its place relative to Default, not from its id: Back with id 17
    // gets -1, Default 0, and Front with id 5 gets 1.
    dynamic_array<SortingLayerEntry> sortingLayers;
    static const char* GetTypeString() { return "TagManager"; }
    template<class F> void Transfer(F& transfer) { transfer.Transfer(sortingLayers, "m_SortingLayers"); }
};

class RendererTest : public MeshRenderingTest
{
protected:
    void SetUp() override
    {
        MeshRenderingTest::SetUp();
        m_Tags = static_cast<TagManager*>(
            Object::CreateByClassID(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Tags->Reset();
        StoredSortingLayers stored;
        stored.sortingLayers.push_back({CoreString("Back"), 17});
        stored.sortingLayers.push_back({CoreString("Default"), 0});
        stored.sortingLayers.push_back({CoreString("Front"), 5});
        // The layers reach the manager through its normal reading of stored data, so the tests
        // need no setter for them.
        ReadObjectThroughStoredLayout(*m_Tags, stored);
        SetGameManager(kTagManagerSlot, m_Tags);
    }
    void TearDown() override
    {
        // The base fixture cleans up while the tag manager is still installed. After that the slot
        // is cleared before the manager is destroyed, so that it never points at a dead object.
        MeshRenderingTest::TearDown();
        SetGameManager(kTagManagerSlot, nullptr);
        DestroyObjectNow(m_Tags);
    }

    // A renderer on a new game object, in the scene after the pending pass.
    TestRenderer& RendererInScene(const char* name)
    {
        TestRenderer& renderer = Add<TestRenderer>(MakeGameObject(name));
        // With true the pass takes the deferred list as well, so the renderer is linked even if it
        // was queued there.
        Renderer::ProcessPendingSceneUpdates(true);
        EXPECT_TRUE(renderer.IsInScene());
        return renderer;
    }
    // Reports a single node as seen, as one camera's culling would. The renderer has to be in the
    // scene already, because its handle is used as the node index.
    void SeeInScene(const Renderer& renderer)
    {
        const int32_t index = renderer.GetSceneHandle();
        GetRendererScene().NotifyVisibleRenderers(nullptr, 0, &index, 1);
    }

    TagManager* m_Tags = nullptr;
};

// A group that lists its renderers at the levels given by hand.
class HandLODGroup : public RendererLODGroup
{
public:
    // Group index 1, because index 0 is the answer for a renderer without a group.
    int GetLODGroupIndex() const override { return 1; }
    uint32_t GetRendererLODMask(const Renderer&) const override { return mask; }
    void RemoveRenderer(Renderer& renderer) override { removed.push_back(&renderer); }

    // Public so that a test can change the level mask while the group is in use.
    uint32_t mask = 0x2;
    std::vector<Renderer*> removed;
};
} // namespace

// Covers a renderer that has just been added and has not been through a scene pass.
TEST_F(RendererTest, ANewRendererHasTheDocumentedDefaults)
{
    TestRenderer& renderer = Add<TestRenderer>(MakeGameObject("Fresh"));
    EXPECT_EQ(renderer.GetMaterialCount(), 1) << "one empty slot";
    EXPECT_EQ(renderer.GetMaterialInstanceID(0), 0);
    // Layer value 0 and order 0 are each stored with 0x8000 added, one in the upper and one in the
    // lower half.
    EXPECT_EQ(renderer.GetSortKey(), 0x80008000u);
    EXPECT_EQ(renderer.GetLightmapIndex(), 0xFFFF);
    EXPECT_EQ(renderer.GetDynamicLightmapIndex(), 0xFFFF);
    EXPECT_EQ(renderer.GetLightmapST(), Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(renderer.GetShadowCastingMode(), 1);
    EXPECT_TRUE(renderer.GetReceiveShadows());
    EXPECT_EQ(renderer.GetReflectionProbeUsage(), 1);
    EXPECT_EQ(renderer.GetLightProbeUsage(), 1);
    EXPECT_FALSE(renderer.IsInScene()) << "membership waits for the pending pass";
    EXPECT_TRUE(renderer.IsPendingSceneUpdate());
}

// The key is the layer value plus 0x8000 in the upper 16 bits and the order plus 0x8000 in the
// lower. The offset makes negative numbers compare correctly as unsigned: layer 17 has value -1
// and gives 0x7FFF, which sorts before Default at 0x8000.
TEST_F(RendererTest, SortKeysOrderByLayerValueThenOrder)
{
    TestRenderer& renderer = Add<TestRenderer>(MakeGameObject("Sorted"));
    struct Case
    {
        int layerID;
        int16_t order;
        uint32_t key;
    };
    const Case cases[] = {
        {0, -32768, 0x80000000u},
        {0, 32767, 0x8000FFFFu},
        {17, 0, 0x7FFF8000u},
        {5, 3, 0x80018003u},
    };
    for (const Case& c : cases)
    {
        // One renderer runs through all the rows, so each setter has to replace its half of the
        // key completely. Layer 5 with order 3 gives 0x8001 and 0x8003.
        renderer.SetSortingLayerID(c.layerID);
        renderer.SetSortingOrder(c.order);
        EXPECT_EQ(renderer.GetSortKey(), c.key) << c.layerID << " " << c.order;
    }
    // Setting by name ends at the same id and value as setting id 17.
    renderer.SetSortingLayerName("Back");
    EXPECT_EQ(renderer.GetSortingLayerID(), 17);
    EXPECT_EQ(renderer.GetSortingLayerValue(), -1);
}

TEST_F(RendererTest, AnUnknownSortingLayerIdIsReportedAndKeepsTheOldLayer)
{
    TestRenderer& renderer = Add<TestRenderer>(MakeGameObject("Layered"));
    renderer.SetSortingLayerID(5);
    const uint32_t key = renderer.GetSortKey();
    // 2 is a valid position in the three-entry list, that of Front, but no layer has it as its id.
    // It must be refused and not taken as an index.
    renderer.SetSortingLayerID(2);
    EXPECT_EQ(CountLogged("Invalid layer id. Please use the unique id of the layer (which is not the same as its "
                          "index in the list)."),
        1);
    EXPECT_EQ(renderer.GetSortingLayerID(), 5);
    EXPECT_EQ(renderer.GetSortKey(), key);
    renderer.SetSortingLayerID(5);
    EXPECT_EQ(CountLogged("Invalid layer id"), 1) << "the same id again does nothing";
}

// Without a list each slot maps to itself. The first SetSubsetIndex has to write out the whole
// mapping, so that changing slot 1 leaves 0 and 2 as they were.
TEST_F(RendererTest, SubsetIndicesStartAsTheIdentity)
{
    TestRenderer& renderer = Add<TestRenderer>(MakeGameObject("Subsets"));
    renderer.SetMaterialCount(3);
    EXPECT_EQ(renderer.GetSubsetIndex(2), 2u) << "no subset list: the index itself";
    renderer.SetSubsetIndex(1, 7);
    ASSERT_EQ(renderer.GetSubsetIndices().size(), 3u);
    EXPECT_EQ(renderer.GetSubsetIndex(0), 0u);
    EXPECT_EQ(renderer.GetSubsetIndex(1), 7u);
    // Slot 9 is outside the three materials, so the call is ignored and the list does not grow.
    renderer.SetSubsetIndex(9, 4);
    EXPECT_EQ(renderer.GetSubsetIndices().size(), 3u) << "out of range changes nothing";
    renderer.SetMaterialCount(4);
    EXPECT_EQ(renderer.GetSubsetIndex(3), 3u) << "grown with the materials";
}

// The first slot lives in the renderer: filling it takes no block, and slots added past it carry
// its id into the array's own block and keep every id as the count changes.
TEST_F(RendererTest, TheFirstMaterialSlotTakesNoBlockAndIdsSurviveTheCountChanging)
{
    // Made alone, never added: no slot has been asked for yet.
    auto& renderer = *static_cast<TestRenderer*>(
        Object::CreateByClassID(TestRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // A renderer made this way starts without slots, unlike one added to a game object, which has
    // one empty slot.
    ASSERT_EQ(renderer.GetMaterialCount(), 0);
    // Read after the object exists, so that only the two calls below can raise the count.
    const uint64_t before = MemoryManager::GetThreadHeapAllocationCount();
    renderer.SetMaterialCount(1);
    renderer.SetMaterialInstanceID(11, 0);
    EXPECT_EQ(MemoryManager::GetThreadHeapAllocationCount(), before) << "one slot";
    EXPECT_EQ(renderer.GetMaterialInstanceID(0), 11);

    struct Step
    {
        int count;
        int slot; // -1: none set
        InstanceID id;
        std::vector<InstanceID> expected;
    };
    // The steps run one after another on the same renderer, each starting from what the last one
    // left. Going from 1 to 3 keeps id 11, and going through 0 forgets it: the next growth to 2
    // gives an empty slot 0, not the old 11.
    const Step steps[] = {
        {3, 2, 33, {11, 0, 33}},
        {1, -1, 0, {11}},
        {0, -1, 0, {}},
        {2, 1, 22, {0, 22}},
        {4, 3, 44, {0, 22, 0, 44}},
    };
    for (const Step& step : steps)
    {
        renderer.SetMaterialCount(step.count);
        // Only the slot named by the step is filled; the others show what the change of count did
        // to them.
        if (step.slot >= 0)
            renderer.SetMaterialInstanceID(step.id, step.slot);
        ASSERT_EQ(renderer.GetMaterialCount(), int(step.expected.size())) << "count " << step.count;
        for (size_t i = 0; i < step.expected.size(); ++i)
            EXPECT_EQ(renderer.GetMaterialInstanceID(int(i)), step.expected[i])
                << "count " << step.count << ", slot " << i;
    }
    // No game object owns this renderer, so the test destroys it.
    DestroyObjectNow(&renderer);
}

// A sheet may be changed in place only while the renderer is its sole holder. With a second
// reference on it, asking for a sheet to change must give a new one, so the other holder keeps
// seeing the old values.
TEST_F(RendererTest, ACustomPropertySheetSharedWithOthersIsCopiedBeforeChanges)
{
    TestRenderer& renderer = Add<TestRenderer>(MakeGameObject("Sheet"));
    ShaderPropertySheet& first = renderer.GetOrCreateCustomProperties();
    EXPECT_EQ(&renderer.GetOrCreateCustomProperties(), &first);
    first.AddRef(); // a render job holds it
    ShaderPropertySheet& second = renderer.GetOrCreateCustomProperties();
    EXPECT_NE(&second, &first);
    // One reference is left, the one taken by this test: the renderer gave up its own when it
    // moved to the copy.
    EXPECT_EQ(first.GetRefCount(), 1);
    // Drops that last reference; the renderer no longer knows this sheet.
    first.Release(kMemShader);
}

// Removal happens immediately and linking is queued, so repeated toggling must not queue the
// renderer twice. Four rounds still leave one pending entry, and later one node.
TEST_F(RendererTest, TogglingAGameObjectOftenInOneFrameLinksItOnce)
{
    TestRenderer& renderer = RendererInScene("Toggled");
    Radir::GameObject& gameObject = renderer.GetGameObject();
    for (int i = 0; i < 4; ++i)
    {
        gameObject.SetActive(false);
        EXPECT_FALSE(renderer.IsInScene()) << "deactivation removes at once";
        gameObject.SetActive(true);
    }
    EXPECT_EQ(Renderer::GetPendingUpdateCount(), 1u);
    EXPECT_FALSE(renderer.IsInScene()) << "activation waits for the pending pass";
    Renderer::ProcessPendingSceneUpdates(false);
    EXPECT_TRUE(renderer.IsInScene());
    EXPECT_EQ(GetRendererScene().GetNodeCount(), 1u);
}

TEST_F(RendererTest, RenderersQueuedDuringAPassWaitForTheDeferredList)
{
    TestRenderer& a = RendererInScene("A");
    TestRenderer& b = RendererInScene("B");
    // a's membership update switches b off and on again, queueing b while the pass runs.
    a.m_OnMembership = [&]
    {
        b.GetGameObject().SetActive(false);
        b.GetGameObject().SetActive(true);
    };
    // Only a is queued before the pass. b enters the queue through a's hook, while the pass is
    // already running.
    a.SetPendingSceneUpdate(true);
    Renderer::ProcessPendingSceneUpdates(false);
    // The hook refers to locals of this test, so it must be gone before they are.
    a.m_OnMembership = nullptr;
    EXPECT_FALSE(b.IsInScene());
    EXPECT_EQ(Renderer::GetPendingUpdateCount(), 0u);
    // b was unlinked at once, and its return went to the deferred list instead of the pending one
    // that was being worked through.
    EXPECT_EQ(Renderer::GetDeferredUpdateCount(), 1u);
    Renderer::ProcessPendingSceneUpdates(false);
    EXPECT_FALSE(b.IsInScene()) << "a camera's pass leaves the deferred list alone";
    // Passing true is what brings in the deferred list and links b.
    Renderer::ProcessPendingSceneUpdates(true);
    EXPECT_TRUE(b.IsInScene());
    EXPECT_EQ(Renderer::GetDeferredUpdateCount(), 0u);
}

// The frame's and the manual renders' flush of renderer changes waits for the particle jobs
// first, so that no membership change runs beside a job still writing its system.
TEST_F(RendererTest, UpdatingAllRenderersWaitsForTheParticleJobsFirst)
{
    struct CountingParticles : IParticleSystem
    {
        // Notes how many renderers were pending at the moment of the call, which shows the order:
        // 1 means the sync came before the pass, 0 would mean after it.
        void SyncJobs() override { pendingAtSync.push_back(Renderer::GetPendingUpdateCount()); }
        std::vector<size_t> pendingAtSync;
    } particles;
    IParticleSystem* saved = GetIParticleSystem();
    SetIParticleSystem(&particles);
    // The helper runs the pending pass directly and not through UpdateAllRenderers, so it adds no
    // entry to the record.
    TestRenderer& renderer = RendererInScene("Pending");
    renderer.SetPendingSceneUpdate(true);
    UpdateAllRenderers();
    // The counting module is a local, so the saved one goes back before the checks.
    SetIParticleSystem(saved);
    EXPECT_EQ(particles.pendingAtSync, std::vector<size_t> {1u}) << "once, before the pending renderer was handled";
    EXPECT_TRUE(renderer.IsInScene());
}

// Each NotifyInvisibleRenderers call starts a new frame and tells the renderers that went unseen
// during the one just ended. The invisible message therefore comes one call after the frame in
// which nobody saw the renderer.
TEST_F(RendererTest, SeenByTwoCamerasGivesOneVisibleAndInvisibleInTheSecondFrame)
{
    TestRenderer& renderer = RendererInScene("Seen");
    RendererScene& scene = GetRendererScene();
    scene.NotifyInvisibleRenderers();
    SeeInScene(renderer);
    SeeInScene(renderer);
    EXPECT_EQ(Heard(), (std::vector<std::string> {"Seen:OnBecameVisible"}));
    EXPECT_TRUE(renderer.IsVisibleInScene());
    // The renderer was seen in the frame that ends here, so nothing is sent yet.
    scene.NotifyInvisibleRenderers(); // frame 2: not seen
    EXPECT_EQ(Heard().size(), 1u);
    scene.NotifyInvisibleRenderers(); // frame 3 starts
    EXPECT_EQ(Heard().back(), "Seen:OnBecameInvisible");
    EXPECT_FALSE(renderer.IsVisibleInScene());
}

// Separates the message to the game object, sent only if the renderer was visible, from the object
// event, which is also raised when rendering gets disallowed.
TEST_F(RendererTest, LeavingTheSceneWhileVisibleSendsInvisibleOnce)
{
    int invisibleEvents = 0;
    TestRenderer& renderer = RendererInScene("Leaving");
    renderer.AddEvent(
        [](void* counter, Object*, int type)
        {
            if (type == kObjectEventBecameInvisible)
                ++*static_cast<int*>(counter);
        },
        &invisibleEvents);
    GetRendererScene().NotifyInvisibleRenderers();
    SeeInScene(renderer);
    renderer.SetRenderingAllowed(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_EQ(Heard(), (std::vector<std::string> {"Leaving:OnBecameVisible", "Leaving:OnBecameInvisible"}));
    EXPECT_EQ(invisibleEvents, 2) << "once from the notification, once from the flag change";

    renderer.SetRenderingAllowed(true);
    // Allowing rendering only queues the renderer, so a pass is needed before it can be taken out
    // a second time.
    Renderer::ProcessPendingSceneUpdates(true);
    Heard().clear();
    renderer.SetRenderingAllowed(false);
    EXPECT_TRUE(Heard().empty()) << "not visible: no message";
    // The third event comes from the flag change alone, as the renderer was not seen after it came
    // back.
    EXPECT_EQ(invisibleEvents, 3);
}

TEST_F(RendererTest, ATransformChangeQueuesTheNodeOnce)
{
    TestRenderer& renderer = RendererInScene("Moved");
    RendererScene& scene = GetRendererScene();
    // Clears what linking the renderer left in the dirty list, so that the count below comes from
    // the two moves alone.
    scene.UpdateDirtyBounds();
    Transform& transform = *renderer.GetGameObject().GetTransform();
    transform.SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    transform.SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(scene.GetDirtyBounds().size(), 1u);
    scene.UpdateDirtyBounds();
    // The bounds are worked out when the list is flushed, from the last position set. The first
    // move to x = 3 leaves no trace.
    EXPECT_EQ(scene.GetBounds()[renderer.GetSceneHandle()].m_Center, Vector3f(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(scene.GetBounds()[renderer.GetSceneHandle()].m_Extent, Vector3f(0.5f, 0.5f, 0.5f));
}

TEST_F(RendererTest, AStaticBatchPartWithoutItsRootDrawsAtTheIdentity)
{
    TestRenderer& renderer = RendererInScene("Batched");
    renderer.GetGameObject().GetTransform()->SetPosition(Vector3f(9.0f, 0.0f, 0.0f));
    renderer.SetSubsetIndex(0, 2);
    // The id belongs to no living object, so looking up the root finds nothing.
    renderer.SetStaticBatchRoot(123456); // destroyed long ago
    // The message is sent by hand so that the transform is taken again with the missing root. The
    // centre then lies at the origin and not at the renderer's own x = 9.
    renderer.OnTransformChangedMessage();
    EXPECT_EQ(renderer.GetWorldAABB().m_Center, Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(RendererTest, StoredFieldsRoundTripWithTheLightProbeFlagAsABool)
{
    TestRenderer& source = Add<TestRenderer>(MakeGameObject("Stored"));
    source.SetSortingLayerID(5);
    source.SetSortingOrder(-4);
    source.SetMaterialCount(2);
    source.SetMaterialInstanceID(42, 1);
    source.SetShadowCastingMode(3);
    TestRenderer& target = Add<TestRenderer>(MakeGameObject("Read"));
    // The bytes go into another renderer, so the values checked below come from the stored data
    // and not from the source object.
    ReadObjectBytes(target, WriteObjectBytes(source));
    // Reading bytes does not run the load step by itself, so the test calls it before looking at
    // the sort key.
    target.OnAfterLoad(kAwakeNewObject);
    EXPECT_EQ(target.GetSortingLayerID(), 5);
    // Layer 5 has value 1 and gives 0x8001; order -4 gives 0x8000 - 4, which is 0x7FFC.
    EXPECT_EQ(target.GetSortKey(), 0x80017FFCu);
    EXPECT_EQ(target.GetMaterialCount(), 2);
    EXPECT_EQ(target.GetMaterialInstanceID(1), 42);
    EXPECT_EQ(target.GetShadowCastingMode(), 3);
    EXPECT_EQ(target.GetLightProbeUsage(), 1);
}

TEST_F(RendererTest, TheFreeLODMaskQueryAnswersForAGroupAndForNone)
{
    TestRenderer& renderer = Add<TestRenderer>(MakeGameObject("Queried"));
    const RendererLODMask none = GetRendererLODMask(nullptr, renderer);
    EXPECT_EQ(none.groupIndex, 0);
    EXPECT_EQ(none.mask, 0u);
    HandLODGroup group;
    // The lowest and highest bits of a byte, which must both come through unchanged.
    group.mask = 0x81;
    const RendererLODMask listed = GetRendererLODMask(&group, renderer);
    EXPECT_EQ(listed.groupIndex, 1);
    EXPECT_EQ(listed.mask, 0x81u);
}

TEST_F(RendererTest, AnLODGroupsMaskDecidesWhetherCullingKeepsTheRenderer)
{
    TestRenderer& renderer = RendererInScene("Detailed");
    // A reference into the scene's array, so later updates show up without fetching the node
    // again. It holds only while the renderer stays linked, so it is not used after the destroy
    // below.
    const SceneNode& node = GetRendererScene().GetNodes()[renderer.GetSceneHandle()];
    EXPECT_EQ(node.lodMask, 0) << "no group: never culled by level";
    HandLODGroup group;
    // Setting the group refreshes the node straight away, with the group's index and its mask for
    // this renderer.
    renderer.SetLODGroup(&group);
    EXPECT_EQ(node.lodGroup, 1);
    EXPECT_EQ(node.lodMask, 0x2);
    group.mask = 0x5;
    // The node holds a copy of the mask, and this call asks the group for it again.
    renderer.UpdateSceneNode();
    EXPECT_EQ(node.lodMask, 0x5);

    SceneCullingParameters parameters;
    // Lets all layers through, so that only the level mask can reject the node.
    parameters.cullingMask = ~0u;
    // Indexed by group index, so entry 1 is the one for this group. The renderer's mask 0x5 and
    // the active 0x2 share no bit, so it is dropped; with 0x4 they share one and it is kept.
    uint8_t activeLevels[2] = {0x1, 0x2};
    parameters.lodDataSets[0] = {activeLevels, 2};
    parameters.lodDataSetCount = 1;
    const CullingNodeList list {GetRendererScene().GetBounds(), GetRendererScene().GetNodes(), 1};
    int32_t kept[1];
    int32_t firstInvalid = -1;
    EXPECT_EQ(CullNodeListImmediate(list, parameters, kept, firstInvalid), 0) << "group 1 shows level 1 only";
    // The parameters point at this array, so the change counts for the next call without setting
    // them up again.
    activeLevels[1] = 0x4;
    EXPECT_EQ(CullNodeListImmediate(list, parameters, kept, firstInvalid), 1);

    DestroyObjectWithChecks(&renderer, true);
    EXPECT_EQ(group.removed, (std::vector<Renderer*> {&renderer})) << "a destroyed renderer leaves its group";
}

TEST_F(RendererTest, LocalSpaceBoundsAreTheRenderersOwnInItsGameObjectsSpace)
{
    // The bounds start with values that cannot be mistaken for a result, so a failing call is seen
    // to reset them to zero.
    AABB bounds(Vector3f(9.0f, 9.0f, 9.0f), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(CalculateRendererBoundsInLocalSpace(MakeGameObject("Bare"), bounds));
    EXPECT_EQ(bounds, AABB::zero) << "no renderer";

    TestRenderer& flat = Add<TestRenderer>(MakeGameObject("Empty"));
    // A zero extent counts as no bounds at all, even though the centre is not at the origin.
    flat.m_Bounds = AABB(Vector3f(1.0f, 1.0f, 1.0f), Vector3f(0.0f, 0.0f, 0.0f));
    bounds = AABB(Vector3f(9.0f, 9.0f, 9.0f), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(CalculateRendererBoundsInLocalSpace(flat.GetGameObject(), bounds));
    EXPECT_EQ(bounds, AABB::zero) << "empty bounds";

    // A moved and scaled object: the world matrix and the world-to-local matrix cancel out.
    TestRenderer& renderer = Add<TestRenderer>(MakeGameObject("Box"));
    renderer.m_Bounds = AABB(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 1.0f, 2.0f));
    Transform& transform = *renderer.GetGameObject().GetTransform();
    transform.SetLocalPosition(Vector3f(5.0f, -4.0f, 2.0f));
    transform.SetLocalScale(Vector3f(2.0f, 3.0f, 0.5f));
    ASSERT_TRUE(CalculateRendererBoundsInLocalSpace(renderer.GetGameObject(), bounds));
    // The query itself brought the world bounds up to date; no scene pass ran here.
    EXPECT_FALSE(renderer.IsBoundsDirty());
    // The same numbers as the bounds set on the renderer, because the object's own position and
    // scale must drop out.
    const float expected[6] = {1.0f, 2.0f, 3.0f, 0.5f, 1.0f, 2.0f};
    const float actual[6] = {bounds.m_Center.x, bounds.m_Center.y, bounds.m_Center.z, bounds.m_Extent.x,
        bounds.m_Extent.y, bounds.m_Extent.z};
    // Compared with a tolerance, since the values went through two matrices and carry rounding.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << i;
}
