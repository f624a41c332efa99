/*
 * Exercises the class registry through its static lookups: names to ids, derivation, listing,
 * creation by id and searches for live objects. The first tests read a registry that is already
 * built and compare against fixed class ids. Those on the ClassRegistration fixture change the
 * registry itself, by emptying it, adding clashing records or registering callbacks and then
 * building again. Ids run from 0 to 326, with 0 for the root class, so failed lookups need other
 * answers: -1 for an id, null for a record and an empty string for a name.
 */
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/ObjectModel/EditorExtension.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace
{
// The EditorExtension base is fully built before the throw, so the factory has to cope with a
// half-made object: the base is unwound and the memory block must still be given back.
struct RefusingObject : EditorExtension
{
    RefusingObject(MemoryLabel label, ObjectCreationMode mode)
        : EditorExtension(label, mode)
    {
        throw std::runtime_error("refused");
    }
};

// A constructor that throws leaves no memory behind and its exception reaches the caller.
TEST(ClassRegistry, AFactoryWhoseConstructorThrowsFreesTheMemoryAndRethrows)
{
    // The count is read from the allocator behind the same label the factory is given; a block
    // left behind would make the second reading one higher.
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemBaseObject);
    ASSERT_NE(allocator, nullptr);
    const int before = allocator->GetNumberOfAllocations();
    EXPECT_THROW(ProduceObjectOfClass<RefusingObject>(kMemBaseObject, kCreateObjectDefault), std::runtime_error);
    EXPECT_EQ(allocator->GetNumberOfAllocations(), before);
}

TEST(ClassRegistry, NamesAndIdsMapBothWays)
{
    EXPECT_EQ(Object::ClassIDOf("Transform"), 4);
    EXPECT_EQ(Object::ClassIDOf(CoreString("RectTransform")), 224);
    EXPECT_EQ(Object::ClassIDOf("Object"), 0);
    // Name lookup is case sensitive. A miss gives -1 because 0 is a real answer, the id of Object.
    EXPECT_EQ(Object::ClassIDOf("transform"), -1);
    EXPECT_EQ(Object::ClassIDOf("NoSuchClass"), -1);
    EXPECT_STREQ(Object::ClassNameOf(212), "SpriteRenderer");
    // An unused id, a negative one and one beyond the table all give an empty string, not null, so
    // the result can be printed or compared without a check.
    EXPECT_STREQ(Object::ClassNameOf(7), "");
    EXPECT_STREQ(Object::ClassNameOf(-3), "");
    EXPECT_STREQ(Object::ClassNameOf(5000), "");
    EXPECT_EQ(Object::GetSuperClassID(212), 25);
    // Object reports itself as its own superclass, and the unregistered id 7 also gives 0, so a
    // result of 0 does not show that the class exists.
    EXPECT_EQ(Object::GetSuperClassID(0), 0);
    EXPECT_EQ(Object::GetSuperClassID(7), 0);
}

