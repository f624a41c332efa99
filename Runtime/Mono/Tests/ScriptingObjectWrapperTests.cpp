/*
 * Exercises the link between native engine objects and the managed objects that stand for them in
 * scripts. Most tests make a managed object, tie it to a native one through a connect or create
 * call, then read the link from both ends: the native object's wrapper and the wrapper's cached
 * pointer. Script methods are run through a small invocation helper that hands back exceptions as
 * values, so failures are compared as text. The later tests cover neighbouring helpers: mapping a
 * managed class to a native class ID, filling a managed list from native data, and objects kept
 * alive by a pinned handle. Native objects made here are destroyed by the test itself.
 */
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/GCHandle.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/Tests/MonoNativeTestClasses.h"
#include "Runtime/Mono/Tests/MonoTestClasses.h"
#include "Runtime/ObjectModel/ClassIDs.h"

#include <gtest/gtest.h>

#include <string>

using MonoTests::ScriptCreated;

namespace
{
// A failed lookup is recorded but does not stop the test, because a fatal assertion cannot be used
// in a function that returns a value. The caller then goes on with a null class.
ScriptingClassPtr TestClass(const char* namespaze, const char* name)
{
    ScriptingClassPtr klass = ScriptingClassFromName("", namespaze, name);
    EXPECT_NE(klass, nullptr) << namespaze << "." << name;
    return klass;
}

// The caller has to end the object with DestroyObjectNow; no owner is set up here.
ScriptCreated* NewNativeObject()
{
    return static_cast<ScriptCreated*>(
        Object::CreateByClassID(ScriptCreated::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Calls an instance method without arguments; the result, the exception in `exception`.
ScriptingObjectPtr Call(ScriptingObjectPtr target, const char* name, ScriptingExceptionPtr& exception)
{
    ScriptingInvocationNoArgs invocation(ScriptingObjectGetClass(target), name);
    invocation.object = target;
    // Several tests provoke exceptions on purpose and check them through the out parameter, so
    // they are kept out of the log.
    invocation.logException = false;
    // Callers reuse one exception variable across calls. The handle test expects null after a
    // successful Dispose although an earlier Read had filled it, so Invoke has to clear it on
    // success.
    return invocation.Invoke(&exception);
}

std::string Describe(ScriptingExceptionPtr exception)
{
    if (exception == nullptr)
        return "<none>";
    return std::string(ScriptingClassGetName(ScriptingObjectGetClass(exception))) + ": "
        + ScriptingStringToUTF8(exception->message).c_str();
}
} // namespace

TEST(ManagedWrappers, OneWrapperPerObjectAndNoneForAScriptComponentWithoutInstance)
{
    ScriptCreated* object = NewNativeObject();
    ScriptingObjectPtr wrapper = GetManagedWrapper(object);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(GetManagedWrapper(object), wrapper);
    EXPECT_EQ(GetManagedWrapperForInstanceID(object->GetInstanceID()), wrapper);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), object);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), int32_t(object->GetInstanceID()));
    EXPECT_EQ(ScriptingObjectGetClass(wrapper), ScriptingClassFromName("RadirEngine.dll", "RadirEngine", "Object"))
        << "no script class of its own: the nearest base's";

    Object* behaviour
        = Object::CreateByClassID(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(behaviour, nullptr);
    // A MonoBehaviour is the exception to the base-class rule above: without a script instance it
    // gets null, not a wrapper of some engine base class. The next check shows that asking did not
    // attach one either.
    EXPECT_EQ(GetManagedWrapper(behaviour), nullptr);
    EXPECT_EQ(behaviour->GetManagedWrapper(), nullptr);
    EXPECT_EQ(GetManagedWrapper(nullptr), nullptr);
    EXPECT_EQ(GetManagedWrapperForInstanceID(InstanceID(0)), nullptr);
    DestroyObjectNow(behaviour);
    DestroyObjectNow(object);
}

TEST(ManagedWrappers, ConnectingKeepsTheWrapperAnObjectAlreadyHas)
{
    ScriptCreated* object = NewNativeObject();
    ScriptingClassPtr probe = TestClass("MonoTests", "EngineProbe");
    ScriptingObjectPtr first = ScriptingObjectNew(probe);
    ScriptingObjectPtr second = ScriptingObjectNew(probe);
    EXPECT_EQ(ConnectManagedWrapper(first, object), first);
    EXPECT_EQ(object->GetManagedWrapper(), first);
    EXPECT_NE(object->GetManagedWrapperHandle(), 0u) << "pinned";
    // The return value is the wrapper in force, not the one passed in. Callers must go on with the
    // result, since `second` has no native object behind it.
    EXPECT_EQ(ConnectManagedWrapper(second, object), first);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(second), nullptr) << "the late wrapper stays unconnected";
    EXPECT_EQ(ScriptingObjectGetInstanceID(second), 0);
    DestroyObjectNow(object);
}

