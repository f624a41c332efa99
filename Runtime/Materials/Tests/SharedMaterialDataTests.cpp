/*
 * Checks the lifetime and copy rules of SharedMaterialData through its reference count. The first
 * test reads a fresh object's defaults, and the second clones a populated object that has two
 * holders, then edits the clone to show that the source keeps its values. Every Create, Clone and
 * AddRef here is paired with a Release.
 */
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/Materials/SharedMaterialData.h"

#include <gtest/gtest.h>

TEST(SharedMaterialDataTests, StartsEmptyWithOneReference)
{
    SharedMaterialData* data = SharedMaterialData::Create();
    EXPECT_EQ(data->GetRefCount(), 1);
    EXPECT_EQ(data->shader, nullptr);
    EXPECT_EQ(data->properties.GetPropertyCount(), 0);
    EXPECT_EQ(data->keywords.Count(), 0);
    EXPECT_EQ(data->shadowCasterHash, 0);
    EXPECT_EQ(data->stateHash, 0);
    EXPECT_EQ(data->flags, 0);
    data->Release();
}

TEST(SharedMaterialDataTests, CloneCopiesEverythingButSharesNothing)
{
    int32_t glossiness = FastPropertyName::kInvalid;
    FastPropertyName::Init(glossiness, "_SharedGlossiness");
    SharedMaterialData* source = SharedMaterialData::Create();
    source->properties.SetFloat(glossiness, false, 0.5f);
    // Indices 3 and 100 lie more than 64 apart, so a copy that took just one machine word of a bit
    // set would lose one of them.
    source->keywords.Enable(3);
    source->keywords.Enable(100);
    source->shadowCasterHash = 11;
    source->stateHash = 22;
    source->SetFlag(SharedMaterialData::kPropertiesBuilt);
    source->SetFlag(SharedMaterialData::kHashesStale);
    source->AddRef(); // another holder, as rendering would keep it

    SharedMaterialData* copy = source->Clone();
    EXPECT_EQ(copy->GetRefCount(), 1);
    // The count of 2 comes from Create and AddRef; cloning neither takes nor drops a reference on
    // the source.
    EXPECT_EQ(source->GetRefCount(), 2);
    EXPECT_EQ(copy->keywords, source->keywords);
    EXPECT_EQ(copy->shadowCasterHash, 11);
    EXPECT_EQ(copy->stateHash, 22);
    EXPECT_EQ(copy->flags, SharedMaterialData::kPropertiesBuilt | SharedMaterialData::kHashesStale);

    // Changing the copy leaves what the other holder sees as it was.
    copy->properties.SetFloat(glossiness, false, 0.75f);
    copy->keywords.Disable(3);
    EXPECT_EQ(source->properties.GetFloat(source->properties.FindFloat(glossiness)), 0.5f);
    EXPECT_EQ(copy->properties.GetFloat(copy->properties.FindFloat(glossiness)), 0.75f);
    EXPECT_TRUE(source->keywords.IsEnabled(3));

    copy->Release();
    // Two releases on the source, one for Create and one for the AddRef above.
    source->Release();
    source->Release();
}
