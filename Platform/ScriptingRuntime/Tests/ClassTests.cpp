/*
 * Checks the runtime's view of classes against the C++ types they describe: layout, fields,
 * methods, inheritance, arrays, generics, images and system type objects. ClassOf turns a C++ type
 * into its Class, and most tests query that object and compare the answer with another Class,
 * Method or Type by pointer. This works because a class is expected to exist once per process, a
 * rule the last test checks from four threads at once. The expected values mirror the declarations
 * in the shared test classes, so a change to those, even in declaration order, has to be matched
 * here.
 */
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/Tests/TestClasses.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

using namespace RuntimeTests;
using managed::Class;
using managed::ClassOf;
using managed::TypeKind;

namespace
{
class ManagedClassTest : public testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
};

// Applies the member pointer to raw storage aligned for T and measures the distance from its
// start. No T is constructed, so the type needs no default constructor and no runtime object is
// made.
template<class T, class M> int32_t OffsetOf(M T::*member)
{
    alignas(T) static unsigned char storage[sizeof(T)];
    return static_cast<int32_t>(reinterpret_cast<unsigned char*>(&(reinterpret_cast<T*>(storage)->*member)) - storage);
}
} // namespace

TEST_F(ManagedClassTest, FieldsCarryTheStructLayoutWithTheHeaderIncluded)
{
    Class* animal = ClassOf<Animal>();
    // The metadata size and the C++ size must agree, because native code reaches the same memory
    // through the struct.
    EXPECT_EQ(animal->GetInstanceSize(), static_cast<int32_t>(sizeof(Animal)));
    EXPECT_EQ(animal->FindField("legs")->GetOffset(), OffsetOf(&Animal::legs));
    EXPECT_EQ(animal->FindField("name")->GetOffset(), OffsetOf(&Animal::name));
    // The object header takes 16 bytes, as the value type offsets below show, and the two wrapper
    // fields take 8 each, so the first declared field starts at 32.
    EXPECT_EQ(animal->FindField("legs")->GetOffset(), 32) << "right after the two wrapper fields";
    // A value type's field offsets are those of its boxed form.
    EXPECT_EQ(ClassOf<Vector2>()->FindField("y")->GetOffset(), 16 + 4);
    // The instance size is that of the boxed form: the 16-byte header plus 8 bytes of value.
    // GetValueSize, tested further down, gives the 8 alone.
    EXPECT_EQ(ClassOf<Vector2>()->GetInstanceSize(), 16 + 8);
    // Inherited fields are found through the base; declared fields are only the class's own.
    EXPECT_EQ(ClassOf<Dog>()->FindField("legs"), animal->FindField("legs"));
    // Stops here if the count is wrong, since the next line reads element 0.
    ASSERT_EQ(ClassOf<Dog>()->GetFields().size(), 1u);
    EXPECT_STREQ(ClassOf<Dog>()->GetFields()[0]->GetName(), "tricks");
}

TEST_F(ManagedClassTest, FieldTypesFlagsAndAttributes)
{
    Class* animal = ClassOf<Animal>();
    // The kind tells how a field is stored and the name which type it is. Both are needed:
    // "friendAnimal" and "pack" are each references, yet one is a plain class and the other a
    // generic instance.
    struct Case
    {
        const char* field;
        TypeKind kind;
        const char* typeName;
    } cases[] = {
        {"legs", TypeKind::I4, "System.Int32"},
        {"name", TypeKind::String, "System.String"},
        {"position", TypeKind::ValueType, "RuntimeTests.Vector2"},
        {"friendAnimal", TypeKind::Class, "RuntimeTests.Animal"},
        {"belongings", TypeKind::SzArray, "System.Object[]"},
        {"pack", TypeKind::GenericInst, "System.Collections.Generic.List`1<RuntimeTests.Animal>"},
    };
    for (const Case& c : cases)
    {
        const managed::Field* field = animal->FindField(c.field);
        // A missing field ends the test here with its name, before the pointer is used.
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(field->GetType()->GetKind(), c.kind) << c.field;
        EXPECT_EQ(field->GetType()->GetFullName(), c.typeName) << c.field;
    }
    // The flags hold more than the access level, so the mask has to be applied before comparing.
    EXPECT_EQ(animal->FindField("legs")->GetFlags() & managed::kFieldAccessMask, managed::kFieldPublic);
    EXPECT_EQ(animal->FindField("position")->GetFlags() & managed::kFieldAccessMask, managed::kFieldPrivate);
    EXPECT_TRUE(animal->FindField("name")->HasAttribute(ClassOf<SampleAttribute>()));
    EXPECT_FALSE(animal->FindField("legs")->HasAttribute(ClassOf<SampleAttribute>()));
    const managed::Field* keeper = animal->FindField("s_keeper");
    EXPECT_TRUE(keeper->IsStatic());
    // A static field has no place in the instance, which -1 marks. Its address is that of the C++
    // static member itself, so both sides read and write one variable.
    EXPECT_EQ(keeper->GetOffset(), -1);
    EXPECT_EQ(keeper->GetStaticAddress(), &Animal::s_keeper);
}

