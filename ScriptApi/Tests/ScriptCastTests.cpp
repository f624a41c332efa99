/*
 * Pins down how script casts treat null, fitting and unfitting objects, for a single reference,
 * for an array taken as a whole and for an array converted element by element. The objects are
 * bound to nothing, so the outcome depends on their managed class alone. Refused casts go through
 * CatchManaged, which turns the managed exception into a class name and a message to compare.
 */
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace ScriptCastCases
{
using ScriptApiTests::Unbound;
using RadirEngine::Object;
using RadirEngine::Transform;

TEST(ScriptCast, CastPassesNullAndDerivedObjectsAndRefusesOthers)
{
    Transform* transform = Unbound<Transform>();
    EXPECT_EQ(RadirEngine::CastTo<Transform>(nullptr), nullptr);
    EXPECT_EQ(RadirEngine::CastTo<RadirEngine::Component>(transform), transform);
    // A Transform is a Component but not a Behaviour, so this cast must raise. The message names
    // the object's actual class first and the requested one second.
    const auto wrong = ScriptApiTests::CatchManaged([&] { RadirEngine::CastTo<RadirEngine::Behaviour>(transform); });
    EXPECT_EQ(wrong.className, "System.InvalidCastException");
    EXPECT_EQ(wrong.message, "Unable to cast object of type 'RadirEngine.Transform' to type 'RadirEngine.Behaviour'.");
    // The same mismatch as above, but AsType answers with null where CastTo raises.
    EXPECT_EQ(RadirEngine::AsType<RadirEngine::Behaviour>(transform), nullptr);
}

TEST(ScriptCast, ArrayCastChecksTheElementClass)
{
    auto* transforms = managed::ArrayOf<Transform*>::New(2);
    // The cast returns the same array, not a copy. C++ sees the two array types as unrelated, so
    // the expected pointer has to be reinterpreted for the comparison.
    EXPECT_EQ(RadirEngine::CastToArrayOf<RadirEngine::Component>(transforms),
        reinterpret_cast<managed::ArrayOf<RadirEngine::Component*>*>(transforms));
    EXPECT_EQ(RadirEngine::CastToArrayOf<Transform>(nullptr), nullptr);
    // No element was ever stored in the array, so the refusal can only come from its element
    // class.
    const auto wrong
        = ScriptApiTests::CatchManaged([&] { RadirEngine::CastToArrayOf<RadirEngine::GameObject>(transforms); });
    EXPECT_EQ(wrong.className, "System.InvalidCastException");
}

TEST(ScriptCast, ConvertObjectsCastsElementWiseIntoANewArray)
{
    EXPECT_EQ(RadirEngine::ConvertObjects<Transform>(nullptr), nullptr);
    auto* empty = managed::ArrayOf<Object*>::New(0);
    // Null gives null, but an empty array gives a new empty array, and its element class is the
    // target's and not the source's.
    managed::ArrayOf<Transform*>* converted = RadirEngine::ConvertObjects<Transform>(empty);
    ASSERT_NE(converted, nullptr);
    EXPECT_NE(static_cast<managed::Array*>(converted), static_cast<managed::Array*>(empty));
    EXPECT_EQ(converted->GetLength(), 0u);
    EXPECT_EQ(converted->GetClass()->GetElementClass(), managed::ClassOf<Transform>());

    // Slot 0 fits, slot 1 is left unset and slot 2 holds a GameObject, so one unfitting element
    // fails the whole conversion even after a good one.
    auto* mixed = managed::ArrayOf<Object*>::New(3);
    mixed->Data()[0] = Unbound<Transform>();
    mixed->Data()[2] = Unbound<RadirEngine::GameObject>();
    const auto wrong = ScriptApiTests::CatchManaged([&] { RadirEngine::ConvertObjects<Transform>(mixed); });
    EXPECT_EQ(wrong.className, "System.InvalidCastException");
}
} // namespace ScriptCastCases
