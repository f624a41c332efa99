/*
 * These tests cover delegate binding and combining, method lookup by parameter types, type names
 * and the managed Dictionary, using the shared test classes. MethodOf finds an instance method,
 * Jump binds it to a JumpCall delegate and Call invokes that, so a refused binding shows up in
 * Jump before anything is invoked. Raised wraps a call and turns a managed exception into its full
 * class name, which lets refusals be compared as strings.
 */
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/Tests/TestClasses.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Platform/ScriptingRuntime/Type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RuntimeTests::Animal;
using RuntimeTests::Dog;
using RuntimeTests::JumpCall;

class Reflection : public testing::Test
{
protected:
    void SetUp() override { RuntimeTests::EnsureRuntimeStarted(); }

    // Only managed exceptions are translated; others pass through and fail the test. The text for
    // no exception cannot be mistaken for a class name.
    template<class F> static std::string Raised(F&& call)
    {
        try
        {
            call();
        }
        catch (const managed::ThrownException& thrown)
        {
            return thrown.GetException()->GetClass()->GetFullName();
        }
        return "(nothing raised)";
    }

    // Selects by the number of parameters, not their types, which is enough to tell Dog's two
    // Fetch methods apart.
    static const managed::Method* MethodOf(managed::Class* klass, const char* name, int parameters)
    {
        return klass->FindMethod(name, parameters, managed::kSearchInstanceOnly);
    }

    // The delegate class is JumpCall whichever method is given, so the method must take one
    // int32_t and return one.
    static managed::MulticastDelegate* Jump(managed::Object* target, const managed::Method* method)
    {
        return managed::CreateDelegate(managed::ClassOf<JumpCall>(), target, method);
    }

    static int32_t Call(managed::MulticastDelegate* delegate, int32_t value)
    {
        // The cast holds for delegates made by Jump, which creates JumpCall objects.
        return static_cast<JumpCall*>(delegate)->Invoke(value);
    }
};
} // namespace

TEST_F(Reflection, ADelegateBindsOnlyAMethodOfItsSignatureAndATargetOfItsClass)
{
    auto* dog = managed::New<Dog>();
    managed::Class* dogClass = managed::ClassOf<Dog>();
    const managed::Method* fetch = MethodOf(dogClass, "Fetch", 1);
    EXPECT_EQ(Call(Jump(dog, fetch), 7), 7);
    EXPECT_EQ(Call(Jump(dog, MethodOf(managed::ClassOf<Animal>(), "Jump", 1)), 4), 4)
        << "a base class's method binds to a derived target";
    // Static methods bind without a target.
    const managed::Method* add = managed::ClassOf<Animal>()->FindMethod("Add", 2, managed::kSearchStaticOnly);
    EXPECT_EQ(Raised([&] { Jump(nullptr, add); }), "System.ArgumentException") << "two parameters do not fit one";
    // This Fetch overload takes no parameters, so it cannot accept the argument a JumpCall passes.
    EXPECT_EQ(Raised([&] { Jump(dog, MethodOf(dogClass, "Fetch", 0)); }), "System.ArgumentException");
    EXPECT_EQ(Raised([&] { Jump(nullptr, fetch); }), "System.ArgumentException") << "an instance method needs a target";
    // The reverse of the base class case above: an Animal is not a Dog, so it cannot be the target
    // of a method declared by Dog.
    EXPECT_EQ(Raised([&] { Jump(managed::New<Animal>(), fetch); }), "System.ArgumentException")
        << "the target must be of the method's class";
    EXPECT_EQ(Raised([&] { Jump(dog, nullptr); }), "System.ArgumentNullException");
}

