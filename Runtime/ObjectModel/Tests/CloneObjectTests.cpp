/*
 * Checks what CloneObject and InstantiateObject copy, remap, rename and wake. Most tests build a
 * small cube hierarchy, clone it and pass the result to Root, which finds the top game object and
 * records it for destruction in TearDown. References inside the copied hierarchy must move to the
 * clones, while those to outside objects stay. The last test covers the id table used for such
 * remapping on its own.
 */
#include "Runtime/ObjectModel/CloneObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/RemapFunctorTempRemapTable.h"
#include "Runtime/ObjectModel/Tests/BehaviourTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Radir::GameObject;

// Owns the clones made by its tests; sources come from the helpers of the base fixture.
class CloneObjectTest : public BehaviourTest
{
protected:
    void TearDown() override
    {
        // Destroying a root takes its children along, so one recorded pointer per clone is enough.
        // This runs before the base teardown.
        for (GameObject* clone : m_Clones)
            DestroyGameObjectHierarchy(*clone);
        m_Clones.clear();
        BehaviourTest::TearDown();
    }

    // Cube with a behaviour, and two children A and B under it.
    void BuildCube()
    {
        // A becomes child 0 and B, created inactive, child 1; the tests rely on that order. The
        // behaviour refers to the transform of A, which gives the hierarchy an internal reference
        // to remap.
        m_Cube = &MakeGameObject("Cube");
        m_Cube->SetLayer(5);
        m_Cube->SetTag(3);
        m_A = &MakeGameObject("A", m_Cube->GetTransform());
        m_A->GetTransform()->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        m_B = &MakeGameObject("B", m_Cube->GetTransform(), false);
        m_Behaviour = &AddBehaviour(*m_Cube);
        m_Behaviour->value = 42;
        m_Behaviour->reference = m_A->GetTransform();
    }

    // Takes a cloned game object or component and returns the game object at the top of its
    // hierarchy. The cast to Component is unchecked, so an asset or null must not be passed. Call
    // it once per clone, because each call records the root for destruction.
    GameObject& Root(Object* clone)
    {
        GameObject* gameObject = Object::DynamicCast<GameObject>(clone);
        if (gameObject == nullptr)
            gameObject = static_cast<Radir::Component*>(clone)->GetGameObjectPtr();
        GameObject& root = *GetRootGameObject(*gameObject);
        m_Clones.push_back(&root);
        return root;
    }
    static GameObject* GetRootGameObject(GameObject& gameObject)
    {
        return gameObject.GetTransform()->GetRoot().GetGameObjectPtr();
    }
    static GameObject& ChildOf(GameObject& gameObject, int index)
    {
        return gameObject.GetTransform()->GetChild(index).GetGameObject();
    }

    GameObject* m_Cube = nullptr;
    GameObject* m_A = nullptr;
    GameObject* m_B = nullptr;
    TestBehaviour* m_Behaviour = nullptr;
    std::vector<GameObject*> m_Clones;
};

