/*
 * Checks the script attributes through the managed objects themselves: how parameter defaults
 * compare, what an alignment attribute starts with, which members carry obsolete texts, and how a
 * class-wide mark changes the list of stored fields. Comparisons and obsolete marks are written as
 * tables, so a new case is usually one more row. Managed objects are created throughout, so the
 * tests depend on the runtime started by the shared test environment.
 */
#include "ScriptApi/Attributes/ScriptAttributes.h"

#include "Platform/ScriptingRuntime/ClassLibrary/ObsoleteAttribute.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "ScriptApi/Animation/AnimationEvent.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Unbound makes the object and Construct then gives it its value. A null text is passed on as a
// null managed string and not as an empty one, so the cases can tell "no value" from a text.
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
    // The second row shows that only the text counts: a symbolic name and "0" differ, whatever
    // number the name may have. Null is tried on both sides because Equals is called on the left
    // object only, and its own value and the other's may take different paths.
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
        // Two separate objects are made even for equal texts, so a true result cannot come from
        // comparing an object with itself.
        RadirEngine::ParameterDefaultAttribute* left = DefaultOf(equalityCase.left);
        RadirEngine::ParameterDefaultAttribute* right = DefaultOf(equalityCase.right);
        EXPECT_EQ(left->Equals(right), equalityCase.equal);
        // Equal attributes have to hash alike. Unequal ones may share a hash, so nothing is asked
        // of them, and the hash of a null value is left untested.
        if (equalityCase.equal && equalityCase.left != nullptr)
        {
            EXPECT_EQ(left->GetHashCode(), right->GetHashCode());
        }
    }
    // The last check passes a bare string with the very same text "0": equality needs another
    // attribute, not just a matching value.
    RadirEngine::ParameterDefaultAttribute* text = DefaultOf("0");
    EXPECT_FALSE(text->Equals(nullptr));
    EXPECT_FALSE(text->Equals(managed::String::NewFromUTF8("0")));
}

TEST(ScriptAttributes, StructAlignmentStartsAtOneWithoutAttributeData)
{
    // Nothing here assigns Align, so the 1 has to come from creating the object.
    auto* attribute = managed::New<RadirEngine::StructAlignmentAttribute>();
    EXPECT_EQ(attribute->Align, 1);
}
} // namespace

namespace
{
// Members kept for old scripts carry their obsolete text where reflection reads it.
TEST(ScriptAttributes, ObsoleteMembersCarryTheirTexts)
{
    const char* const logCallback
        = "Application.RegisterLogCallback is deprecated. Use Application.logMessageReceived instead.";
    // Properties are listed by their accessor names. The number after a name is the parameter
    // count, 0 for get_stringData and 1 for set_stringData, and it tells the two
    // RegisterLogCallback overloads apart.
    BindingTests::ExpectObsoleteMarks({
        {managed::ClassOf<RadirEngine::Texture>(), "GetNativeTextureID", 0, "Use GetNativeTexturePtr instead.", false},
        {managed::ClassOf<RadirEngine::Collision>(), "get_impactVelocity", 0, "Use Collision.relativeVelocity instead.",
            false},
        {managed::ClassOf<RadirEngine::Collision>(), "get_frictionVelocity", 0, "Will always return zero.", false},
        {managed::ClassOf<RadirEngine::Collision>(), "get_other", 0,
            "Please use Collision.rigidbody, Collision.transform or Collision.collider instead", false},
        {managed::ClassOf<RadirEngine::Application>(), "RegisterLogCallback", 1, logCallback, false},
        {managed::ClassOf<RadirEngine::Application>(), "RegisterLogCallback", 2, logCallback, false},
        {managed::ClassOf<RadirEngine::AnimationEvent>(), "get_stringData", 0, "Use stringParameter instead", false},
        {managed::ClassOf<RadirEngine::AnimationEvent>(), "set_stringData", 1, "Use stringParameter instead", false},
        {managed::ClassOf<RadirEngine::Texture>(), "GetNativeTexturePtr", 0, "", false},
    });
    // Here the class itself is marked and not one of its members, so the text is read from the
    // class directly.
    EXPECT_EQ(managed::ObsoleteAttribute::MessageOf(managed::ClassOf<RadirEngine::SerializePrivateVariables>()),
        "Use SerializeField on the private variables that you want to be serialized instead");
}
// Private fields of a class marked class-wide are stored, and the engine says once per list
// build that the mark is outdated.
TEST(ScriptAttributes, PrivateVariablesMarkStoresPrivateFieldsAndWarnsOnce)
{
    // Not used by name again, but it has to exist before BuildFieldCommands logs and stay alive
    // until the entries have been read.
    const BindingTests::LogEntries log;
    SerializationCommandList list;
    BuildFieldCommands(managed::ClassOf<ScriptApiTests::PrivateFieldsScript>(), list, kScriptListStreamWrite);
    // The 2 is tied to the fields that PrivateFieldsScript declares; another stored field there
    // changes it.
    EXPECT_EQ(list.commands.size(), 2u);
    // Only entries with exactly this text are counted, so unrelated log lines do not disturb the
    // result. A warning given per stored field would make the count 2 here and fail the test.
    int warnings = 0;
    for (const auto& entry : BindingTests::LogEntries::Entries())
    {
        if (entry.message == "Use SerializeField on the private variables that you want to be serialized instead")
            ++warnings;
    }
    EXPECT_EQ(warnings, 1);
}
} // namespace
