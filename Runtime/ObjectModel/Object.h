#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/ObjectModel/ObjectEventList.h"
#include "Runtime/ObjectModel/ScriptingWrapperBinding.h"

#include <cstddef>
#include <cstdint>

class InstanceIDMap;
struct ClassRegistryEntry;

// The six transfer kinds of the serialization library; every serializable class runs its one
// Transfer function template through them (RunTransfer slots 16 to 21).
class StreamWriteTransfer;
class StreamReadTransfer;
class PPtrRemapTransfer;
class TypeTreeBuildTransfer;
class SwappedStreamReadTransfer;
class TypeTreeReadTransfer;

// Declares an engine class's identity inside its body: the fixed class id that files store, the
// registered name, its base, and the class-id query. The matching .cpp uses
// RADIR_IMPLEMENT_OBJECT_CLASS or RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS (ClassRegistry.h), and
// the class provides a constructor (MemoryLabel, ObjectCreationMode).
#define RADIR_OBJECT_CLASS(ClassName, BaseClassName, ClassIDValue)                                                     \
public:                                                                                                                \
    using Super = BaseClassName;                                                                                       \
    static constexpr int kClassID = ClassIDValue;                                                                      \
    static constexpr const char* kClassName = #ClassName;                                                              \
    int QueryClassID() const override                                                                                  \
    {                                                                                                                  \
        return kClassID;                                                                                               \
    }                                                                                                                  \
    static void RegisterClass();                                                                                       \
                                                                                                                       \
private:

// Root of every engine class. Carries the object's instance id, one flag word (memory label,
// hide flags, persistent bit, class id), the head of its event-listener list and its link to a
// script-side wrapper. Objects live in memory allocated with their own label and are destroyed
// only through the destruction functions below, never with delete.
//
// Threads: objects are created, changed and destroyed on the main thread; the loading thread
// creates objects without registering them (kCreateObjectFromLoadingThread), and the batch
// deletion thread runs destructors after the main thread's clean-up.
class Object
{
public:
    static constexpr int kClassID = 0;
    static constexpr const char* kClassName = "Object";
    using FactoryFunction = Object* (*)(MemoryLabel label, ObjectCreationMode mode);

    // The flag word.
    static constexpr uint32_t kMemoryLabelMask = 0xFFFu; // bits 0-11
    static constexpr int kHideFlagsShift = 14; // bits 14-19
    static constexpr uint32_t kHideFlagsMask = 0x3Fu;
    static constexpr uint32_t kPersistentBit = 1u << 20;
    static constexpr int kClassIDShift = 21; // bits 21-31
    static constexpr uint32_t kClassIDMask = 0x7FFu;

    // Bit 0 of FindByInstanceIDThreadSafe's flags: look up under the lock instead of dereferencing.
    static constexpr int kFindThreadSafe = 1;

    Object(MemoryLabel label, ObjectCreationMode mode);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The virtual operations, in the order every engine class keeps. Slots 0 and 1 are the
    // in-place and the deleting destructor.
    virtual ~Object();
    virtual void CleanupBeforeDestroy() { } // 2
    virtual void OnAfterLoad(AwakeFromLoadMode /*mode*/) { } // 3
    virtual void OnAfterLoadThreaded() { } // 4, possibly on the loading thread
    virtual void CheckConsistency() { } // 5
    virtual void Reset() { } // 6
    virtual void ResetAfterAdd() { } // 7
    virtual const char* GetName() const { return ""; } // 8
    virtual void SetName(const char* /*name*/) { } // 9
    virtual bool IgnoreInReferenceCollection() const { return false; } // 10
    virtual void SetHideFlags(int flags); // 11
    virtual size_t GetMemoryFootprint() const { return 0; } // 12
    virtual int QueryClassID() const { return kClassID; } // 13
    virtual void SetManagedWrapper(ScriptingObjectPtr wrapper); // 14
    virtual bool IsScriptInstanceHolder() const { return false; } // 15
    virtual void RunTransfer(StreamWriteTransfer& /*transfer*/) { } // 16
    virtual void RunTransfer(StreamReadTransfer& /*transfer*/) { } // 17
    virtual void RunTransfer(PPtrRemapTransfer& /*transfer*/) { } // 18
    virtual void RunTransfer(TypeTreeBuildTransfer& /*transfer*/) { } // 19
    virtual void RunTransfer(SwappedStreamReadTransfer& /*transfer*/) { } // 20
    virtual void RunTransfer(TypeTreeReadTransfer& /*transfer*/) { } // 21
    virtual void ReservedHook() { } // 22

    // Object serializes no field of its own; derived Transfer functions start with Super's.
    template<class TransferFunction> void Transfer(TransferFunction& /*transfer*/) { }

    InstanceID GetInstanceID() const { return m_InstanceID; }
    // The class id recorded when the object was registered (0 before).
    int GetClassID() const { return int(m_Flags >> kClassIDShift); }
    MemoryLabel GetMemoryLabel() const { return MemoryLabel(m_Flags & kMemoryLabelMask); }
    int GetHideFlags() const { return int((m_Flags >> kHideFlagsShift) & kHideFlagsMask); }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    uint32_t GetFlagWord() const { return m_Flags; }
    // Registered name of the recorded class, empty when that id is not registered.
    const char* GetClassName() const;

