#include "ScriptApi/Attributes/AttributeHelperEngine.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using RadirEngine::AttributeHelperEngine;

template<class T> managed::SystemType* TypeOf()
{
    return static_cast<managed::SystemType*>(managed::ClassOf<T>()->GetSystemType());
}

managed::SystemType* TransformType()
{
    return TypeOf<RadirEngine::Transform>();
}

TEST(AttributeHelper, TheUniqueClassNearestToMonoBehaviourIsAnswered)
{
    using ScriptApiTests::PlainScript;
    using ScriptApiTests::UniqueBaseScript;
    using ScriptApiTests::UniqueDerivedScript;
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<UniqueDerivedScript>()),
        TypeOf<UniqueBaseScript>());
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<PlainScript>()), nullptr);
}

TEST(AttributeHelper, RequiredComponentsRightBelowMonoBehaviourKeepTheirThreeSlots)
{
    // One attribute on a class right below MonoBehaviour, also reached from a class below it.
    for (managed::SystemType* type :
        {TypeOf<ScriptApiTests::NeedsTransformScript>(), TypeOf<ScriptApiTests::NeedsTransformChildScript>()})
    {
        managed::ArrayOf<managed::SystemType*>* required = AttributeHelperEngine::GetRequiredComponents(type);
        ASSERT_NE(required, nullptr);
        ASSERT_EQ(required->GetLength(), 3u);
        EXPECT_EQ(required->Data()[0], TransformType());
        EXPECT_EQ(required->Data()[1], nullptr);
        EXPECT_EQ(required->Data()[2], nullptr);
    }
    // One level further down the list is compacted.
    managed::ArrayOf<managed::SystemType*>* deeper
        = AttributeHelperEngine::GetRequiredComponents(TypeOf<ScriptApiTests::DeeperNeedsScript>());
    ASSERT_NE(deeper, nullptr);
    ASSERT_EQ(deeper->GetLength(), 1u);
    EXPECT_EQ(deeper->Data()[0], TransformType());
    // None anywhere: null, not an empty array.
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(TypeOf<ScriptApiTests::PlainScript>()), nullptr);
}

TEST(AttributeHelper, EditModeExecutionIsFoundAlongTheWalkButNeverOnMonoBehaviourItself)
{
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<ScriptApiTests::EditModeScript>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<ScriptApiTests::PlainScript>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<RadirEngine::MonoBehaviour>()));
}
} // namespace