TEST_F(Reflection, CombinedDelegatesCallInOrderAndRemoveTheLastMatchingRun)
{
    auto* animal = managed::New<Animal>();
    auto* dog = managed::New<Dog>();
    const managed::Method* jump = MethodOf(managed::ClassOf<Animal>(), "Jump", 1);
    const managed::Method* fetch = MethodOf(managed::ClassOf<Dog>(), "Fetch", 1);
    managed::MulticastDelegate* a = Jump(animal, jump);
    managed::MulticastDelegate* b = Jump(dog, fetch);
    // The chain holds a, b and a third delegate that equals a but is another object.
    managed::MulticastDelegate* chain = managed::CombineDelegates(managed::CombineDelegates(a, b), Jump(animal, jump));
    ASSERT_EQ(chain->GetCallCount(), 3);
    // Compares pointers, so combining must keep the original delegate and not a copy.
    EXPECT_EQ(chain->GetCall(0), a);
    EXPECT_EQ(chain->GetTarget(), animal) << "a combined delegate shows its last call";
    EXPECT_EQ(managed::CombineDelegates(nullptr, b), b);

    // An equal delegate (a new one, same target and method) removes the last such call.
    managed::MulticastDelegate* removed = managed::RemoveDelegate(chain, Jump(animal, jump));
    // The calls a, b, a' contain two equal to the removed delegate. Taking the last one leaves a,
    // b; taking the first would leave b, a' and fail the checks below.
    ASSERT_EQ(removed->GetCallCount(), 2);
    EXPECT_EQ(removed->GetCall(0), a);
    EXPECT_EQ(removed->GetCall(1), b);
    EXPECT_EQ(chain->GetCallCount(), 3) << "delegates are immutable";
    // Removing b leaves a single call, and the result is the delegate a itself, not a chain of
    // length one.
    EXPECT_EQ(managed::RemoveDelegate(removed, Jump(dog, MethodOf(managed::ClassOf<Dog>(), "Fetch", 1))), a);
    // Removing the only call gives null and not an empty delegate.
    EXPECT_EQ(managed::RemoveDelegate(a, Jump(animal, jump)), nullptr);
    EXPECT_EQ(managed::RemoveDelegate(a, b), a) << "nothing to remove";
}

TEST_F(Reflection, MethodLookupByParameterTypesTakesExactTypesAndBindingFlags)
{
    managed::Class* dog = managed::ClassOf<Dog>();
    const managed::Type* intType = managed::TypeOf<int32_t>();
    const managed::Type* floatType = managed::TypeOf<float>();
    // Leaves out the static flag, so static methods such as Add stay hidden from searches that use
    // it.
    constexpr uint32_t kInstanceAnyAccess
        = managed::kBindingInstance | managed::kBindingPublic | managed::kBindingNonPublic;
    EXPECT_EQ(dog->FindMethodWithParameters("Fetch", {intType}, kInstanceAnyAccess), MethodOf(dog, "Fetch", 1));
    EXPECT_EQ(dog->FindMethodWithParameters("Fetch", {}, kInstanceAnyAccess), MethodOf(dog, "Fetch", 0));
    // Without the conversion argument a float does not match the int parameter, and the lookup
    // answers null instead of raising an exception.
    EXPECT_EQ(dog->FindMethodWithParameters("Fetch", {floatType}, kInstanceAnyAccess), nullptr);
    // Inherited methods are found unless the search is declared-only; static ones need the flag.
    EXPECT_NE(dog->FindMethodWithParameters("Walk", {intType, floatType}, kInstanceAnyAccess), nullptr);
    EXPECT_EQ(
        dog->FindMethodWithParameters("Walk", {intType, floatType}, kInstanceAnyAccess | managed::kBindingDeclaredOnly),
        nullptr);
    EXPECT_EQ(dog->FindMethodWithParameters("Add", {intType, intType}, kInstanceAnyAccess), nullptr);
    EXPECT_NE(
        dog->FindMethodWithParameters("Add", {intType, intType}, managed::kBindingStatic | managed::kBindingPublic),
        nullptr);
    // Conversions answer only when no method takes the exact types: an int goes into a System.Object
    // parameter, a Dog into an Animal one, never the other way.
    const managed::Type* objectType = managed::TypeOf<managed::Object*>();
    EXPECT_EQ(dog->FindMethodWithParameters("Fetch", {objectType}, kInstanceAnyAccess, true), nullptr);
    // Allowing conversions does not disturb an exact match.
    EXPECT_EQ(dog->FindMethodWithParameters("Fetch", {intType}, kInstanceAnyAccess, true), MethodOf(dog, "Fetch", 1));
    EXPECT_EQ(managed::ClassOf<Animal>()->FindMethodWithParameters(
                  "Jump", {managed::TypeOf<int16_t>()}, kInstanceAnyAccess, true),
        nullptr)
        << "no numeric widening";
    EXPECT_EQ(dog->FindMethodWithParameters("Fetch", {intType}, managed::kBindingInstance | managed::kBindingNonPublic),
        nullptr)
        << "a public method needs the public flag";
}

