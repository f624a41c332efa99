/*
 * Destroys probe objects by the different routes and compares the trace they leave with an exact
 * expected text. The probe's clean-up and destructor, an event listener, a scripting binding and
 * the persistent-manager hooks all append to one string, so the text shows both which steps ran
 * and in what order. The fixture restarts the object model before clearing that string, which is
 * why the first probe of a test can be expected under the fixed id -12. Bindings and hooks are
 * installed globally, so the tests that set them take them out again at the end.
 */
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/PersistentManagerHooks.h"
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace
{
std::string gSteps;

std::string Describe(const char* step, const Object* object)
{
    // Compares the found pointer with the object itself, so "mapped" means that the id still leads
    // to this very object at the moment of the step.
    const bool inMap = Object::GetInstanceIDMap()->Lookup(object->GetInstanceID()) == object;
    return std::string(step) + "(id " + std::to_string(object->GetInstanceID()) + (inMap ? ", mapped" : ", unmapped")
        + ", class " + std::to_string(object->GetClassID()) + ") ";
}

// Records when its own clean-up slot runs.
class DestructionProbe : public stand_in::Component
{
public:
    DestructionProbe(MemoryLabel label, ObjectCreationMode mode)
        : stand_in::Component(label, mode)
    {
    }
    ~DestructionProbe() override { gSteps += "destructor "; }
    void CleanupBeforeDestroy() override { gSteps += Describe("slot2", this); }
};

DestructionProbe* CreateProbe()
{
    // The same label goes to the allocation and to the constructor, so the object carries the
    // label its memory was taken under.
    void* memory = MallocLabeled(sizeof(DestructionProbe), alignof(DestructionProbe), kMemBaseObject, 0, "", 0);
    DestructionProbe* probe = new (memory) DestructionProbe(kMemBaseObject, kCreateObjectDefault);
    Object::AssignNewInstanceID(probe);
    return probe;
}

void OnEvent(void*, Object* object, int eventType)
{
    gSteps += Describe(("event" + std::to_string(eventType)).c_str(), object);
}

struct WrapperSide
{
    // The fixed handle makes the release recognisable as "free(7)" in the trace.
    static ScriptingGCHandle NewPinned(ScriptingObjectPtr) { return 7; }
    static void Free(ScriptingGCHandle handle) { gSteps += "free(" + std::to_string(handle) + ") "; }
    static void SetCachedPtr(ScriptingObjectPtr, Object* object) { gSteps += object ? "cache " : "uncache "; }
    static constexpr ScriptingWrapperBinding kBinding = {&NewPinned, &Free, &SetCachedPtr};
};

class ObjectDestruction : public FreshObjectModelTest
{
protected:
    void SetUp() override
    {
        FreshObjectModelTest::SetUp();
        gSteps.clear();
    }
};

TEST_F(ObjectDestruction, RunsItsStepsInOrder)
{
    SetScriptingWrapperBinding(&WrapperSide::kBinding);
    DestructionProbe* probe = CreateProbe();
    alignas(16) char wrapperMemory[32] = {};
    probe->SetManagedWrapper(reinterpret_cast<ScriptingObjectPtr>(wrapperMemory));
    probe->AddEvent(&OnEvent, nullptr);
    const InstanceID id = probe->GetInstanceID();

    DestroyObjectNow(probe);
    // The listener still finds the object by id, while the clean-up slot already does not. No
    // "cache " step is expected: setting the wrapper only takes a handle, and the cached pointer
    // is touched when the wrapper is let go, before its handle is freed.
    EXPECT_EQ(gSteps,
        "event2(id -12, mapped, class 2) slot2(id -12, unmapped, class 2) uncache free(7) destructor ");
    EXPECT_FALSE(DoesObjectWithInstanceIDExist(id));
    EXPECT_EQ(DereferencePPtr(PPtr<Object>(id)), nullptr);
    SetScriptingWrapperBinding(nullptr);
}

TEST_F(ObjectDestruction, NullAndUnknownIdsAreIgnored)
{
    DestroyObjectNow(nullptr);
    DeleteObjectUnderLock(nullptr);
    DestroyObjectByInstanceID(0);
    DestroyObjectByInstanceID(-40);
    EXPECT_EQ(gSteps, "");
}

// Batch deletion cleans up on the main thread and frees later; in between nothing finds the object.
TEST_F(ObjectDestruction, CleanupAndFreeCanBeSplit)
{
    DestructionProbe* probe = CreateProbe();
    const InstanceID id = probe->GetInstanceID();
    // The map lock is held by the caller around the clean-up and released before the thread-safe
    // lookup below.
    Object::LockInstanceIDMap();
    Object::CleanupBeforeDelete(probe);
    Object::UnlockInstanceIDMap();
    // The destructor has not run yet, so the probe's memory is still valid here although its id is
    // gone from the map.
    EXPECT_EQ(gSteps, "slot2(id -12, unmapped, class 2) ");
    EXPECT_EQ(Object::FindByInstanceIDThreadSafe(id, Object::kFindThreadSafe), nullptr);
    Object::DeleteAfterCleanup(probe);
    EXPECT_EQ(gSteps, "slot2(id -12, unmapped, class 2) destructor ");
}

struct DetachRecorder
{
    static void Detach(InstanceID id, bool destroying)
    {
        gSteps += "detach(" + std::to_string(id) + (destroying ? ", destroying) " : ", keeping) ");
    }
    static Object* None(InstanceID) { return nullptr; }
    static bool No(InstanceID) { return false; }
    static FileLocalObjectID NoIdentifier(InstanceID) { return {}; }
    static InstanceID NoID(const FileLocalObjectID&) { return 0; }
    // The entries are matched by position, so the fillers must keep the order of the hook table;
    // only the first one records.
    static constexpr PersistentManagerHooks kHooks = {&Detach, &None, &No, &None, &None, &NoIdentifier, &NoID};
};

TEST_F(ObjectDestruction, StoredObjectsLeaveTheirFile)
{
    SetPersistentManagerHooks(&DetachRecorder::kHooks);
    // An explicit positive id plus the persistent flag makes this count as a stored object.
    Object* stored = Object::CreateByClassID(stand_in::Transform::kClassID, 2, kMemBaseObject, kCreateObjectDefault);
    stored->SetIsPersistent(true);
    DestroyObjectNow(stored);
    EXPECT_EQ(gSteps, "detach(2, destroying) ");

    // A run-time object has no file identity to mark destroyed.
    gSteps.clear();
    DestroyObjectNow(CreateTestObject<stand_in::Transform>());
    EXPECT_EQ(gSteps, "");

    // Destruction by id always tells the persistent side, which keeps the stored object loadable.
    Object* byID = Object::CreateByClassID(stand_in::Transform::kClassID, 4, kMemBaseObject, kCreateObjectDefault);
    // The persistent flag was not set on this object, yet the hook is still called, now with false
    // for destroying.
    DestroyObjectByInstanceID(byID->GetInstanceID());
    EXPECT_EQ(gSteps, "detach(4, keeping) ");
    EXPECT_EQ(Object::GetInstanceIDMap()->Lookup(4), nullptr);
    SetPersistentManagerHooks(nullptr);
}
} // namespace
