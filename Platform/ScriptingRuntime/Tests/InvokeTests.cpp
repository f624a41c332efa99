/*
 * Calls managed methods by reflection and by typed virtual dispatch, and checks how arguments,
 * results and exceptions cross that border. Find looks a method up on Animal; Invoke then takes
 * raw argument pointers, InvokeConverted takes boxed objects with a count, and InvokeRaising
 * throws where the other two hand the exception back through an out argument. CallVirtual skips
 * the lookup by name and picks the override from the object's class. The fixture gives each test
 * its own Animal, but the class's static constructor state is shared by the whole process.
 */
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/Tests/TestClasses.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"

#include <gtest/gtest.h>

using namespace RuntimeTests;
using managed::ClassOf;
using managed::Method;
using managed::Object;

namespace
{
class ManagedInvokeTest : public testing::Test
{
protected:
    // The runtime has to be started before a class is asked for or an object allocated. The tests
    // that depend on legs or name set them first. A failed ASSERT here makes gtest skip the test
    // body, so no test runs with a null animal.
    void SetUp() override
    {
        EnsureRuntimeStarted();
        animal = static_cast<Animal*>(managed::Heap::AllocateObject(ClassOf<Animal>()));
        ASSERT_NE(animal, nullptr);
    }

    // A count of -1 is passed on when the test names none, as all tests here do. They use the
    // result without checking it for null, so the name must exist on Animal.
    static const Method* Find(const char* name, int count = -1)
    {
        return ClassOf<Animal>()->FindMethod(name, count, 0);
    }

    Animal* animal = nullptr;
};
} // namespace

