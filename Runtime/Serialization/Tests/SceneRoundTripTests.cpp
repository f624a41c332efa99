/*
 * Builds a hierarchy of four GameObjects plus one asset that refers into it, saves them under
 * explicit file ids, and loads the file back in scene mode. WriteAndForget has to leave no live
 * object behind, so whatever the checks find afterwards was made by the load. The ids reported by
 * the load go into m_Made, and TearDown destroys those objects before the base fixture shuts down.
 */
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// A small scene written through the engine's own writer and loaded back as a scene.
class SceneRoundTripTests : public SceneFileTest
{
protected:
    void TearDown() override
    {
        // Leaves first, so no Transform outlives its children's link to it.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyObjectNow(Object::IDToPointer(*it));
        SceneFileTest::TearDown();
    }

    // A null father makes a root. The position is local to the father, and activation comes last,
    // once name, Transform and parent are in place.
    Radir::GameObject& MakeGameObject(const char* name, Transform* father, const Vector3f& position)
    {
        Radir::GameObject& gameObject = *Create<Radir::GameObject>();
        gameObject.Reset();
        gameObject.SetName(name);
        Transform& transform = *Create<Transform>();
        transform.Reset();
        gameObject.AttachComponent(transform);
        transform.SetLocalPosition(position);
        // The position set above stays relative to the new father, which the summed world position
        // in the test depends on.
        if (father != nullptr)
            transform.SetParent(father, kSetParentKeepLocalPose);
        gameObject.Activate();
        return gameObject;
    }

    std::vector<InstanceID> m_Made;
};
} // namespace

TEST_F(SceneRoundTripTests, HierarchyAndReferencesComeBack)
{
    const std::string path = PathTo("level0");
    Radir::GameObject& root = MakeGameObject("Root", nullptr, Vector3f(1, 2, 3));
    Radir::GameObject& child = MakeGameObject("Child", root.GetTransform(), Vector3f(0, 1, 0));
    Radir::GameObject& leaf = MakeGameObject("Leaf", child.GetTransform(), Vector3f(0, 0, 5));
    Radir::GameObject& sibling = MakeGameObject("Sibling", root.GetTransform(), Vector3f(-4, 0, 0));
    PersistenceTestAsset* marker = CreateAsset(77, "Marker");
    // A reference from outside the hierarchy, so object links are tested apart from parent links.
    marker->m_Other = &leaf;

    // Leaves first in the destruction order the helper uses.
    WriteAndForget(path,
        {{marker, 9}, {leaf.GetTransform(), 6}, {&leaf, 5}, {sibling.GetTransform(), 8}, {&sibling, 7},
            {child.GetTransform(), 4}, {&child, 3}, {root.GetTransform(), 2}, {&root, 1}});
    ASSERT_EQ(Object::GetInstanceIDMap()->size(), 0u);

    dynamic_array<InstanceID> ids;
    ASSERT_EQ(Manager().LoadFileCompletely(path.c_str(), nullptr, &ids, kLoadFileSceneMode, nullptr), 0);
    Manager().AwakeAllThreadedObjects();
    // Four GameObjects, their four Transforms and the marker.
    ASSERT_EQ(ids.size(), 9u);
    m_Made.assign(ids.begin(), ids.end());

    std::map<std::string, Radir::GameObject*> byName;
    for (InstanceID id : ids)
    {
        // Transforms and the marker fail this cast and are skipped.
        if (Radir::GameObject* gameObject = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(id)))
            byName[gameObject->GetName()] = gameObject;
    }
    // The map is keyed by name, so two objects loaded with one name would leave fewer than four
    // entries.
    ASSERT_EQ(byName.size(), 4u);
    Transform* loadedRoot = byName["Root"]->GetTransform();
    Transform* loadedChild = byName["Child"]->GetTransform();
    Transform* loadedLeaf = byName["Leaf"]->GetTransform();
    Transform* loadedSibling = byName["Sibling"]->GetTransform();
    ASSERT_NE(loadedRoot, nullptr);
    ASSERT_NE(loadedChild, nullptr);
    ASSERT_NE(loadedLeaf, nullptr);
    ASSERT_NE(loadedSibling, nullptr);

    EXPECT_EQ(loadedRoot->GetParent(), nullptr);
    ASSERT_EQ(loadedRoot->GetChildrenCount(), 2);
    // Child order must survive too: Child was attached before Sibling.
    EXPECT_EQ(&loadedRoot->GetChild(0), loadedChild);
    EXPECT_EQ(&loadedRoot->GetChild(1), loadedSibling);
    EXPECT_EQ(loadedChild->GetParent(), loadedRoot);
    EXPECT_EQ(loadedLeaf->GetParent(), loadedChild);
    EXPECT_EQ(&loadedLeaf->GetGameObject(), byName["Leaf"]);
    EXPECT_TRUE(byName["Leaf"]->IsActive());

    // Local positions add up along the chain: x 1+0+0, y 2+1+0, z 3+0+5.
    const Vector3f world = loadedLeaf->GetPosition();
    EXPECT_FLOAT_EQ(world.x, 1);
    EXPECT_FLOAT_EQ(world.y, 3);
    EXPECT_FLOAT_EQ(world.z, 8);

    // The marker has the highest file id, 9, and the cast relies on its being last in the list.
    PersistenceTestAsset* loadedMarker = static_cast<PersistenceTestAsset*>(Object::IDToPointer(ids.back()));
    ASSERT_NE(loadedMarker, nullptr);
    EXPECT_EQ(loadedMarker->m_Other.GetInstanceID(), byName["Leaf"]->GetInstanceID());
    for (InstanceID id : ids)
        EXPECT_FALSE(Object::IDToPointer(id)->IsPersistent());
}