TEST(ManagedWrappers, ADestroyedObjectFailsTheSelfCheckWithAnEmptyNullReference)
{
    ScriptCreated* object = NewNativeObject();
    const int32_t instanceID = int32_t(object->GetInstanceID());
    // Connecting by hand gives the object a wrapper of a class with a script method to call, which
    // the wrapper from GetManagedWrapper would not have.
    ScriptingObjectPtr wrapper = ConnectManagedWrapper(ScriptingObjectNew(TestClass("MonoTests", "EngineProbe")), object);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = Call(wrapper, "ReadInstanceID", exception);
    ASSERT_NE(result, nullptr) << Describe(exception);
    EXPECT_EQ(managed::UnboxAs<int32_t>(result), instanceID);

    // Only the native half goes away. The managed wrapper can still be called, and its method must
    // notice that the native object is gone.
    DestroyObjectNow(object);
    EXPECT_EQ(Call(wrapper, "ReadInstanceID", exception), nullptr);
    EXPECT_EQ(Describe(exception), "NullReferenceException: ");

    // A wrapper that was never connected must fail in the same way as one whose object was
    // destroyed.
    ScriptingObjectPtr unconnected = ScriptingObjectNew(TestClass("MonoTests", "EngineProbe"));
    EXPECT_EQ(Call(unconnected, "ReadInstanceID", exception), nullptr);
    EXPECT_EQ(Describe(exception), "NullReferenceException: ");
}

TEST(HandleWrappers, ANullHandleRaisesGetRefAndCleanupRunsOnce)
{
    ScriptingObjectPtr handle = ScriptingObjectNew(TestClass("MonoTests", "NativeHandle"));
    ScriptingExceptionPtr exception = nullptr;
    // Nothing has set the native handle yet, so Read must raise instead of following a null
    // pointer.
    EXPECT_EQ(Call(handle, "Read", exception), nullptr);
    EXPECT_EQ(Describe(exception), "NullReferenceException: GetRef");

    Call(handle, "Init", exception);
    ScriptingObjectPtr value = Call(handle, "Read", exception);
    ASSERT_NE(value, nullptr) << Describe(exception);
    EXPECT_EQ(managed::UnboxAs<int32_t>(value), 77);

    // Dispose and then the finalizer: the second cleanup finds nothing to free.
    Call(handle, "Dispose", exception);
    Call(handle, "Dispose", exception);
    EXPECT_EQ(exception, nullptr) << Describe(exception);
    // Cleanup leaves the handle null, so the wrapper is back in the state it had before Init and
    // raises the same exception.
    EXPECT_EQ(Call(handle, "Read", exception), nullptr);
    EXPECT_EQ(Describe(exception), "NullReferenceException: GetRef");
}

TEST(ScriptCreatedObjects, AreResetConnectedAndWokenAsNewObjects)
{
    ScriptingClassPtr probe = TestClass("MonoTests", "EngineProbe");
    ScriptingObjectPtr wrapper = ScriptingObjectNew(probe);
    ScriptCreated* object = CreateObjectFromScript<ScriptCreated>(wrapper);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetInstanceID(), InstanceID(0));
    EXPECT_EQ(object->GetClassID(), ScriptCreated::kClassID);
    EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
    // The address must be a multiple of 16.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 16, 0u);
    // Exactly one reset is expected, and the awake call must carry the new-object mode, so
    // script-created objects go through the same set-up steps as others.
    EXPECT_EQ(object->resets, 1);
    EXPECT_EQ(object->awakeMode, int(kAwakeNewObject));
    EXPECT_EQ(object->GetManagedWrapper(), wrapper);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), object);
    DestroyObjectNow(object);

    // Set-up that gave the object a wrapper of its own: that one stays.
    ScriptingObjectPtr late = ScriptingObjectNew(probe);
    ScriptingObjectPtr own = nullptr;
    object = CreateObjectFromScript<ScriptCreated>(late,
        [&](ScriptCreated& created)
        {
            // The callback runs before `late` is connected. Asking for a wrapper here gives the
            // object one, and the later connect must then keep it, as in the connecting test
            // above.
            own = GetManagedWrapper(&created);
            return true;
        });
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetManagedWrapper(), own);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(late), nullptr);
    DestroyObjectNow(object);

    // Refused set-up: destroyed at once, nothing connected.
    const int destroyed = ScriptCreated::s_destroyed;
    ScriptingObjectPtr refused = ScriptingObjectNew(probe);
    EXPECT_EQ(CreateObjectFromScript<ScriptCreated>(refused, [](ScriptCreated&) { return false; }), nullptr);
    // The counter is static and earlier objects have already raised it, so it is compared with the
    // value read just before.
    EXPECT_EQ(ScriptCreated::s_destroyed, destroyed + 1);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(refused), nullptr);
}

