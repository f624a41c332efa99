/*
 * Checks how an object packs its label, hide flags, persistent bit and class id into one word, and
 * how it holds its managed wrapper. The flag tests compare the whole word, so a setter that spills
 * into a neighbouring field is noticed. The wrapper tests run once with a recording binding and
 * once with none, and the binding is removed again so that it does not reach other tests.
 */
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

namespace
{
TEST(ObjectFlags, FieldsArePackedWithoutDisturbingEachOther)
{
    stand_in::Transform* object = CreateTestObject<stand_in::Transform>();
    // The label sits in the lowest bits and the class id starts at bit 21, so class 4 contributes
    // 0x800000. Hide flags take bits 14 to 19 and the persistent flag bit 20.
    const uint32_t labelAndClass = (uint32_t(kMemBaseObject)) | (uint32_t(stand_in::Transform::kClassID) << 21);
    EXPECT_EQ(object->GetFlagWord(), labelAndClass);

    // The seventh bit of 0x7F would land on bit 20 and mark the object persistent if it were not
    // cut off.
    object->SetHideFlags(0x7F); // only six bits are kept
    EXPECT_EQ(object->GetHideFlags(), 0x3F);
    object->SetIsPersistent(true);
    EXPECT_EQ(object->GetFlagWord(), labelAndClass | (0x3Fu << 14) | (1u << 20));
    EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
    EXPECT_EQ(object->GetClassID(), 4);
    EXPECT_STREQ(object->GetClassName(), "Transform");

    // Going from 0x3F to 0x05 shows that the setter clears old bits instead of only adding new
    // ones.
    object->SetHideFlags(0x05);
    object->SetIsPersistent(false);
    EXPECT_EQ(object->GetFlagWord(), labelAndClass | (0x05u << 14));
    DestroyObjectNow(object);
}

TEST(ObjectFlags, TheLargestLabelAndClassIdFitTheirFields)
{
    // Built on the stack and never registered, so it has neither class bits nor an instance id and
    // needs no DestroyObjectNow.
    stand_in::GameObject object(MemoryLabel(0xFFF), kCreateObjectDefault);
    EXPECT_EQ(object.GetMemoryLabel(), MemoryLabel(0xFFF));
    EXPECT_EQ(object.GetClassID(), 0) << "class bits are set when the object is registered";
    EXPECT_EQ(object.GetInstanceID(), 0);
    EXPECT_STREQ(object.GetName(), "");
}

// A recording stand-in for the scripting runtime's side of a wrapper.
struct WrapperRecorder
{
    static inline int handlesMade = 0;
    static inline int handlesFreed = 0;
    // Starts as a non-null dummy, so finding null later proves that the binding was really called
    // with null.
    static inline Object* lastCachedPtr = reinterpret_cast<Object*>(1);

    // Handles count up from 101, which tells a fresh pin from a kept one.
    static ScriptingGCHandle NewPinned(ScriptingObjectPtr) { return ScriptingGCHandle(++handlesMade + 100); }
    static void Free(ScriptingGCHandle) { ++handlesFreed; }
    static void SetCachedPtr(ScriptingObjectPtr, Object* object) { lastCachedPtr = object; }

    static constexpr ScriptingWrapperBinding kBinding = {&NewPinned, &Free, &SetCachedPtr};
};

TEST(ManagedWrapper, IsPinnedWhileSetAndReleasedOnClear)
{
    SetScriptingWrapperBinding(&WrapperRecorder::kBinding);
    stand_in::Transform* object = CreateTestObject<stand_in::Transform>();
    alignas(16) char wrapperMemory[32] = {};
    ScriptingObjectPtr wrapper = reinterpret_cast<ScriptingObjectPtr>(wrapperMemory);

    object->SetManagedWrapper(wrapper);
    EXPECT_EQ(object->GetManagedWrapper(), wrapper);
    EXPECT_EQ(object->GetManagedWrapperHandle(), 101u);

    // A replacement releases the first pin.
    object->SetManagedWrapper(wrapper);
    // Even setting the same wrapper again frees handle 101 and takes 102.
    EXPECT_EQ(WrapperRecorder::handlesFreed, 1);
    EXPECT_EQ(object->GetManagedWrapperHandle(), 102u);

    object->SetManagedWrapper(nullptr);
    EXPECT_EQ(WrapperRecorder::handlesFreed, 2);
    EXPECT_EQ(WrapperRecorder::lastCachedPtr, nullptr);
    EXPECT_EQ(object->GetManagedWrapper(), nullptr);
    EXPECT_EQ(object->GetManagedWrapperHandle(), 0u);
    DestroyObjectNow(object);
    SetScriptingWrapperBinding(nullptr);
}

TEST(ManagedWrapper, WithoutAScriptingRuntimeOnlyThePointerIsKept)
{
    stand_in::Transform* object = CreateTestObject<stand_in::Transform>();
    alignas(16) char wrapperMemory[32] = {};
    object->SetManagedWrapper(reinterpret_cast<ScriptingObjectPtr>(wrapperMemory));
    EXPECT_NE(object->GetManagedWrapper(), nullptr);
    // With no binding there is nothing to pin with, so the handle stays 0 while the pointer is
    // still stored.
    EXPECT_EQ(object->GetManagedWrapperHandle(), 0u);
    DestroyObjectNow(object);
}
} // namespace
