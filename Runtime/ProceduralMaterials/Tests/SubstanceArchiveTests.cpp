/*
 * Checks that a package keeps the first linked data saved under a name, in an aligned copy, and
 * refuses a later save with a logged message. The data object is reference counted: the test
 * creates it, the archive holds it, and it ends with the archive.
 */
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"

#include <gtest/gtest.h>

#include <new>

TEST(SubstanceArchive, TheFirstSaveOfANameWinsAndNamesOrderShorterFirst)
{
    SubstanceArchiveData* data = new (RADIR_MALLOC(kMemSubstance, sizeof(SubstanceArchiveData))) SubstanceArchiveData();
    {
        SubstanceArchive archive(data);
        // Drops the creator's reference; from here on the archive alone keeps the data alive.
        data->Release(kMemSubstance);
        LogMessageCapture log;
        const uint8_t first[3] = {1, 2, 3};
        const uint8_t second[3] = {9, 9, 9};

        EXPECT_FALSE(archive.HasLinkedData(CoreString("Wood")));
        ASSERT_TRUE(archive.SaveLinkedData(CoreString("Wood"), first, sizeof(first)));
        EXPECT_FALSE(archive.SaveLinkedData(CoreString("Wood"), second, sizeof(second)));
        EXPECT_EQ(LogMessageCapture::Count("Trying to save linked substance data to a package that already has it"), 1);
        ASSERT_TRUE(archive.HasLinkedData(CoreString("Wood")));
        const auto* stored = static_cast<const uint8_t*>(archive.GetLinkedData(CoreString("Wood")));
        // These are still the first save's bytes, so the refused 9, 9, 9 overwrote nothing.
        EXPECT_EQ(stored[0], 1);
        EXPECT_EQ(stored[2], 3);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(stored) % 32, 0u);

        ASSERT_TRUE(archive.SaveLinkedData(CoreString("Wo"), second, 1));
        ASSERT_TRUE(archive.SaveLinkedData(CoreString("Woodland"), second, 2));
        std::vector<std::string> order;
        for (const auto& entry : data->linkedData)
            order.emplace_back(entry.first.c_str());
        // Saved as Wood, Wo, Woodland, but iterated in the order of the map.
        EXPECT_EQ(order, (std::vector<std::string> {"Wo", "Wood", "Woodland"}));
    }
    // The archive held the last reference: its copies went with the data (the leak check sees
    // any that stayed).
}
