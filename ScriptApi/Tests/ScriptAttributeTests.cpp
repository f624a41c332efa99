#include "ScriptApi/Attributes/ScriptAttributes.h"

#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
RadirEngine::ParameterDefaultAttribute* DefaultOf(const char* text)
{
    auto* attribute = ScriptApiTests::Unbound<RadirEngine::ParameterDefaultAttribute>();
    attribute->Construct(text != nullptr ? managed::String::NewFromUTF8(text) : nullptr);
    return attribute;
}

TEST(ScriptAttributes, ParameterDefaultsCompareByTheirValueText)
{
    struct EqualityCase
    {
        const char* left;
        const char* right;
        bool equal;
    };
    const EqualityCase cases[] = {
        {"SendMessageOptions.RequireReceiver", "SendMessageOptions.RequireReceiver", true},
        {"SendMessageOptions.RequireReceiver", "0", false},
        {nullptr, nullptr, true},
        {nullptr, "0", false},
        {"0", nullptr, false},
    };
    for (const EqualityCase& equalityCase : cases)
    {
        SCOPED_TRACE(std::string(equalityCase.left ? equalityCase.left : "null") + " / "
            + (equalityCase.right ? equalityCase.right : "null"));
        RadirEngine::ParameterDefaultAttribute* left = DefaultOf(equalityCase.left);
        RadirEngine::ParameterDefaultAttribute* right = DefaultOf(equalityCase.right);
        EXPECT_EQ(left->Equals(right), equalityCase.equal);
        if (equalityCase.equal && equalityCase.left != nullptr)
        {
            EXPECT_EQ(left->GetHashCode(), right->GetHashCode());
        }
    }
    RadirEngine::ParameterDefaultAttribute* text = DefaultOf("0");
    EXPECT_FALSE(text->Equals(nullptr));
    EXPECT_FALSE(text->Equals(managed::String::NewFromUTF8("0")));
}

TEST(ScriptAttributes, StructAlignmentStartsAtOneWithoutAttributeData)
{
    auto* attribute = managed::New<RadirEngine::StructAlignmentAttribute>();
    EXPECT_EQ(attribute->Align, 1);
}
} // namespace
