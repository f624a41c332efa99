#include "Runtime/ObjectModel/BaseBehaviourManager.h"
#include "Runtime/ObjectModel/BehaviourManager.h"
#include "Runtime/ObjectModel/Tests/BehaviourTestSupport.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using Radir::GameObject;

TEST_F(BehaviourTest, PassRunsAscendingExecutionOrderThenAdditionOrder)
{
    AddBehaviour(MakeGameObject("ten"), 10);
    AddBehaviour(MakeGameObject("minus5"), -5);
    AddBehaviour(MakeGameObject("zeroA"), 0);
    AddBehaviour(MakeGameObject("zeroB"), 0);
    GetBehaviourManager()->Update();
    EXPECT_EQ(Calls("update"), "minus5:update zeroA:update zeroB:update ten:update");
}

TEST_F(BehaviourTest, DisablingANotYetRunBehaviourSkipsItInThisPass)
{
    TestBehaviour& first = AddBehaviour(MakeGameObject("first"));
    TestBehaviour& second = AddBehaviour(MakeGameObject("second"));
    AddBehaviour(MakeGameObject("third"));
    first.onUpdate = [&] { second.SetEnabled(false); };
    GetBehaviourManager()->Update();
    EXPECT_EQ(Calls("update"), "first:update third:update");
}

// A walk left before its end (a pass cut short) must not lose the members it has not reached.
TEST(BehaviourListIteratorTest, MembersNotReachedReturnToTheListInOrder)
{
    auto owner = [](uintptr_t n) { return reinterpret_cast<Behaviour*>(0x1000 + 16 * n); };
    List<Behaviour> active;
    BehaviourListNode a(owner(1)), b(owner(2)), c(owner(3));
    active.push_back(a);
    active.push_back(b);
    active.push_back(c);
    {
        BehaviourListIterator iterator(active);
        EXPECT_EQ(iterator.Next(), owner(1));
        b.RemoveFromList();
        EXPECT_EQ(iterator.Next(), owner(3));
        active.push_back(b);
    }
    {
        BehaviourListIterator iterator(active);
        EXPECT_EQ(iterator.Next(), owner(1));
    }
    std::vector<Behaviour*> order;
    for (BehaviourListNode* node = active.First(); node != active.End(); node = node->GetNext())
        order.push_back(node->GetOwner());
    EXPECT_EQ(order, (std::vector<Behaviour*> {owner(1), owner(3), owner(2)}));
}

TEST_F(BehaviourTest, BehaviourEnabledDuringThePassFirstRunsInTheNextPass)
{
    TestBehaviour& early = AddBehaviour(MakeGameObject("early"), -1);
    TestBehaviour& late = AddBehaviour(MakeGameObject("late"), 5);
    late.SetEnabled(false);
    // Its bucket comes later in the same pass, yet it waits.
    early.onUpdate = [&] { late.SetEnabled(true); };
    GetBehaviourManager()->Update();
    EXPECT_EQ(Calls("update"), "early:update");
    early.onUpdate = nullptr;
    ClearEvents();
    GetBehaviourManager()->Update();
    EXPECT_EQ(Calls("update"), "early:update late:update");
}

TEST_F(BehaviourTest, BehaviourReaddingItselfWaitsForTheNextPass)
{
    TestBehaviour& self = AddBehaviour(MakeGameObject("self"));
    AddBehaviour(MakeGameObject("other"));
    int runs = 0;
    self.onUpdate = [&]
    {
        if (++runs == 1)
        {
            self.SetEnabled(false);
            self.SetEnabled(true);
        }
    };
    GetBehaviourManager()->Update();
    EXPECT_EQ(Calls("update"), "self:update other:update");
    ClearEvents();
    GetBehaviourManager()->Update();
    // Re-added at the end of its bucket.
    EXPECT_EQ(Calls("update"), "other:update self:update");
}

TEST_F(BehaviourTest, ManagersKeepTheirOwnListsAndOperations)
{
    AddBehaviour(MakeGameObject("a"));
    GetFixedBehaviourManager()->Update();
    GetLateBehaviourManager()->Update();
    GetUpdateManager()->Update();
    EXPECT_EQ(JoinedEvents(), "a:fixed a:late");
    ClearEvents();
    GetBehaviourManager()->Update();
    EXPECT_EQ(JoinedEvents(), "a:update");
}

TEST_F(BehaviourTest, AddedFlagKeepsAddAndRemoveStrictlyAlternating)
{
    GameObject& gameObject = MakeGameObject("go");
    TestBehaviour& behaviour = AddBehaviour(gameObject);
    EXPECT_TRUE(behaviour.IsAddedToManager());
    behaviour.SetEnabled(true);
    EXPECT_EQ(behaviour.addCount, 1);

    gameObject.Deactivate(Radir::kNormalDeactivate);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    EXPECT_EQ(behaviour.addCount, 1);
    EXPECT_EQ(behaviour.removeCount, 1);

    gameObject.Activate();
    EXPECT_EQ(behaviour.addCount, 2);
    behaviour.Deactivate(Radir::kWillDestroySingleComponentDeactivate);
    behaviour.Deactivate(Radir::kWillDestroySingleComponentDeactivate);
    EXPECT_EQ(behaviour.removeCount, 2);
    GetBehaviourManager()->Update();
    EXPECT_EQ(Calls("update"), "");
}

TEST_F(BehaviourTest, BehaviourOnInactiveGameObjectIsNotAdded)
{
    GameObject& gameObject = MakeGameObject("inactive", nullptr, false);
    TestBehaviour& behaviour = AddBehaviour(gameObject);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_EQ(behaviour.addCount, 0);
}

TEST_F(BehaviourTest, EnabledFlagIsOneAlignedByte)
{
    TestBehaviour& behaviour = Make<TestBehaviour>();
    behaviour.SetEnabled(false);
    std::vector<uint8_t> bytes = WriteBytes(behaviour, kTransferSkipHierarchyLinks);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t> {0, 0, 0, 0}));

    TestBehaviour& loaded = Make<TestBehaviour>();
    bytes[0] = 1;
    ReadBytes<StreamReadTransfer>(loaded, bytes, kTransferSkipHierarchyLinks);
    EXPECT_TRUE(loaded.GetEnabled());

    // Loaded disabled: after-load leaves it out of the managers.
    GameObject& gameObject = MakeGameObject("loaded");
    TestBehaviour& disabled = Make<TestBehaviour>();
    ReadBytes<StreamReadTransfer>(
        disabled, WriteBytes(behaviour, kTransferSkipHierarchyLinks), kTransferSkipHierarchyLinks);
    gameObject.AttachComponent(disabled);
    EXPECT_FALSE(disabled.IsAddedToManager());
}

TEST_F(BehaviourTest, TypeTreeNamesTheEnabledFlag)
{
    TestBehaviour& behaviour = Make<TestBehaviour>();
    TypeTree tree;
    GenerateTypeTree(behaviour, tree, 0);
    const TypeTreeIterator field = FindChildByPath(tree.Root(), "m_Enabled");
    ASSERT_FALSE(field.IsNull());
    EXPECT_STREQ(field.Type(), "UInt8");
    EXPECT_EQ(field.Node().m_MetaFlag & 0x101u, 0x101u);
}
} // namespace