TEST_F(ManagedClassTest, MethodSearchFollowsBaseClassesUnlessDeclaredOnly)
{
    Class* dog = ClassOf<Dog>();
    // A parameter count of -1 accepts a method with whatever number of parameters; a count of zero
    // or more must match exactly. Walk takes two, so 2 finds it and 1 does not.
    managed::Method* walk = dog->FindMethod("Walk", -1, 0);
    ASSERT_NE(walk, nullptr);
    // A method found through Dog still reports the class that declares it.
    EXPECT_EQ(walk->GetClass(), ClassOf<Animal>());
    EXPECT_EQ(dog->FindMethod("Walk", -1, managed::kSearchDeclaredOnly), nullptr);
    EXPECT_EQ(dog->FindMethod("Walk", 2, 0), walk);
    EXPECT_EQ(dog->FindMethod("Walk", 1, 0), nullptr);
    EXPECT_EQ(dog->FindMethod("walk", -1, 0), nullptr) << "names are case-sensitive";
}

TEST_F(ManagedClassTest, MethodSearchFlagsFilterStaticInstanceAndParameters)
{
    Class* animal = ClassOf<Animal>();
    // "Jump(int)" is declared before "Jump()".
    EXPECT_EQ(animal->FindMethod("Jump", -1, 0)->GetParameterCount(), 1);
    // Without the flag the first declaration wins, so -1 gives the one-parameter form above. The
    // flag passes over it and reaches the one without parameters.
    EXPECT_EQ(animal->FindMethod("Jump", -1, managed::kSearchNoParameters)->GetParameterCount(), 0);
    // Add is static and Walk is an instance method, so each is found under one flag and missed
    // under the other.
    EXPECT_NE(animal->FindMethod("Add", -1, managed::kSearchStaticOnly), nullptr);
    EXPECT_EQ(animal->FindMethod("Add", -1, managed::kSearchInstanceOnly), nullptr);
    EXPECT_EQ(animal->FindMethod("Walk", -1, managed::kSearchStaticOnly), nullptr);
    EXPECT_NE(animal->FindMethod("Walk", -1, managed::kSearchInstanceOnly), nullptr);
}

TEST_F(ManagedClassTest, OpenGenericMethodDefinitionsAreNeverFound)
{
    Class* dog = ClassOf<Dog>();
    // Dog declares several methods named Fetch, one of them an open generic definition. Neither
    // the search by name alone nor the search for zero parameters may return it, as it cannot be
    // called without type arguments.
    const managed::Method* first = dog->FindMethod("Fetch", -1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsGenericDefinition());
    EXPECT_EQ(first->GetParameterCount(), 1);
    const managed::Method* noParameters = dog->FindMethod("Fetch", 0, 0);
    ASSERT_NE(noParameters, nullptr);
    EXPECT_FALSE(noParameters->IsGenericDefinition());
    // Index 2 is the definition's place in Dog's method list, so adding or moving a method ahead
    // of it changes this line.
    EXPECT_TRUE(dog->GetMethods()[2]->IsGenericDefinition()) << "the definition is declared, just never found";
}

TEST_F(ManagedClassTest, MethodSignaturesAndAttributes)
{
    const managed::Method* rename = ClassOf<Animal>()->FindMethod("Rename", -1, 0);
    // The ampersand marks the by-reference parameter, which the next line confirms through the
    // type.
    EXPECT_EQ(rename->GetSignatureText(), "Rename(System.String,System.String&)");
    EXPECT_TRUE(rename->GetParameterType(1)->IsByRef());
    // Rename has two parameters, so 2 is the first index past the end. Indexes outside the range
    // give null on both sides.
    EXPECT_EQ(rename->GetParameterType(2), nullptr);
    EXPECT_EQ(rename->GetParameterType(-1), nullptr);
    EXPECT_EQ(rename->GetReturnType()->GetKind(), TypeKind::Void);
    // const T& is a value parameter passed by address.
    const managed::Method* move = ClassOf<Animal>()->FindMethod("Move", -1, 0);
    EXPECT_FALSE(move->GetParameterType(0)->IsByRef());
    EXPECT_TRUE(ClassOf<Animal>()->FindMethod("Speak", -1, 0)->HasAttribute(ClassOf<OtherAttribute>()));
    EXPECT_TRUE(ClassOf<Animal>()->FindMethod("Add", -1, 0)->IsStatic());
    EXPECT_TRUE(ClassOf<Animal>()->HasAttribute(ClassOf<SampleAttribute>()));
    EXPECT_TRUE(ClassOf<Animal>()->HasAttribute(ClassOf<managed::Attribute>())) << "a base attribute class matches";
    // Speak carries OtherAttribute, but an attribute on a method does not count for its class.
    EXPECT_FALSE(ClassOf<Animal>()->HasAttribute(ClassOf<OtherAttribute>()));
}