    ScriptingObjectPtr GetManagedWrapper() const { return m_Wrapper; }
    // A hint, no effect: brings the wrapper's slot near for a caller that asks for it soon.
    void PrefetchManagedWrapper() const { __builtin_prefetch(&m_Wrapper); }
    ScriptingGCHandle GetManagedWrapperHandle() const { return m_WrapperHandle; }

    // Event listeners; the list is walked head first, so the newest listener hears first.
    void AddEvent(ObjectEventCallback callback, void* userData);
    void RemoveEvent(ObjectEventCallback callback, void* userData);
    bool HasEvent(ObjectEventCallback callback, void* userData) const;
    void InvokeEvent(int eventType);

    // Identity and the instance-id map.
    static Object* AssignNewInstanceID(Object* object);
    static InstanceID TakeNextRuntimeInstanceID();
    static void InsertIntoInstanceIDMap(Object* object);
    static void InsertIntoInstanceIDMapLocked(Object* object);
    static void InsertWithClassID(Object* object);
    static void SkipLowRuntimeInstanceIDs();
    static Object* FindByInstanceIDThreadSafe(InstanceID instanceID, int flags);
    static void RemoveLoadedInstanceIDs(InstanceID* instanceIDs, int count);
    static void LockInstanceIDMap();
    static void UnlockInstanceIDMap();
    // The live object with the id, null when there is none; nothing is loaded. Main thread.
    static Object* IDToPointer(InstanceID instanceID);
    // The map itself, for lookups under the rules stated on InstanceIDMap; null before start-up.
    static InstanceIDMap* GetInstanceIDMap() { return s_InstanceIDMap; }

    // Destruction steps; the caller holds the instance-id map lock for the first two.
    static void CleanupBeforeDelete(Object* object);
    static void DeleteObjectInternal(Object* object);
    static void DeleteAfterCleanup(Object* object);

    // Process-wide state, created and destroyed by start-up and shut-down callbacks.
    static void StaticInitialize();
    static void StaticDestroy();

    // Class registry (ClassRegistry.cpp).
    static void RegisterClass();
    static const ClassRegistryEntry* RegisterClassInfo(
        int classID, int baseClassID, const char* name, int size, FactoryFunction factory, bool isAbstract);
    static const ClassRegistryEntry* GetClassInfo(int classID);
    static void BuildClassRegistry();
    static void RunClassInitializers();
    static void RunClassPostInitializers();
    static void RunClassCleanups();
    static const char* ClassNameOf(int classID);
    static int ClassIDOf(const char* name);
    static int ClassIDOf(const CoreString& name) { return ClassIDOf(name.c_str()); }
    static int GetSuperClassID(int classID);
    static inline bool IsDerivedFromClassID(int classID, int baseClassID);
    template<class T> static T* DynamicCast(Object* object)
    {
        if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), T::kClassID))
            return nullptr;
        return static_cast<T*>(object);
    }
    static void ListDerivedClasses(int baseClassID, dynamic_array<int>& classIDs, bool onlyNonAbstract);
    static void FindObjectsOfType(int classID, dynamic_array<Object*>& objects, bool sorted);
    static void FindInstanceIDsOfType(int classID, dynamic_array<InstanceID>& instanceIDs, bool sorted);
    static Object* CreateByClassID(int classID, InstanceID instanceID, MemoryLabel label, ObjectCreationMode mode);

private:
    void SetClassIDBits(int classID);
    static void CreateClassRegistry();
    static void DestroyClassRegistry();

    InstanceID m_InstanceID;
    uint32_t m_Flags;
    ObjectEventList* m_EventList;
    ScriptingGCHandle m_WrapperHandle;
    ScriptingObjectPtr m_Wrapper;

    static InstanceIDMap* s_InstanceIDMap;
};

// Virtual table, id, flags, event list, wrapper handle and wrapper pointer.
static_assert(sizeof(Object) == 40);

// What the derivation tests read: the class-id count and the bit matrix that
// Object::BuildClassRegistry publishes (bit classID * count + baseClassID).
struct ClassDerivationTable
{
    const uint32_t* words;
    int classCount;
};
extern ClassDerivationTable gClassDerivationTable;

// One bit test. Ids outside the table (stored class ids of damaged files among them) derive from
// nothing.
inline bool Object::IsDerivedFromClassID(int classID, int baseClassID)
{
    const uint32_t count = uint32_t(gClassDerivationTable.classCount);
    if (uint32_t(classID) >= count || uint32_t(baseClassID) >= count)
        return false;
    const uint32_t bit = uint32_t(classID) * count + uint32_t(baseClassID);
    return (gClassDerivationTable.words[bit >> 5] >> (bit & 31)) & 1u;
}

// Whether a live object or a loadable stored object has the id.
bool DoesObjectWithInstanceIDExist(InstanceID instanceID);

// Destruction. DestroyObjectNow and DeleteObjectUnderLock take the instance-id map lock;
// DestroyObjectByInstanceID finds the object without it (main thread).
void DestroyObjectNow(Object* object);
void DestroyObjectByInstanceID(InstanceID instanceID);
void DeleteObjectUnderLock(Object* object);

// Raised around calls into scripts during which immediate destruction must be refused.
void SetImmediateDestroyForbidden(int forbidden);
int IsImmediateDestroyForbidden();