TEST(ClassRegistry, DerivationFollowsWholeChains)
{
    struct Case
    {
        int classID;
        int baseClassID;
        bool derives;
    };
    // Derivation includes the class itself, but only for registered ids: 212 derives from 212,
    // while 7 does not derive from 7. Ids outside the table, such as -1, 400 and 2000, answer
    // false on either side.
    const Case cases[] = {
        {212, 25, true},
        {212, 2, true},
        {212, 212, true},
        {212, 0, true},
        {25, 212, false},
        {4, 224, false},
        {224, 4, true},
        {233, 230, true},
        {233, 229, true},
        {1, 2, false},
        {7, 7, false},
        {0, 0, true},
        {-1, 0, false},
        {212, 400, false},
        {2000, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Object::IsDerivedFromClassID(c.classID, c.baseClassID), c.derives)
            << c.classID << " : " << c.baseClassID;
}

TEST(ClassRegistry, DerivationBitOfClassAndBaseIsRowMajorOverTheFixedIdSpace)
{
    const uint32_t* words = gClassDerivationTable.words;
    // The lambda below has 327 written into its row stride, so the test stops here if the table
    // has another size.
    ASSERT_EQ(gClassDerivationTable.classCount, 327);
    // Row i is the class and column j the base. For 212 and 25 the bit index is 212 * 327 + 25 =
    // 69349, which is bit 5 of word 2167. Swapping the two gives 8387, bit 3 of word 262, so the
    // relation is not symmetric.
    auto bit = [words](int i, int j) { return (words[(i * 327 + j) >> 5] >> ((i * 327 + j) & 31)) & 1u; };
    EXPECT_EQ(bit(212, 25), 1u);
    EXPECT_EQ(bit(25, 212), 0u);
    // The last word holds 17 bits of the matrix; the rest stays clear.
    EXPECT_EQ(words[3341] >> 17, 0u);
}

TEST(ClassRegistry, ListsDerivedClassesInIdOrder)
{
    // The list includes the queried class itself, here 2. The last argument, when true, leaves
    // abstract classes out.
    dynamic_array<int> all;
    Object::ListDerivedClasses(2, all, false);
    dynamic_array<int> concrete;
    Object::ListDerivedClasses(2, concrete, true);

    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    auto contains
        = [](const dynamic_array<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (int id : {2, 4, 224, 8, 25})
        EXPECT_TRUE(contains(all, id)) << id;
    for (int id : {2, 4, 224})
        EXPECT_TRUE(contains(concrete, id)) << id;
    // 8 and 25 are missing because they are abstract, 1 and 18 because they do not derive from 2.
    for (int id : {8, 25, 1, 18})
        EXPECT_FALSE(contains(concrete, id)) << id;
}

TEST(ClassRegistry, AbstractAndUnknownClassesCannotBeCreated)
{
    // Taking an id uses it up, and ids step down by 2. If this call gives -10, the next one must
    // give -12; a larger gap would mean that a failed creation had drawn an id.
    const InstanceID next = Object::TakeNextRuntimeInstanceID();
    EXPECT_EQ(Object::CreateByClassID(25, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::CreateByClassID(0, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::CreateByClassID(7, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::CreateByClassID(-4, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::TakeNextRuntimeInstanceID(), next - 2) << "a failed creation takes no id";

    // A label other than the one used above shows that the object keeps the label it was created
    // with.
    Object* plain = Object::CreateByClassID(EditorExtension::kClassID, 0, kMemGeometry, kCreateObjectDefault);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetMemoryLabel(), kMemGeometry);
    EXPECT_EQ(plain->GetClassID(), 18);
    DestroyObjectNow(plain);
}

TEST(ClassRegistry, RecordsOfRegisteredClasses)
{
    // The root record is the one with no base to point to; being abstract, it has no factory
    // either.
    const ClassRegistryEntry* object = Object::GetClassInfo(0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->base, nullptr);
    EXPECT_EQ(object->factory, nullptr);
    EXPECT_TRUE(object->isAbstract);

    const ClassRegistryEntry* transform = Object::GetClassInfo(4);
    ASSERT_NE(transform, nullptr);
    // Base links point at the registry's own records, so they can be compared by address.
    EXPECT_EQ(transform->base, Object::GetClassInfo(2));
    EXPECT_EQ(transform->size, int(sizeof(stand_in::Transform)));
    EXPECT_FALSE(transform->isAbstract);
    EXPECT_TRUE(Object::GetClassInfo(25)->isAbstract);
}

TEST(ClassRegistry, FindsLiveObjectsOfAClassAndItsDescendants)
{
    Object* transform = CreateTestObject<stand_in::Transform>();
    Object* rect = CreateTestObject<stand_in::RectTransform>();
    Object* sprite = CreateTestObject<stand_in::SpriteRenderer>();

    dynamic_array<Object*> objects;
    // Class 4 also matches its descendant 224 but not the sprite. The exact counts hold only while
    // no other object of these classes is alive, hence the cleanup at the end.
    Object::FindObjectsOfType(4, objects, true);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], rect); // ids count down, so the newer object sorts first
    EXPECT_EQ(objects[1], transform);

    dynamic_array<InstanceID> ids;
    Object::FindInstanceIDsOfType(2, ids, true);
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

    for (Object* object : {transform, rect, sprite})
        DestroyObjectNow(object);
}

using ClassRegistration = FreshObjectModelTest;

TEST_F(ClassRegistration, ObjectIsRegisteredByItsFirstDerivedClass)
{
    // Destroying and initializing again leaves an empty registry, without even the record of
    // Object.
    Object::StaticDestroy();
    Object::StaticInitialize();
    ASSERT_EQ(Object::GetClassInfo(0), nullptr);

    // Registering a class brings in its base first, since the new record needs a base record to
    // link to.
    EditorExtension::RegisterClass();
    const ClassRegistryEntry* object = Object::GetClassInfo(0);
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->name, "Object");
    EXPECT_EQ(Object::GetClassInfo(18)->base, object);
}

// The first record of an id stays; a later registration under another name changes nothing.
TEST_F(ClassRegistration, ADuplicateClassRecordIsIgnored)
{
    const ClassRegistryEntry* before = Object::GetClassInfo(4);
    const ClassRegistryEntry* again = Object::RegisterClassInfo(4, 0, "Impostor", 8, &ProduceAbstractObject, true);
    // The caller gets the existing record back, not null, so a repeated registration still yields
    // a usable pointer.
    EXPECT_EQ(again, before);
    EXPECT_STREQ(Object::ClassNameOf(4), "Transform");
    // The refused name must not reach the name lookup either, or it would resolve to the id of
    // Transform.
    EXPECT_EQ(Object::ClassIDOf("Impostor"), -1);
    EXPECT_FALSE(Object::GetClassInfo(4)->isAbstract);

    // Ids outside the fixed space cannot be registered at all.
    EXPECT_EQ(Object::RegisterClassInfo(327, 0, "TooLarge", 8, nullptr, true), nullptr);
    // 327 is the first id past the end of the table, and its refused name is not searchable.
    EXPECT_EQ(Object::ClassIDOf("TooLarge"), -1);
}

// The callbacks take no arguments, so they can report their runs only through globals.
int gFirstRuns = 0;
int gSecondRuns = 0;
void FirstRegistration()
{
    ++gFirstRuns;
}
void SecondRegistration()
{
    ++gSecondRuns;
}

TEST_F(ClassRegistration, ADuplicateCallbackRegistrationIsReportedAndReplacesTheFirst)
{
    // Class id 7 belongs to no class of the engine.
    ConsoleCapture console;
    // Registering stores the callback without running it; the run happens in BuildClassRegistry.
    // That is why the first one, replaced before the build, ends with a count of 0.
    RegisterClassCallbacks(7, &FirstRegistration);
    RegisterClassCallbacks(7, &SecondRegistration);
    EXPECT_EQ(CountOccurrences(console.Finish(), "ClassID: 7 is already registered. ClassID's have to be unique"), 1);

    Object::BuildClassRegistry();
    EXPECT_EQ(gFirstRuns, 0);
    EXPECT_EQ(gSecondRuns, 1);
}
} // namespace