TEST_F(ManagedClassTest, SubclassTestsWithAndWithoutInterfaces)
{
    Class* puppy = ClassOf<Puppy>();
    EXPECT_TRUE(puppy->IsSubclassOf(ClassOf<Animal>(), false));
    EXPECT_TRUE(puppy->HasParent(ClassOf<Animal>()));
    // HasParent counts the class itself as its own parent, so callers can use it as an "is a"
    // test.
    EXPECT_TRUE(puppy->HasParent(puppy));
    EXPECT_TRUE(puppy->HasParent(ClassOf<managed::Object>()));
    EXPECT_FALSE(ClassOf<Animal>()->HasParent(ClassOf<Dog>()));
    EXPECT_TRUE(puppy->IsSubclassOf(ClassOf<IGreeter>(), true)) << "inherited from Dog";
    // IGreeter is found only when the second argument asks for interfaces; HasParent follows base
    // classes alone.
    EXPECT_FALSE(puppy->IsSubclassOf(ClassOf<IGreeter>(), false));
    EXPECT_FALSE(puppy->HasParent(ClassOf<IGreeter>()));
    // Dog adds the interface, and that does not reach back to its base class.
    EXPECT_FALSE(ClassOf<Animal>()->IsSubclassOf(ClassOf<IGreeter>(), true));
    EXPECT_EQ(ClassOf<managed::Object>()->GetParent(), nullptr);
}

TEST_F(ManagedClassTest, ClassFlagsAndKinds)
{
    // One row per sort of class. An enum reports the kind ValueType and is told apart by isEnum,
    // and an interface is also abstract, so callers cannot decide from one flag alone.
    struct Case
    {
        Class* klass;
        bool valueType, isEnum, abstract, interface;
        TypeKind kind;
    } cases[] = {
        {ClassOf<Vector2>(), true, false, false, false, TypeKind::ValueType},
        {ClassOf<Mood>(), true, true, false, false, TypeKind::ValueType},
        {ClassOf<IGreeter>(), false, false, true, true, TypeKind::Class},
        {ClassOf<managed::Attribute>(), false, false, true, false, TypeKind::Class},
        {ClassOf<Animal>(), false, false, false, false, TypeKind::Class},
        {ClassOf<int32_t>(), true, false, false, false, TypeKind::I4},
        {ClassOf<managed::String>(), false, false, false, false, TypeKind::String},
        {ClassOf<managed::Object>(), false, false, false, false, TypeKind::Object},
    };
    for (const Case& c : cases)
    {
        // Adds the class name to failures in this pass, which otherwise would show just the two
        // values that differ.
        SCOPED_TRACE(c.klass->GetFullName());
        EXPECT_EQ(c.klass->IsValueType(), c.valueType);
        EXPECT_EQ(c.klass->IsEnum(), c.isEnum);
        EXPECT_EQ(c.klass->IsAbstract(), c.abstract);
        EXPECT_EQ(c.klass->IsInterface(), c.interface);
        EXPECT_EQ(c.klass->GetKind(), c.kind);
    }
    // Mood is stored as a 16-bit integer, which matches its value size of 2 in the next test. A
    // class that is not an enum gives null.
    EXPECT_EQ(ClassOf<Mood>()->GetEnumBaseType(), ClassOf<int16_t>()->GetType());
    EXPECT_EQ(ClassOf<Animal>()->GetEnumBaseType(), nullptr);
}

