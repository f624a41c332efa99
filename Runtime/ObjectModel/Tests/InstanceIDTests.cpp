/*
 * Pins down how objects get instance ids and how an id leads back to an object, through the map
 * for loaded objects and through PersistentManagerHooks for stored ones. Literal ids such as -12
 * rely on the fixture starting each test with a fresh object model and an unused runtime counter.
 * Tests destroy the objects they create themselves. The last test installs FakeFileSide as the
 * hooks and has to remove it again.
 */
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/PersistentManagerHooks.h"
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using InstanceIDs = FreshObjectModelTest;

// Compares the pointer and not mere presence, so a different object registered under the same id
// counts as not in the map.
bool IsInMap(const Object* object)
{
    return Object::GetInstanceIDMap()->Lookup(object->GetInstanceID()) == object;
}

TEST_F(InstanceIDs, RuntimeObjectsCountDownFromMinusTwelveInStepsOfTwo)
{
    EXPECT_EQ(Object::GetInstanceIDMap()->bucket_count(), 131072u);
    Object* first = CreateTestObject<stand_in::GameObject>();
    Object* second = CreateTestObject<stand_in::Transform>();
    EXPECT_EQ(first->GetInstanceID(), -12);
    EXPECT_EQ(second->GetInstanceID(), -14);
    // Taking an id by hand uses the same counter as object creation, so after -12 and -14 the next
    // one is -16.
    EXPECT_EQ(Object::TakeNextRuntimeInstanceID(), -16);
    EXPECT_TRUE(IsInMap(first));
    EXPECT_TRUE(IsInMap(second));
    DestroyObjectNow(first);
    DestroyObjectNow(second);
}

TEST_F(InstanceIDs, SkippingLowIdsJumpsBelowTheStartUpRangeOnlyOnce)
{
    for (InstanceID id = -12; id >= -40; id -= 2)
        ASSERT_EQ(Object::TakeNextRuntimeInstanceID(), id);
    Object::SkipLowRuntimeInstanceIDs();
    // The loop used up -12 to -40. The skip moves the counter so that the next id is -10002 and
    // not -42.
    EXPECT_EQ(Object::TakeNextRuntimeInstanceID(), -10002);

    // A counter already past the limit keeps going where it was.
    while (Object::TakeNextRuntimeInstanceID() > -12000)
    {
    }
    // The loop stops once it has taken -12000 itself. The next id is then -12002 whether or not
    // this call is made, which shows that the second skip has no effect.
    Object::SkipLowRuntimeInstanceIDs();
    EXPECT_EQ(Object::TakeNextRuntimeInstanceID(), -12002);
}

// The three creation modes differ in whether and how the object enters the map.
TEST_F(InstanceIDs, CreationModesDecideMapInsertion)
{
    struct Case
    {
        InstanceID requested;
        ObjectCreationMode mode;
        InstanceID expectedID;
        bool inMap;
    };
    // A requested id of 0 means "take the next runtime id", so the order of the first three rows
    // matters. Destroying an object does not give its id back: the second row gets -14 although
    // the holder of -12 is gone. Only a loading-thread object with an id of its own stays out of
    // the map.
    const Case cases[] = {
        {0, kCreateObjectDefault, -12, true},
        {0, kCreateObjectLockHeld, -14, true},
        {0, kCreateObjectFromLoadingThread, -16, true},
        {5000, kCreateObjectDefault, 5000, true},
        {5002, kCreateObjectLockHeld, 5002, true},
        {5004, kCreateObjectFromLoadingThread, 5004, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "id " << c.requested << " mode " << c.mode);
        // In this mode the caller must already hold the map lock, so it is taken before creation
        // and released right after.
        if (c.mode == kCreateObjectLockHeld)
            Object::LockInstanceIDMap();
        Object* object = Object::CreateByClassID(stand_in::GameObject::kClassID, c.requested, kMemBaseObject, c.mode);
        if (c.mode == kCreateObjectLockHeld)
            Object::UnlockInstanceIDMap();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetInstanceID(), c.expectedID);
        EXPECT_EQ(object->GetClassID(), stand_in::GameObject::kClassID);
        EXPECT_EQ(IsInMap(object), c.inMap);
        DestroyObjectNow(object);
    }
}

// The loader registers a mode-1 object later on the main thread, with its class bits refreshed.
TEST_F(InstanceIDs, ObjectsMadeOnTheLoadingThreadAreRegisteredLater)
{
    Object* object
        = Object::CreateByClassID(stand_in::Transform::kClassID, 42, kMemBaseObject, kCreateObjectFromLoadingThread);
    ASSERT_FALSE(IsInMap(object));
    Object::LockInstanceIDMap();
    Object::InsertWithClassID(object);
    Object::UnlockInstanceIDMap();
    EXPECT_TRUE(IsInMap(object));
    EXPECT_EQ(object->GetClassID(), stand_in::Transform::kClassID);
    DestroyObjectNow(object);
}