TEST_F(Reflection, TypesAreFoundByFullAndAssemblyQualifiedNames)
{
    // The expected class is null where the lookup must fail. Nested classes are joined to their
    // outer class with a plus sign, and the version, culture and key token may be left out.
    struct NameCase
    {
        const char* name;
        managed::Class* expected;
    };
    const NameCase cases[] = {
        {"RuntimeTests.Dog, RuntimeTests", managed::ClassOf<Dog>()},
        {"RuntimeTests.Dog, RuntimeTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
            managed::ClassOf<Dog>()},
        {"RuntimeTests.Kennel+Door, RuntimeTests", managed::ClassOf<RuntimeTests::Kennel::Door>()},
        {"System.Int32", managed::ClassOf<int32_t>()},
        {"RuntimeTests.Dog", nullptr}, // without an assembly only the core library is searched
        {"RuntimeTests.Dog, NoSuchAssembly", nullptr},
        {"RuntimeTests.Cat, RuntimeTests", nullptr},
        {"System.Int32[]", nullptr},
        {"", nullptr},
    };
    for (const NameCase& nameCase : cases)
        EXPECT_EQ(managed::FindClassByTypeName(nameCase.name), nameCase.expected) << nameCase.name;
    // The name produced is the long form, which the second case above shows the lookup can read
    // back.
    EXPECT_EQ(managed::GetAssemblyQualifiedName(managed::ClassOf<RuntimeTests::Kennel::Door>()),
        "RuntimeTests.Kennel+Door, RuntimeTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
}

TEST_F(Reflection, DictionaryKeysByIdentityAndReusesFreedEntries)
{
    using Table = managed::Dictionary<Animal*, int32_t>;
    Table* table = Table::New();
    std::vector<Animal*> animals;
    // Each value equals its key's index, so the lookups below would notice keys and values getting
    // mixed up as the table fills.
    for (int32_t i = 0; i < 40; ++i)
    {
        animals.push_back(managed::New<Animal>());
        table->Add(animals.back(), i);
    }
    EXPECT_EQ(table->get_Count(), 40);
    for (int32_t i = 0; i < 40; ++i)
        ASSERT_EQ(table->get_Item(animals[size_t(i)]), i);
    EXPECT_FALSE(table->ContainsKey(managed::New<Animal>())) << "another object is another key";
    EXPECT_EQ(Raised([&] { table->Add(animals[3], 0); }), "System.ArgumentException");
    EXPECT_EQ(
        Raised([&] { table->get_Item(managed::New<Animal>()); }), "System.Collections.Generic.KeyNotFoundException");
    EXPECT_EQ(Raised([&] { table->ContainsKey(nullptr); }), "System.ArgumentNullException");

    EXPECT_TRUE(table->Remove(animals[5]));
    // Removing an absent key answers false, while reading one with get_Item raises an exception.
    EXPECT_FALSE(table->Remove(animals[5]));
    // Read after the removal, when 39 entries are in use and one is free, so a single Add must fit
    // without a larger keys array.
    const int32_t capacity = static_cast<int32_t>(table->keys->GetLength());
    table->Add(managed::New<Animal>(), 99);
    EXPECT_EQ(static_cast<int32_t>(table->keys->GetLength()), capacity) << "the freed entry is reused";
    // Unlike Add, which refuses a key already present, set_Item replaces its value.
    table->set_Item(animals[7], -7);
    int32_t value = 0;
    EXPECT_TRUE(table->TryGetValue(animals[7], value));
    EXPECT_EQ(value, -7);
    // The failed lookup must overwrite value with 0, since it still holds -7 from the successful
    // one.
    EXPECT_FALSE(table->TryGetValue(animals[5], value));
    EXPECT_EQ(value, 0);
    table->Clear();
    EXPECT_EQ(table->get_Count(), 0);
    EXPECT_FALSE(table->ContainsKey(animals[0]));
    EXPECT_EQ(static_cast<int32_t>(table->keys->GetLength()), capacity) << "clearing keeps the capacity";
}