TEST_F(ManagedClassTest, ArrayClassesAndElementSizes)
{
    Class* bytes = managed::Registry::GetArrayClass(ClassOf<uint8_t>(), 1);
    // Asking again must give the same object, because class identity is compared by pointer.
    EXPECT_EQ(bytes, managed::Registry::GetArrayClass(ClassOf<uint8_t>(), 1));
    EXPECT_EQ(bytes->GetKind(), TypeKind::SzArray);
    EXPECT_EQ(bytes->GetElementClass(), ClassOf<uint8_t>());
    // For an array this gives the element's type, not null as it does for an ordinary class such
    // as Animal.
    EXPECT_EQ(bytes->GetEnumBaseType(), ClassOf<uint8_t>()->GetType());
    EXPECT_EQ(bytes->GetType()->GetClassOrElementClass(), ClassOf<uint8_t>());
    EXPECT_STREQ(bytes->GetName(), "Byte[]");
    EXPECT_TRUE(bytes->HasParent(ClassOf<managed::Array>()));
    EXPECT_EQ(bytes->GetImage(), managed::Runtime::GetCorlib());
    // Rank 2 is a different kind from the one-dimensional array above, and its name has one comma
    // fewer than its rank. Rank 0 is no array and gives null.
    Class* grid = managed::Registry::GetArrayClass(ClassOf<float>(), 2);
    EXPECT_EQ(grid->GetKind(), TypeKind::Array);
    EXPECT_EQ(grid->GetType()->GetFullName(), "System.Single[,]");
    EXPECT_EQ(managed::Registry::GetArrayClass(ClassOf<float>(), 0), nullptr);

    // The size of a value as it lies in a field or array element. A reference takes 8 bytes
    // whatever it points to, so Animal gives 8 here, while Vector2 gives its unboxed 8 bytes
    // without a header.
    struct Case
    {
        Class* klass;
        int32_t size;
    } sizes[] = {{ClassOf<bool>(), 1}, {ClassOf<char16_t>(), 2}, {ClassOf<int32_t>(), 4}, {ClassOf<double>(), 8},
        {ClassOf<Vector2>(), 8}, {ClassOf<Label>(), 16}, {ClassOf<Mood>(), 2}, {ClassOf<Animal>(), 8},
        {ClassOf<managed::String>(), 8}};
    for (const Case& c : sizes)
        EXPECT_EQ(c.klass->GetValueSize(), c.size) << c.klass->GetFullName();
}

TEST_F(ManagedClassTest, GenericListInstancesKeepTheItemArraySecond)
{
    Class* list = ClassOf<managed::List<Animal*>>();
    EXPECT_STREQ(list->GetName(), "List`1");
    EXPECT_TRUE(list->IsGenericInstance());
    EXPECT_FALSE(list->IsGenericDefinition());
    EXPECT_TRUE(list->GetGenericDefinition()->IsGenericDefinition());
    // The definition has no type argument, so no object can be made from it.
    EXPECT_FALSE(list->GetGenericDefinition()->IsInstantiable());
    EXPECT_EQ(list->GetImage(), managed::Runtime::GetCorlib());
    // Fields 1 and 2 are read by index below.
    ASSERT_GE(list->GetFields().size(), 3u);
    const managed::Field* items = list->GetFields()[1];
    EXPECT_STREQ(items->GetName(), "_items");
    EXPECT_EQ(items->GetType()->GetClassOrElementClass(), ClassOf<Animal>());
    const managed::Field* size = list->GetFields()[2];
    // The item array is held by a reference of 8 bytes, so the count starts right after it. Code
    // that finds the two fields by position relies on this order.
    EXPECT_EQ(size->GetOffset(), items->GetOffset() + 8) << "the count follows the item array";
    EXPECT_NE(ClassOf<managed::List<int32_t>>(), list);
    // Instances for different element types are separate classes that share one definition.
    EXPECT_EQ(ClassOf<managed::List<int32_t>>()->GetGenericDefinition(), list->GetGenericDefinition());
}