TEST(ClassIDFromManagedClass, FollowsTheEngineAncestry)
{
    // Expected class ID for each managed class: script classes map to the MonoBehaviour ID, engine
    // classes to their own or nearest engine ancestor's, and classes with no engine ancestor to
    // -1.
    struct Case
    {
        const char* namespaze;
        const char* name;
        int classID;
    };
    const Case cases[] = {
        {"RadirEngine", "ScriptableObject", kMonoBehaviourClassID},
        {"RadirEngine", "MonoBehaviour", kMonoBehaviourClassID},
        {"", "PlayerScript", kMonoBehaviourClassID},
        {"", "PlayerSettingsAsset", kMonoBehaviourClassID},
        // A script class named like an engine class is still a script.
        {"", "Transform", kMonoBehaviourClassID},
        {"RadirEngine", "Component", kComponentClassID},
        {"RadirEngine", "Behaviour", Behaviour::kClassID},
        {"RadirEngine", "Object", Object::kClassID},
        {"MonoTests", "EngineProbe", Object::kClassID},
        {"MonoTests", "Base", -1},
        {"System", "String", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassIDFromManagedClass(TestClass(c.namespaze, c.name)), c.classID) << c.namespaze << "." << c.name;
    EXPECT_EQ(ClassIDFromManagedClass(nullptr), -1);
}

TEST(ScriptingResultLists, ALongEnoughItemsArrayIsReusedAShortOneReplaced)
{
    using IntList = managed::List<int32_t>;
    IntList* list = IntList::New();
    for (int32_t value : {9, 9, 9, 9})
        list->Add(value);
    managed::ArrayOf<int32_t>* items = list->items;
    // The version must rise by exactly one per fill, so that code holding an enumerator can tell
    // that the list changed.
    const int32_t version = list->version;
    const int32_t two[] = {1, 2};
    // The arguments after the list are the element class, the element size in bytes, the source
    // data and the count. Two values fit into the array that held four, so the same array must
    // stay in place.
    FillScriptingList(list, managed::ClassOf<int32_t>(), 4, two, 2);
    EXPECT_EQ(list->items, items);
    EXPECT_EQ(list->size, 2);
    EXPECT_EQ(list->version, version + 1);
    EXPECT_EQ(items->Data()[0], 1);
    EXPECT_EQ(items->Data()[1], 2);
    EXPECT_EQ(items->Data()[2], 9) << "items past the count are left as they were";

    const int32_t five[] = {5, 4, 3, 2, 1};
    FillScriptingList(list, managed::ClassOf<int32_t>(), 4, five, 5);
    // Five values do not fit into the existing array. The new one is exactly five long, with no
    // spare room as growth by Add might leave.
    EXPECT_NE(list->items, items);
    EXPECT_EQ(list->items->GetLength(), 5u);
    EXPECT_EQ(list->items->Data()[4], 1);
    EXPECT_EQ(list->size, 5);

    try
    {
        // This is a direct native call, not one through Invoke, so the managed exception arrives
        // as a C++ exception and is caught here. The failure line after it is reached only if
        // nothing was thrown.
        FillScriptingList(nullptr, managed::ClassOf<int32_t>(), 4, five, 5);
        ADD_FAILURE() << "a null list raises";
    }
    catch (const managed::ThrownException& thrown)
    {
        EXPECT_EQ(Describe(thrown.GetException()), "ArgumentException: The results list cannot be null");
    }
}

TEST(PinnedManagedObjects, AreMadeOnceAndRemadeWhenTheirHandleDies)
{
    ScriptingClassPtr holder = TestClass("MonoTests", "PinnedHolder");
    ScriptingGCHandle slot = 0;
    ScriptingObjectPtr object = GetOrCreatePinnedManagedObject(&slot, holder);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(slot, 0u);
    // The object's first field receives the address of the slot, not the handle's value, so the
    // slot variable must not move while the object uses it.
    EXPECT_EQ(static_cast<MonoTests::PinnedHolder*>(object)->slot, &slot);
    EXPECT_EQ(GetOrCreatePinnedManagedObject(&slot, holder), object);

    const ScriptingGCHandle stale = slot;
    // Freeing the handle leaves its old number in `slot`. A non-zero slot is therefore no proof of
    // a live object, and the next call must check the handle and make a new one.
    managed::GCHandle::Free(stale);
    ScriptingObjectPtr remade = GetOrCreatePinnedManagedObject(&slot, holder);
    EXPECT_NE(remade, object);
    EXPECT_NE(slot, stale);
    ScriptingGCHandleFree(slot);

    ScriptingGCHandle unused = 0;
    // A class that cannot hold the slot address is refused before a handle is made, which is why
    // `unused` stays 0.
    EXPECT_EQ(GetOrCreatePinnedManagedObject(&unused, TestClass("MonoTests", "Base")), nullptr)
        << "no first field to hold the slot";
    EXPECT_EQ(unused, 0u);
}
