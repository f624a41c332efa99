#include "Runtime/Serialization/PersistentManager/InstanceIDRemapper.h"

#include <gtest/gtest.h>

#include <limits>

TEST(InstanceIDRemapperTests, IdsAreEvenStableAndReversible)
{
    InstanceIDRemapper remapper;
    EXPECT_EQ(remapper.IdentifierToInstanceID({3, 10}), 2);
    EXPECT_EQ(remapper.IdentifierToInstanceID({3, 11}), 4);
    EXPECT_EQ(remapper.IdentifierToInstanceID({3, 10}), 2);
    EXPECT_EQ(remapper.IdentifierToInstanceID({-1, 10}), 0);

    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(remapper.InstanceIDToIdentifier(4, identifier));
    EXPECT_EQ(identifier, (SerializedObjectIdentifier {3, 11}));
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(6, identifier));
    EXPECT_EQ(identifier, (SerializedObjectIdentifier {-1, 0}));
}

TEST(InstanceIDRemapperTests, RemoveFileForgetsOnlyThatFile)
{
    InstanceIDRemapper remapper;
    remapper.IdentifierToInstanceID({1, 5});
    remapper.IdentifierToInstanceID({2, 5});
    remapper.IdentifierToInstanceID({2, -7});
    remapper.IdentifierToInstanceID({3, 5});
    dynamic_array<InstanceID> removed;
    remapper.RemoveFile(2, &removed);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(remapper.GetMappedCount(), 2u);
    // Forgotten identifiers come back with new ids.
    EXPECT_EQ(remapper.IdentifierToInstanceID({2, 5}), 10);
    EXPECT_EQ(remapper.IdentifierToInstanceID({1, 5}), 2);
}

TEST(InstanceIDRemapperTests, PreallocatedBlockMapsWithoutEntries)
{
    InstanceIDRemapper remapper;
    remapper.RaiseHighestInstanceID(1000);
    ASSERT_EQ(remapper.PreallocateBlock(7, 6), 1002);
    EXPECT_EQ(remapper.GetHighestInstanceID(), 1014);
    EXPECT_EQ(remapper.IdentifierToInstanceID({7, 5}), 1012);
    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(remapper.InstanceIDToIdentifier(1012, identifier));
    EXPECT_EQ(identifier, (SerializedObjectIdentifier {7, 5}));
    EXPECT_EQ(remapper.GetMappedCount(), 0u);

    // A path id beyond the block, or a negative one, must not alias an id inside it.
    EXPECT_EQ(remapper.IdentifierToInstanceID({7, 9}), 1016);
    EXPECT_EQ(remapper.IdentifierToInstanceID({7, -1}), 1018);
    remapper.ClearBlock();
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(1012, identifier));
}

TEST(InstanceIDRemapperTests, BlockThatWouldLeaveTheIdRangeIsRefused)
{
    InstanceIDRemapper remapper;
    remapper.RaiseHighestInstanceID(10000);
    EXPECT_EQ(remapper.PreallocateBlock(1, int64_t(1) << 40), 0);
    EXPECT_EQ(remapper.PreallocateBlock(1, std::numeric_limits<int32_t>::max() / 2), 0);
    EXPECT_FALSE(remapper.HasBlock());
    EXPECT_EQ(remapper.GetHighestInstanceID(), 10000);
    EXPECT_EQ(remapper.PreallocateBlock(1, 100), 10002);
}

// A file whose path ids are all negative gets no block: one ending below its start would lower
// the highest id, and the next object would get an id another already holds.
TEST(InstanceIDRemapperTests, NoBlockForNegativePathIDs)
{
    InstanceIDRemapper remapper;
    remapper.RaiseHighestInstanceID(1000);
    EXPECT_EQ(remapper.PreallocateBlock(7, -3), 0);
    EXPECT_FALSE(remapper.HasBlock());
    EXPECT_EQ(remapper.GetHighestInstanceID(), 1000);
    EXPECT_EQ(remapper.IdentifierToInstanceID({7, -3}), 1002);
}

TEST(InstanceIDRemapperTests, AssignRebindsBothSides)
{
    InstanceIDRemapper remapper;
    const InstanceID first = remapper.IdentifierToInstanceID({1, 1});
    remapper.Assign(40, {1, 1});
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(remapper.InstanceIDToIdentifier(first, identifier));
    EXPECT_EQ(remapper.IdentifierToInstanceID({1, 1}), 40);
    remapper.Assign(40, {2, 3});
    EXPECT_EQ(remapper.IdentifierToInstanceID({2, 3}), 40);
    EXPECT_NE(remapper.IdentifierToInstanceID({1, 1}), 40);
}