TEST_F(CloneObjectTest, CloneCopiesTheHierarchyAndAppendsCloneToTheName)
{
    BuildCube();
    GameObject& clone = Root(CloneObject(m_Cube));
    EXPECT_STREQ(clone.GetName(), "Cube(Clone)");
    EXPECT_EQ(clone.GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(clone.GetLayer(), 5u);
    EXPECT_EQ(clone.GetTag(), 3);
    ASSERT_EQ(clone.GetTransform()->GetChildrenCount(), 2);
    GameObject& a = ChildOf(clone, 0);
    GameObject& b = ChildOf(clone, 1);
    EXPECT_STREQ(a.GetName(), "A");
    EXPECT_STREQ(b.GetName(), "B");
    EXPECT_NE(&a, m_A);
    EXPECT_EQ(a.GetTransform()->GetLocalPosition().y, 2.0f);
    EXPECT_TRUE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    // The clone must not have been attached under its source, nor its children added there.
    EXPECT_EQ(m_Cube->GetTransform()->GetChildrenCount(), 2);

    // The suffix is appended to whatever name the source has, so it piles up. Only the root gets
    // it; A and B keep their names.
    GameObject& again = Root(CloneObject(&clone));
    EXPECT_STREQ(again.GetName(), "Cube(Clone)(Clone)");
}

TEST_F(CloneObjectTest, InternalReferencesPointAtClonesExternalOnesStay)
{
    BuildCube();
    // The texture lies outside the cloned hierarchy, so it stands for an external reference.
    Object& texture = Make<stand_in::Texture2D>();
    TestBehaviour& second = AddBehaviour(*m_A);
    second.reference = &texture;

    GameObject& clone = Root(CloneObject(m_Cube));
    TestBehaviour* behaviour = static_cast<TestBehaviour*>(clone.GetComponentByClass(TestBehaviour::kClassID));
    ASSERT_NE(behaviour, nullptr);
    EXPECT_NE(behaviour, m_Behaviour);
    EXPECT_EQ(behaviour->value, 42);
    // Read as a clone copy that leaves the hierarchy links alone.
    EXPECT_EQ(behaviour->lastReadFlags, TransferFlags(0x10004000));
    // The reference went from the transform of the old A to that of the new one, while the plain
    // value 42 was copied as it is.
    EXPECT_EQ(behaviour->reference, ChildOf(clone, 0).GetTransform());
    EXPECT_EQ(&behaviour->GetGameObject(), &clone);
    auto* secondClone = static_cast<TestBehaviour*>(ChildOf(clone, 0).GetComponentByClass(TestBehaviour::kClassID));
    ASSERT_NE(secondClone, nullptr);
    EXPECT_EQ(secondClone->reference, &texture);
    // The source keeps its own references.
    EXPECT_EQ(m_Behaviour->reference, m_A->GetTransform());
}

TEST_F(CloneObjectTest, ClonesWakeAsNewObjectsWithClearedHideFlags)
{
    BuildCube();
    AddProbe(*m_A);
    m_A->SetHideFlags(1);
    // Drops the events of the setup, so an awake logged for A after this comes from the clone,
    // which keeps the name A.
    ClearEvents();
    GameObject& clone = Root(CloneObject(m_Cube));
    EXPECT_NE(EventsWith("A:awake:4"), "");
    EXPECT_EQ(ChildOf(clone, 0).GetHideFlags(), 0);
    EXPECT_TRUE(clone.IsActiveInHierarchy());
    auto* behaviour = static_cast<TestBehaviour*>(clone.GetComponentByClass(TestBehaviour::kClassID));
    EXPECT_TRUE(behaviour->IsAddedToManager());
}

TEST_F(CloneObjectTest, CloningAComponentClonesItsWholeGameObject)
{
    BuildCube();
    Object* clone = CloneObject(m_Behaviour);
    GameObject& root = Root(clone);
    // The result is the copy of the component that was passed in, not of its game object, although
    // the whole hierarchy was cloned with it.
    ASSERT_EQ(Object::DynamicCast<TestBehaviour>(clone), clone);
    EXPECT_EQ(&static_cast<TestBehaviour*>(clone)->GetGameObject(), &root);
    EXPECT_STREQ(root.GetName(), "Cube(Clone)");
    EXPECT_EQ(root.GetTransform()->GetChildrenCount(), 2);
}

TEST_F(CloneObjectTest, CloningAChildYieldsARoot)
{
    BuildCube();
    GameObject& clone = Root(CloneObject(m_A));
    // The copy of a child is not attached to the parent of its source, so the cube still has two
    // children.
    EXPECT_EQ(clone.GetTransform()->GetParent(), nullptr);
    EXPECT_STREQ(clone.GetName(), "A(Clone)");
    EXPECT_EQ(m_Cube->GetTransform()->GetChildrenCount(), 2);
}

TEST_F(CloneObjectTest, AnAssetIsClonedAlone)
{
    Object& texture = Make<stand_in::Texture2D>();
    texture.SetName("Tex");
    texture.SetHideFlags(4);
    Object* clone = CloneObject(&texture);
    ASSERT_NE(clone, nullptr);
    // A texture has no game object, so Root cannot take this clone.
    Adopt(clone);
    EXPECT_STREQ(clone->GetName(), "Tex(Clone)");
    EXPECT_EQ(clone->GetHideFlags(), 0);
    EXPECT_EQ(CloneObject(nullptr), nullptr);
}

TEST_F(CloneObjectTest, InstantiatePlacesTheRootWhateverTheSourcePose)
{
    BuildCube();
    // With the source at 9, 9, 9, a position that was added instead of set would come out as 10,
    // 11, 12.
    m_Cube->GetTransform()->SetLocalPosition(Vector3f(9.0f, 9.0f, 9.0f));
    // A quarter turn about the y axis: sine and cosine of the 45 degree half angle are both
    // 0.7071.
    const Quaternionf rotation(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    GameObject& clone = Root(InstantiateObject(m_Cube, Vector3f(1.0f, 2.0f, 3.0f), rotation));
    const Vector3f position = clone.GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.y, 2.0f);
    EXPECT_FLOAT_EQ(position.z, 3.0f);
    // A quaternion and its negation describe the same rotation, so the sign of y is ignored.
    EXPECT_NEAR(std::fabs(clone.GetTransform()->GetRotation().y), 0.70710677f, 1e-6f);
    EXPECT_STREQ(clone.GetName(), "Cube(Clone)");
}

TEST_F(CloneObjectTest, RectTransformCloneIsLaidOutBeforeItIsPlaced)
{
    GameObject& panel = Make<GameObject>();
    panel.Reset();
    panel.SetName("Panel");
    panel.AttachComponent(Make<stand_in::RectTransform>());
    std::vector<stand_in::Call> calls;
    stand_in::gCalls = &calls;
    GameObject& clone = Root(InstantiateObject(&panel, Vector3f(4.0f, 0.0f, 0.0f), Quaternionf::identity));
    // The global points at a local vector. It is cleared before the first ASSERT, which may leave
    // the function early and would let the pointer outlive the vector.
    stand_in::gCalls = nullptr;
    ASSERT_FALSE(calls.empty());
    // Only the first recorded call is checked: it must be the default awake on the clone's own
    // transform, ahead of whatever placing it records.
    EXPECT_EQ(calls.front().object, clone.GetTransform());
    EXPECT_EQ(calls.front().what, 'A');
    EXPECT_EQ(calls.front().mode, kAwakeDefault);
    EXPECT_EQ(clone.GetTransform()->GetPosition().x, 4.0f);
}

TEST(TempRemapTableTest, RemapsSourcesAndLeavesOthers)
{
    TempRemapTable table;
    // Sources are added out of order and with both signs, so the lookups depend on the Sort that
    // follows.
    for (InstanceID source : {-8, 20, -2, 6})
        table.Add(source, source * 100 + 1);
    table.Sort();
    RemapFunctorTempRemapTable remap(table);
    EXPECT_EQ(remap.GenerateInstanceID(-8, 0), -799);
    EXPECT_EQ(remap.GenerateInstanceID(6, 0x40), 601);
    // 4 lies between the sources -2 and 6 without being one of them, so it must come back
    // unchanged, as must 0.
    EXPECT_EQ(remap.GenerateInstanceID(4, 0), 4);
    EXPECT_EQ(remap.GenerateInstanceID(0, 0), 0);
}
} // namespace