TEST_F(ManagedInvokeTest, ValueArgumentsTravelByAddressAndResultsComeBoxed)
{
    animal->legs = 4;
    int32_t steps = 3;
    float speed = 2.0f;
    void* arguments[] = {&steps, &speed};
    // A deliberately invalid, non-null pointer: only if Invoke writes null on success does the
    // check below pass. It must never be dereferenced.
    managed::Exception* exception = reinterpret_cast<managed::Exception*>(1);
    Object* result = Find("Walk")->Invoke(animal, arguments, &exception);
    EXPECT_EQ(exception, nullptr) << "cleared first";
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->klass, ClassOf<int32_t>());
    // With legs 4, steps 3 and speed 2 the result is 10, which fits legs + steps * speed.
    EXPECT_EQ(managed::UnboxAs<int32_t>(result), 10);

    Vector2 by {1.5f, -2.0f};
    void* moveArguments[] = {&by};
    Object* moved = Find("Move")->Invoke(animal, moveArguments, nullptr);
    EXPECT_EQ(moved->klass, ClassOf<Vector2>());
    EXPECT_EQ(managed::UnboxAs<Vector2>(moved).y, -2.0f);
    EXPECT_EQ(Find("Nothing")->Invoke(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(ManagedInvokeTest, ReferenceAndByReferenceArguments)
{
    animal->name = managed::String::NewFromUTF8("Rex");
    managed::String* newName = managed::String::NewFromUTF8("Max");
    managed::String* oldName = nullptr;
    // A reference argument is the object pointer itself, not the address of a variable holding it
    // as for a value. The by-reference argument is the address of the caller's variable, and the
    // method writes the old name there.
    void* arguments[] = {newName, &oldName};
    Find("Rename")->Invoke(animal, arguments, nullptr);
    EXPECT_EQ(oldName->ToUTF8(), "Rex");
    EXPECT_EQ(animal->name, newName);
}

TEST_F(ManagedInvokeTest, StaticMethodsIgnoreTheTargetAndEnumsBoxAsTheirClass)
{
    int32_t a = 40, b = 2;
    void* arguments[] = {&a, &b};
    // The method is static, so passing animal as the target changes nothing: 40 + 2 = 42.
    EXPECT_EQ(managed::UnboxAs<int32_t>(Find("Add")->Invoke(animal, arguments, nullptr)), 42);
    Mood mood = Mood::Calm;
    void* moodArguments[] = {&mood};
    Object* result = Find("Provoke")->Invoke(nullptr, moodArguments, nullptr);
    EXPECT_EQ(result->klass, ClassOf<Mood>());
    EXPECT_EQ(managed::UnboxAs<Mood>(result), Mood::Angry);
}

TEST_F(ManagedInvokeTest, ManagedExceptionsComeBackThroughTheOutArgument)
{
    managed::String* message = managed::String::NewFromUTF8("bad state");
    void* arguments[] = {message};
    managed::Exception* exception = nullptr;
    EXPECT_EQ(Find("Fail")->Invoke(animal, arguments, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->klass, ClassOf<managed::InvalidOperationException>());
    EXPECT_EQ(exception->message->ToUTF8(), "bad state");
    // Searched for as a part of the trace, so other frames or text around the entry do not matter.
    // The entry holds the full class name, the method and its parameter types.
    EXPECT_NE(exception->stackTrace->ToUTF8().find("RuntimeTests.Animal.Fail (System.String)"), std::string::npos)
        << exception->stackTrace->ToUTF8();
    // Without an out argument the exception is dropped, never thrown into the caller.
    EXPECT_NO_THROW(Find("Fail")->Invoke(animal, arguments, nullptr));
    EXPECT_THROW(Find("Fail")->InvokeRaising(animal, arguments), managed::ThrownException);
}

TEST_F(ManagedInvokeTest, InstanceMethodOnNullRaisesNullReference)
{
    managed::Exception* exception = nullptr;
    EXPECT_EQ(Find("Speak")->Invoke(nullptr, nullptr, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->klass, ClassOf<managed::NullReferenceException>());
}

TEST_F(ManagedInvokeTest, StaticConstructorRunsOnceBeforeTheFirstStaticCall)
{
    // An earlier test in the same process may already have triggered the static constructor, so
    // the count can be 0 or 1 here. After the calls below it must be exactly 1, whichever test ran
    // first.
    EXPECT_LE(Animal::s_staticConstructorRuns, 1);
    Find("Nothing")->Invoke(nullptr, nullptr, nullptr);
    Find("Nothing")->Invoke(nullptr, nullptr, nullptr);
    ClassOf<Animal>()->RunStaticConstructor(nullptr);
    EXPECT_EQ(Animal::s_staticConstructorRuns, 1);
}

TEST_F(ManagedInvokeTest, ConvertedInvokeUnboxesAndChecksArguments)
{
    animal->legs = 0;
    int32_t steps = 5;
    float speed = 1.0f;
    // Here each argument is an object: values arrive boxed and are unboxed to the parameter's
    // type. With legs 0, 5 steps at speed 1 give 5.
    Object* arguments[] = {managed::Box(steps), managed::Box(speed)};
    managed::Exception* exception = nullptr;
    Object* result = Find("Walk")->InvokeConverted(animal, arguments, 2, &exception);
    ASSERT_EQ(exception, nullptr);
    EXPECT_EQ(managed::UnboxAs<int32_t>(result), 5);

    // A null value-type argument is its zero value.
    Object* zero[] = {nullptr, managed::Box(speed)};
    // The null stands for steps = 0, so with legs 0 the result is 0 and no exception is raised.
    EXPECT_EQ(managed::UnboxAs<int32_t>(Find("Walk")->InvokeConverted(animal, zero, 2, nullptr)), 0);

    // Each case spoils one thing in a call to Walk, which takes an int32 and a float. A boxed
    // double is not converted to int32 and the string "5" is not parsed; both are refused with an
    // ArgumentException.
    struct Case
    {
        const char* name;
        Object* first;
        int count;
    } failures[] = {
        {"wrong count", managed::Box(steps), 1},
        {"wrong value type", managed::Box(2.0), 2},
        {"reference for a value", managed::String::NewFromUTF8("5"), 2},
    };
    for (const Case& c : failures)
    {
        // The array always holds two entries; in the wrong-count case only the count passed along
        // says 1.
        Object* bad[] = {c.first, managed::Box(speed)};
        EXPECT_EQ(Find("Walk")->InvokeConverted(animal, bad, c.count, &exception), nullptr) << c.name;
        ASSERT_NE(exception, nullptr) << c.name;
        EXPECT_EQ(exception->klass, ClassOf<managed::ArgumentException>()) << c.name;
    }

    // By-reference reference arguments write back into the argument list.
    animal->name = managed::String::NewFromUTF8("Old");
    // The second entry starts as null and serves as the storage for the by-reference parameter, so
    // the old name is read back from the array after the call.
    Object* rename[] = {managed::String::NewFromUTF8("New"), nullptr};
    Find("Rename")->InvokeConverted(animal, rename, 2, &exception);
    EXPECT_EQ(static_cast<managed::String*>(rename[1])->ToUTF8(), "Old");
    // A boxed int32 is not a String, so reference arguments are checked against the parameter's
    // class as well.
    Object* wrongReference[] = {managed::Box(steps), nullptr};
    Find("Rename")->InvokeConverted(animal, wrongReference, 2, &exception);
    EXPECT_NE(exception, nullptr);
}

TEST_F(ManagedInvokeTest, TypedVirtualCallsDispatchOnTheObjectsClass)
{
    auto* puppy = static_cast<Puppy*>(managed::Heap::AllocateObject(ClassOf<Puppy>()));
    auto* dog = static_cast<Dog*>(managed::Heap::AllocateObject(ClassOf<Dog>()));
    // Each class returns a number of its own from Speak, so 1, 2 and 3 show which override ran
    // although all three calls name Animal's method.
    EXPECT_EQ(managed::CallVirtual<&Animal::Speak>(animal), 1);
    EXPECT_EQ(managed::CallVirtual<&Animal::Speak>(dog), 2);
    EXPECT_EQ(managed::CallVirtual<&Animal::Speak>(puppy), 3);
    EXPECT_EQ(managed::CallVirtual<&IGreeter::Greet>(puppy)->ToUTF8(), "woof");
    // Animal does not implement IGreeter, so there is no method to dispatch to. That raises a
    // managed exception, as a null target does on the next line.
    EXPECT_THROW(managed::CallVirtual<&IGreeter::Greet>(animal), managed::ThrownException);
    EXPECT_THROW(managed::CallVirtual<&Animal::Speak>(nullptr), managed::ThrownException);
}

TEST_F(ManagedInvokeTest, OpenGenericDefinitionsCannotBeInvoked)
{
    // The index depends on the order of Dog's methods. The assertion below stops the test if
    // another method has moved into that place.
    const Method* definition = ClassOf<Dog>()->GetMethods()[2];
    ASSERT_TRUE(definition->IsGenericDefinition());
    managed::Exception* exception = nullptr;
    definition->Invoke(animal, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->klass, ClassOf<managed::MissingMethodException>());
}

TEST_F(ManagedInvokeTest, NewObjectsAreZeroedAndConstructedOnlyOnRequest)
{
    // NewObject only allocates: legs is still 0 here and becomes 4 once RunDefaultConstructor has
    // run. New, used further down, does both in one step.
    auto* dog = static_cast<Dog*>(managed::NewObject(ClassOf<Dog>()));
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->klass, ClassOf<Dog>());
    EXPECT_EQ(dog->legs, 0);
    EXPECT_EQ(dog->instanceID, 0);
    EXPECT_EQ(dog->cachedPtr, nullptr);
    managed::Exception* exception = nullptr;
    managed::RunDefaultConstructor(dog, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(dog->legs, 4) << "Dog declares no constructor, so Animal's runs";
    EXPECT_TRUE(managed::IsInstanceOf(dog, ClassOf<IGreeter>()));
    EXPECT_FALSE(managed::IsInstanceOf(nullptr, ClassOf<Dog>()));

    EXPECT_EQ(managed::New<Puppy>()->legs, 4);
    // A class that cannot be instantiated gives null, not an exception, and so does a null class.
    // Callers of NewObject therefore have to check its result.
    EXPECT_EQ(managed::NewObject(ClassOf<IGreeter>()), nullptr);
    EXPECT_EQ(managed::NewObject(ClassOf<managed::Attribute>()), nullptr);
    EXPECT_EQ(managed::NewObject(ClassOf<managed::ListDefinition>()), nullptr);
    EXPECT_EQ(managed::NewObject(nullptr), nullptr);
    // For a value type the new object is a box holding the zero value, which can be unboxed at
    // once.
    managed::Object* boxed = managed::NewObject(ClassOf<Vector2>());
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(managed::UnboxAs<Vector2>(boxed).x, 0.0f);
}
