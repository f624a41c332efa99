/*
 * Runs PPtrRemapTransfer over a record that mixes plain fields with references, using a functor
 * that logs each call. The first pass only looks, the second stores the functor's answers in the
 * references, and plain fields stay untouched.
 */
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
struct Links
{
    int32_t count = 3;
    CoreString name {"x"};
    PPtr<Object> weak;
    PPtr<Object> strong;
    dynamic_array<PPtr<Object>> list;

    static const char* GetTypeString() { return "Links"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(count, "m_Count");
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(weak, "m_Weak");
        transfer.Transfer(strong, "m_Strong", kMetaStrongReference);
        transfer.Transfer(list, "m_List", 0x10);
    }
};

// Records what it is shown and hands back the id plus 100.
class ShiftByHundredFunctor : public GenerateIDFunctor
{
public:
    InstanceID GenerateInstanceID(InstanceID oldInstanceID, TransferMetaFlags metaFlags) override
    {
        seen.emplace_back(oldInstanceID, metaFlags);
        return oldInstanceID + 100;
    }
    std::vector<std::pair<InstanceID, TransferMetaFlags>> seen;
};
} // namespace

TEST(PPtrRemapTransferTests, VisitsEachReferenceWithItsMetaFlagsAndWritesBack)
{
    Links links;
    links.weak.SetInstanceID(1);
    links.strong.SetInstanceID(2);
    // The second element is a null reference. It is shown to the functor like the others, so a
    // functor has to expect id 0.
    links.list = {PPtr<Object>(3), PPtr<Object>(0)};

    ShiftByHundredFunctor collect;
    // With false the functor's result is discarded, so weak keeps id 1 although 101 was returned.
    PPtrRemapTransfer look(collect, false);
    links.Transfer(look);
    const std::vector<std::pair<InstanceID, TransferMetaFlags>> expected {
        {1, 0}, {2, kMetaStrongReference}, {3, 0x10}, {0, 0x10}};
    EXPECT_EQ(collect.seen, expected);
    EXPECT_EQ(links.weak.GetInstanceID(), 1);
    EXPECT_EQ(look.GetMetaFlags(), 0u);

    ShiftByHundredFunctor remap;
    PPtrRemapTransfer write(remap, true);
    links.Transfer(write);
    EXPECT_EQ(links.weak.GetInstanceID(), 101);
    EXPECT_EQ(links.strong.GetInstanceID(), 102);
    // The null reference is rewritten too: 0 + 100 = 100.
    EXPECT_EQ(links.list[1].GetInstanceID(), 100);
    EXPECT_EQ(links.count, 3);
}