TEST_F(InstanceIDs, MarkerKeysAndZeroNeverEnterTheMap)
{
    for (InstanceID id : {InstanceIDMap::kEmptyKey, InstanceIDMap::kDeletedKey})
    {
        Object* object
            = Object::CreateByClassID(stand_in::GameObject::kClassID, id, kMemBaseObject, kCreateObjectDefault);
        // The object is created even with a reserved key, so it must still be destroyed, but the
        // map stays empty and the id resolves to null.
        EXPECT_EQ(Object::GetInstanceIDMap()->size(), 0u);
        EXPECT_EQ(DereferencePPtr(id), nullptr);
        DestroyObjectNow(object);
    }
}

TEST_F(InstanceIDs, RemoveLoadedInstanceIDsKeepsOnlyWhatStillNeedsLoading)
{
    Object* live = Object::CreateByClassID(stand_in::Transform::kClassID, 20, kMemBaseObject, kCreateObjectDefault);
    // Entries are cleared in place and keep their positions: 20 has a live object and becomes 0,
    // while 22 and -12 have none and stay.
    InstanceID ids[] = {20, 22, 0, -12};
    Object::RemoveLoadedInstanceIDs(ids, 4);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 22);
    EXPECT_EQ(ids[3], -12);
    DestroyObjectNow(live);
}

// A stand-in for the persistent manager's id side: stored objects get positive ids, each 2 above
// the previous, and load on demand under them.
struct FakeFileSide
{
    // These statics live as long as the process, and nothing here resets them; the ids 2 and 4
    // expected below count from this initial 0.
    static inline InstanceID highestIssued = 0;
    static inline std::map<InstanceID, int> storedClassIDs;
    static inline int loads = 0;

    // The identifier is ignored and each call issues a new id, so asking twice for one identifier
    // gives two ids.
    static InstanceID IdentifierToInstanceID(const FileLocalObjectID&)
    {
        highestIssued += 2;
        storedClassIDs[highestIssued] = stand_in::Transform::kClassID;
        return highestIssued;
    }
    static Object* Load(InstanceID id)
    {
        ++loads;
        auto found = storedClassIDs.find(id);
        if (found == storedClassIDs.end())
            return nullptr;
        // With a given id this mode leaves the object out of the map, so it is inserted explicitly
        // below; otherwise each dereference would load it again.
        Object* object = Object::CreateByClassID(found->second, id, kMemBaseObject, kCreateObjectFromLoadingThread);
        object->SetIsPersistent(true);
        Object::InsertIntoInstanceIDMapLocked(object);
        return object;
    }
    static bool IsAvailable(InstanceID id) { return storedClassIDs.count(id) != 0; }
    static void Detach(InstanceID id, bool) { storedClassIDs.erase(id); }
    static Object* None(InstanceID) { return nullptr; }
    static FileLocalObjectID NoIdentifier(InstanceID) { return {}; }

    // The initializers are positional, so their order must match the fields of
    // PersistentManagerHooks.
    static constexpr PersistentManagerHooks kHooks
        = {&Detach, &None, &IsAvailable, &Load, &None, &NoIdentifier, &IdentifierToInstanceID};
};

TEST_F(InstanceIDs, FileIdsComeFromThePersistentSideAndLoadOnDemand)
{
    SetPersistentManagerHooks(&FakeFileSide::kHooks);
    InstanceID first = 0;
    InstanceID second = 0;
    FileLocalObjectIDToInstanceID({0, 1}, first);
    FileLocalObjectIDToInstanceID({0, 2}, second);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 4);

    EXPECT_TRUE(DoesObjectWithInstanceIDExist(second));
    PPtr<stand_in::Transform> reference(second);
    // The conversion to a pointer does the loading: id 4 is not in the map yet, so the Load hook
    // runs once.
    stand_in::Transform* loaded = reference;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 4);
    EXPECT_EQ(FakeFileSide::loads, 1);
    EXPECT_EQ(static_cast<stand_in::Transform*>(reference), loaded); // now found in the map
    EXPECT_EQ(FakeFileSide::loads, 1);

    // Destroying a stored object forgets its file identity, so it does not come back.
    DestroyObjectNow(loaded);
    EXPECT_FALSE(DoesObjectWithInstanceIDExist(second));
    EXPECT_EQ(static_cast<stand_in::Transform*>(reference), nullptr);

    // This id was issued but its object was not loaded by the test; destroying by id still removes
    // the stored record.
    DestroyObjectByInstanceID(first);
    EXPECT_FALSE(DoesObjectWithInstanceIDExist(first));
    // The hooks are global and would otherwise stay in place for later tests.
    SetPersistentManagerHooks(nullptr);
}
} // namespace
