/*
 * Checks when turning an instance id into an object asks the persistent side for help, and which
 * hook it asks. The hooks note the id and return null, so a missing object stays missing and the
 * recorded lists show the path taken. The lists are static and shared by the tests, so the fixture
 * empties them before installing the hooks and removes the hooks afterwards. Live objects must be
 * found without any load.
 */
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/PersistentManagerHooks.h"
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Counts what a dereference asks of the persistent side.
struct LoadCounter
{
    static inline std::vector<InstanceID> loads;
    static inline std::vector<InstanceID> produced;
    static inline std::vector<InstanceID> threaded;

    static Object* Load(InstanceID id)
    {
        loads.push_back(id);
        return nullptr;
    }
    static Object* Produce(InstanceID id)
    {
        produced.push_back(id);
        return nullptr;
    }
    static Object* FindThreaded(InstanceID id)
    {
        threaded.push_back(id);
        return nullptr;
    }
    static void Detach(InstanceID, bool) { }
    static Object* None(InstanceID) { return nullptr; }
    static bool No(InstanceID) { return false; }
    static FileLocalObjectID NoIdentifier(InstanceID) { return {}; }
    static InstanceID NoID(const FileLocalObjectID&) { return 0; }
    // Position decides the role: the threaded lookup is second, the load fourth and the produce
    // hook fifth.
    static constexpr PersistentManagerHooks kHooks
        = {&Detach, &FindThreaded, &No, &Load, &Produce, &NoIdentifier, &NoID};
};

class PPtrDereference : public testing::Test
{
protected:
    void SetUp() override
    {
        LoadCounter::loads.clear();
        LoadCounter::produced.clear();
        LoadCounter::threaded.clear();
        SetPersistentManagerHooks(&LoadCounter::kHooks);
    }
    void TearDown() override { SetPersistentManagerHooks(nullptr); }
};

TEST_F(PPtrDereference, OnlyPositiveMissingIdsAreLoaded)
{
    // The cast to a pointer is what triggers the lookup. A default reference and the negative id
    // -20 both give null without a load.
    EXPECT_EQ(static_cast<Object*>(PPtr<Object>()), nullptr);
    EXPECT_EQ(static_cast<Object*>(PPtr<Object>(-20)), nullptr);
    EXPECT_TRUE(LoadCounter::loads.empty());

    // A positive id that is not in the map is worth a load, and the null from the hook is passed
    // on as the result.
    EXPECT_EQ(static_cast<Object*>(PPtr<Object>(30)), nullptr);
    EXPECT_EQ(LoadCounter::loads, std::vector<InstanceID> {30});
}

TEST_F(PPtrDereference, LiveObjectsAreFoundWithoutLoading)
{
    stand_in::SpriteRenderer* renderer = CreateTestObject<stand_in::SpriteRenderer>();
    PPtr<stand_in::SpriteRenderer> reference(renderer);
    EXPECT_EQ(reference->GetInstanceID(), renderer->GetInstanceID());
    // Both the plain and the thread-safe flag must find a live object in the map.
    EXPECT_EQ(Object::FindByInstanceIDThreadSafe(renderer->GetInstanceID(), 0), renderer);
    EXPECT_EQ(Object::FindByInstanceIDThreadSafe(renderer->GetInstanceID(), Object::kFindThreadSafe), renderer);
    EXPECT_TRUE(LoadCounter::loads.empty());
    DestroyObjectNow(renderer);
}

// A reference converted to a base class keeps resolving; one that names an object of an
// unrelated class resolves to nothing instead of a pointer of the wrong type.
TEST_F(PPtrDereference, TypedReferencesCheckTheClass)
{
    stand_in::SpriteRenderer* renderer = CreateTestObject<stand_in::SpriteRenderer>();
    PPtr<stand_in::Renderer> asBase = PPtr<stand_in::SpriteRenderer>(renderer);
    EXPECT_EQ(static_cast<stand_in::Renderer*>(asBase), renderer);
    EXPECT_EQ(static_cast<stand_in::Component*>(PPtr<stand_in::Component>(renderer->GetInstanceID())), renderer);

    // Building a reference from a bare id accepts any class; the mismatch shows only when the
    // reference is resolved.
    PPtr<stand_in::Transform> mistyped(renderer->GetInstanceID());
    EXPECT_EQ(static_cast<stand_in::Transform*>(mistyped), nullptr);
    // The same id still resolves through the common base, so the null above came from the class
    // check and not from a lost object.
    EXPECT_EQ(static_cast<Object*>(PPtr<Object>(renderer->GetInstanceID())), renderer);
    DestroyObjectNow(renderer);
}

// Off the main thread nothing is loaded; what the loading thread holds is asked for instead.
TEST_F(PPtrDereference, ThreadSafeLookupAsksTheLoadingThreadsObjects)
{
    // Id 12 is not in the map, so the threaded hook is asked for it. Id 0 stands for no object and
    // is answered without asking, which leaves 12 as the only entry.
    EXPECT_EQ(Object::FindByInstanceIDThreadSafe(12, Object::kFindThreadSafe), nullptr);
    EXPECT_EQ(Object::FindByInstanceIDThreadSafe(0, Object::kFindThreadSafe), nullptr);
    EXPECT_EQ(LoadCounter::threaded, std::vector<InstanceID> {12});
    EXPECT_TRUE(LoadCounter::loads.empty());
}

TEST_F(PPtrDereference, ReadsInsideTheLoaderProduceInsteadOfLoading)
{
    // The flag picks the hook: true sends id 8 to the produce hook, false sends id 10 to the
    // ordinary load.
    EXPECT_EQ(ResolveInstanceIDForRead(8, true), nullptr);
    EXPECT_EQ(ResolveInstanceIDForRead(10, false), nullptr);
    EXPECT_EQ(LoadCounter::produced, std::vector<InstanceID> {8});
    EXPECT_EQ(LoadCounter::loads, std::vector<InstanceID> {10});
}
} // namespace