TEST_F(ManagedClassTest, ImagesFindOnlyTheClassesTheMetadataDescribes)
{
    managed::Image* first = managed::Runtime::OpenAssembly(managed::Runtime::GetDomain(), "RuntimeTests.dll");
    ASSERT_NE(first, nullptr);
    // The extension is optional, and both spellings give one image. An unknown assembly gives
    // null.
    EXPECT_EQ(managed::Runtime::OpenAssembly(managed::Runtime::GetDomain(), "RuntimeTests"), first);
    EXPECT_EQ(managed::Runtime::OpenAssembly(managed::Runtime::GetDomain(), "Missing.dll"), nullptr);
    EXPECT_EQ(first->FindClass("RuntimeTests", "Dog"), ClassOf<Dog>());
    // A nested class is looked up with a slash but prints its full name with a plus sign, so a
    // full name cannot be passed back to FindClass unchanged.
    EXPECT_EQ(first->FindClass("RuntimeTests", "Kennel/Door"), ClassOf<Kennel::Door>());
    EXPECT_EQ(ClassOf<Kennel::Door>()->GetDeclaringType(), ClassOf<Kennel>());
    EXPECT_EQ(ClassOf<Kennel::Door>()->GetFullName(), "RuntimeTests.Kennel+Door");
    EXPECT_EQ(first->FindClass("RuntimeTests", "Unlisted"), nullptr);
    EXPECT_EQ(first->FindClass("runtimetests", "Dog"), nullptr);
    managed::Image* corlib = managed::Runtime::GetCorlib();
    EXPECT_EQ(corlib->FindClass("System", "String"), ClassOf<managed::String>());
    // The name without type arguments leads to the definition, not to an instance such as a list
    // of Animal.
    EXPECT_EQ(corlib->FindClass("System.Collections.Generic", "List`1"), ClassOf<managed::ListDefinition>());
    EXPECT_EQ(corlib->FindClass("System.Security", "SecurityException")->GetImage(), corlib);
}

TEST_F(ManagedClassTest, SystemTypeObjectsRoundTrip)
{
    managed::Object* type = ClassOf<Dog>()->GetSystemType();
    // One type object per class, so managed code may compare types by reference.
    EXPECT_EQ(type, ClassOf<Dog>()->GetSystemType());
    EXPECT_EQ(managed::ClassFromSystemType(type), ClassOf<Dog>());
    EXPECT_EQ(managed::ClassFromSystemType(nullptr), nullptr);
    // Takes the type object of Dog, asks its own class for a type object, and converts that back.
    // The answer is the class of type objects, not Dog.
    EXPECT_EQ(managed::ClassFromSystemType(ClassOf<Dog>()->GetSystemType()->klass->GetSystemType()),
        ClassOf<managed::RuntimeType>());
}

TEST_F(ManagedClassTest, VirtualAndInterfaceImplementations)
{
    // Speak is taken from Animal once and then resolved against each class, as a virtual call
    // through a base pointer would be.
    const managed::Method* speak = ClassOf<Animal>()->FindMethod("Speak", 0, 0);
    EXPECT_EQ(ClassOf<Puppy>()->GetVirtualImplementation(speak), ClassOf<Puppy>()->FindMethod("Speak", 0, 0));
    EXPECT_EQ(ClassOf<Dog>()->GetVirtualImplementation(speak)->GetClass(), ClassOf<Dog>());
    EXPECT_EQ(ClassOf<Animal>()->GetVirtualImplementation(speak), speak);
    const managed::Method* greet = ClassOf<IGreeter>()->FindMethod("Greet", 0, 0);
    // Puppy declares no Greet of its own, so the interface method resolves to the one it inherits
    // from Dog. Animal does not implement the interface and gets null.
    EXPECT_EQ(ClassOf<Puppy>()->GetVirtualImplementation(greet), ClassOf<Dog>()->FindMethod("Greet", 0, 0));
    EXPECT_EQ(ClassOf<Animal>()->GetVirtualImplementation(greet), nullptr);
    const managed::Method* walk = ClassOf<Animal>()->FindMethod("Walk", -1, 0);
    EXPECT_EQ(ClassOf<Puppy>()->GetVirtualImplementation(walk), walk) << "non-virtual methods are their own";
}

TEST_F(ManagedClassTest, ClassesMadeConcurrentlyOnFirstUseAreOneAndComplete)
{
    std::vector<std::thread> threads;
    // Sized before the threads start. Each thread writes its own element, so the vectors need no
    // lock.
    std::vector<Class*> lists(4), arrays(4);
    for (size_t i = 0; i < lists.size(); ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                // Only the first use of a class races, so this check is strongest while nothing
                // else in the process has asked for a list of double.
                lists[i] = ClassOf<managed::List<double>>();
                arrays[i] = managed::Registry::GetArrayClass(ClassOf<managed::List<double>>(), 1);
            });
    }
    // The results may be read only after the threads have finished writing them.
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 1; i < lists.size(); ++i)
    {
        EXPECT_EQ(lists[i], lists[0]);
        EXPECT_EQ(arrays[i], arrays[0]);
    }
    // Equal pointers alone would not show that the class was filled in, so its fields and its
    // parent are looked at too.
    EXPECT_EQ(lists[0]->GetFields()[1]->GetType()->GetFullName(), "System.Double[]");
    EXPECT_TRUE(lists[0]->HasParent(ClassOf<managed::Object>()));
}
