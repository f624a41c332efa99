#include "Runtime/Serialization/CollectReferencedObjects.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// An asset with one owning reference, a list of owning references and one reference that does
// not own its target.
class OwnerTestAsset : public NamedObject
{
    RADIR_OBJECT_CLASS(OwnerTestAsset, NamedObject, 325)

public:
    OwnerTestAsset(MemoryLabel label, ObjectCreationMode mode)
        : NamedObject(label, mode)
    {
    }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Owned, "m_Owned", kMetaStrongReference);
        transfer.Transfer(m_OwnedList, "m_OwnedList", kMetaStrongReference);
        transfer.Transfer(m_Weak, "m_Weak");
    }

    PPtr<Object> m_Owned;
    dynamic_array<PPtr<Object>> m_OwnedList {kMemBaseObject};
    PPtr<Object> m_Weak;
};
RADIR_IMPLEMENT_OBJECT_CLASS(OwnerTestAsset)
RADIR_IMPLEMENT_RUN_TRANSFER(OwnerTestAsset)

class CollectReferencedObjectsTest : public PersistentManagerTest
{
protected:
    std::vector<ClassRegistration> Classes() const override
    {
        std::vector<ClassRegistration> classes = PersistentManagerTest::Classes();
        classes.push_back(&OwnerTestAsset::RegisterClass);
        return classes;
    }

    OwnerTestAsset* Owner() { return Create<OwnerTestAsset>(); }

    static std::vector<InstanceID> Collect(Object& object)
    {
        InstanceIDSet set;
        CollectReferencedObjects(object, set);
        return std::vector<InstanceID>(set.begin(), set.end());
    }
    static std::vector<InstanceID> Sorted(std::vector<InstanceID> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};
} // namespace

TEST_F(CollectReferencedObjectsTest, FollowsOwningReferencesOnlyAndOnceThroughCycles)
{
    OwnerTestAsset* a = Owner();
    OwnerTestAsset* b = Owner();
    OwnerTestAsset* c = Owner();
    OwnerTestAsset* weakOnly = Owner();
    OwnerTestAsset* behindWeak = Owner();
    a->m_Owned = b;
    a->m_OwnedList = {PPtr<Object>(c), PPtr<Object>(a), PPtr<Object>(b)};
    a->m_Weak = weakOnly;
    b->m_Owned = a; // a cycle back to the start
    c->m_Owned = c; // and one onto itself
    weakOnly->m_Owned = behindWeak;

    EXPECT_EQ(Collect(*a), Sorted({a->GetInstanceID(), b->GetInstanceID(), c->GetInstanceID()}));
    EXPECT_EQ(Collect(*c), std::vector<InstanceID> {c->GetInstanceID()});
}

TEST_F(CollectReferencedObjectsTest, IdsOfMissingObjectsAreNotCollected)
{
    OwnerTestAsset* a = Owner();
    OwnerTestAsset* gone = Owner();
    const InstanceID goneID = gone->GetInstanceID();
    DestroyObjectNow(gone);
    a->m_Owned.SetInstanceID(goneID);
    a->m_OwnedList = {PPtr<Object>(987654), PPtr<Object>(-424242), PPtr<Object>(0)};

    EXPECT_EQ(Collect(*a), std::vector<InstanceID> {a->GetInstanceID()});
}

TEST_F(CollectReferencedObjectsTest, OneSetGathersSeveralRootsAndRepeatsAddNothing)
{
    OwnerTestAsset* a = Owner();
    OwnerTestAsset* b = Owner();
    OwnerTestAsset* shared = Owner();
    a->m_Owned = shared;
    b->m_Owned = shared;

    InstanceIDSet set;
    CollectReferencedObjects(*a, set);
    CollectReferencedObjects(*b, set);
    const InstanceIDSet once = set;
    CollectReferencedObjects(*a, set);
    CollectReferencedObjects(*b, set);
    EXPECT_EQ(set, once);
    EXPECT_EQ(std::vector<InstanceID>(set.begin(), set.end()),
        Sorted({a->GetInstanceID(), b->GetInstanceID(), shared->GetInstanceID()}));
}

TEST_F(CollectReferencedObjectsTest, StoredTargetsAreLoadedAndWalked)
{
    OwnerTestAsset* root = Owner();
    OwnerTestAsset* middle = Owner();
    OwnerTestAsset* leaf = Owner();
    root->m_Owned = middle;
    middle->m_Owned = leaf;
    const std::string path = PathTo("owners.assets");
    WriteAndForget(path, {{root, 1}, {middle, 2}, {leaf, 3}});

    Object* loadedRoot = DereferencePPtr(Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1));
    ASSERT_NE(loadedRoot, nullptr);
    const InstanceID middleID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 2);
    const InstanceID leafID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 3);
    ASSERT_EQ(Object::IDToPointer(leafID), nullptr);

    EXPECT_EQ(Collect(*loadedRoot), Sorted({loadedRoot->GetInstanceID(), middleID, leafID}));
    EXPECT_NE(Object::IDToPointer(leafID), nullptr);
}

// Ten thousand objects in one owning chain: the walk must not grow the call stack with it.
TEST_F(CollectReferencedObjectsTest, LongOwningChainsAreWalkedWithoutRecursion)
{
    constexpr int kLength = 10000;
    std::vector<OwnerTestAsset*> chain;
    for (int i = 0; i < kLength; ++i)
        chain.push_back(Owner());
    for (int i = 0; i + 1 < kLength; ++i)
        chain[size_t(i)]->m_Owned = chain[size_t(i) + 1];

    InstanceIDSet set;
    CollectReferencedObjects(*chain.front(), set);
    EXPECT_EQ(set.size(), size_t(kLength));
}
