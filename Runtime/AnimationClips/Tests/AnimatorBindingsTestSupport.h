/*
 * Gives binding tests a fixture that makes an animation set by hand, without clips, and binds it
 * to a small hierarchy of game objects. A test adds objects with Child, fills a SetBuilder using
 * Field and Channel, calls Build to lay out the set, and then Bind to create the controller
 * bindings and a value array filled with their defaults. The fixture owns all of these, and
 * TearDown frees them.
 */
#pragma once

#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Binding/AnimatorBindings.h"
#include "Runtime/AnimationClips/Binding/TransformPathHash.h"
#include "Runtime/AnimationClips/Tests/AnimatedFieldProbe.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/Skeleton.h"
#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/SkeletonPoseValues.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cmath>
#include <vector>

// A hand-made animation set: floats, then references, then transform channels in order; the
// transform bindings from `firstConstant` on are constant with `constants`.
struct SetBuilder
{
    // The order within each list matters: a binding's position there becomes its index in the set,
    // and constant transforms have to stand at the end.
    std::vector<GenericBinding> floats;
    std::vector<GenericBinding> pptrs;
    std::vector<TransformBinding> transforms;
    std::vector<float> constants;
    // The largest size_t means that no transform is constant; Build cuts it down to the number of
    // transforms.
    size_t firstConstant = ~size_t(0);
    std::vector<int32_t> parameterCurves; // per controller parameter, the float value driving it
};

class AnimatorBindingsTest : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        m_Avatar = CreateDefaultAvatarConstant(m_Allocator);
        m_Root = &NewGameObject("root");
    }
    void TearDown() override
    {
        // The controller bindings were made from the set and the avatar, so they are destroyed
        // before both.
        DestroyControllerBindings(m_Controller, m_Allocator);
        DestroyAvatarTransformBindings(m_AvatarBindings, m_Allocator);
        DestroyValueArray(m_Values, m_Allocator);
        if (m_Set.animationSet != nullptr)
            DestroyAnimationSet(m_Set.animationSet, m_Allocator);
        DestroyAvatarConstant(m_Avatar, m_Allocator);
        for (void* block : m_Blocks)
            m_Allocator.Deallocate(block);
        AnimationClipTest::TearDown();
    }

    Transform& Child(Radir::GameObject& parent, const char* name)
    {
        Radir::GameObject& child = NewGameObject(name);
        child.GetTransform()->SetParent(parent.GetTransform());
        return *child.GetTransform();
    }
    // The path and the attribute are stored as hashes only, so both must be spelled exactly as the
    // object and the field are.
    static GenericBinding Field(const char* path, uint16_t classID, const char* attribute)
    {
        GenericBinding binding;
        binding.path = AnimationNameHash(path);
        binding.attribute = AnimationNameHash(attribute);
        binding.classID = classID;
        return binding;
    }
    static TransformBinding Channel(const char* path, uint32_t attribute)
    {
        return TransformBinding {AnimationNameHash(path), int32_t(attribute)};
    }

    const AnimationSetBindings& Build(SetBuilder& builder)
    {
        // m_Set keeps bare pointers into the builder's vectors, so the builder is copied into a
        // member that lives as long as the set. The caller's own builder may then change or go
        // away.
        m_Builder = builder;
        SetBuilder& b = m_Builder;
        // A table's cases build again in one test: the set before is freed, not dropped.
        if (m_Set.animationSet != nullptr)
            DestroyAnimationSet(m_Set.animationSet, m_Allocator);
        m_Set = AnimationSetBindings {};
        m_Set.floatCount = b.floats.size();
        m_Set.floatBindings = b.floats.data();
        m_Set.pptrCount = b.pptrs.size();
        m_Set.pptrBindings = b.pptrs.data();
        m_Set.transformCount = b.transforms.size();
        m_Set.transformBindings = b.transforms.data();
        // With 3 transforms and firstConstant at 1, transforms 1 and 2 are constant; left at its
        // default, the result is 3 and none is.
        m_Set.firstConstantTransform = std::min(b.firstConstant, b.transforms.size());
        m_Set.constantValueCount = b.constants.size();
        m_Set.constantValues = b.constants.data();
        AnimationSet* set = CreateAnimationSet(0, 1, uint32_t(b.parameterCurves.size()), m_Allocator);
        std::copy(b.parameterCurves.begin(), b.parameterCurves.end(), set->parameterCurveIndex);
        const uint32_t count = uint32_t(b.floats.size() + b.pptrs.size() + b.transforms.size());
        set->valueConstant = CreateValueArrayConstant(kFloatType, count, m_Allocator);
        uint32_t at = 0;
        // The value layout must keep the order of the bindings. With 2 floats, 1 reference and 1
        // transform, the floats take entries 0 and 1, the reference 2 and the transform 3.
        for (size_t k = 0; k < b.floats.size(); ++k)
            set->valueConstant->m_ValueArray[at++] = {b.floats[k].attribute, 0, kFloatType, uint32_t(k)};
        for (size_t k = 0; k < b.pptrs.size(); ++k)
            set->valueConstant->m_ValueArray[at++] = {b.pptrs[k].attribute, 0, kIntType, uint32_t(k)};
        uint32_t position = 0, rotation = 0, scale = 0;
        for (const TransformBinding& t : b.transforms)
        {
            // Any attribute other than 1 or 3 counts as a rotation, so quaternion (2) and Euler
            // (4) channels share one type and one counter. Channels with attributes 1, 2, 1, 4 get
            // the indices 0, 0, 1, 1.
            const uint32_t type = t.attribute == 1 ? kPositionType : t.attribute == 3 ? kScaleType : kQuaternionType;
            uint32_t& counter = type == kPositionType ? position : type == kScaleType ? scale : rotation;
            set->valueConstant->m_ValueArray[at++] = {t.path, 0, type, counter++};
        }
        m_Set.animationSet = set;
        return m_Set;
    }
    // Needs a set from Build. It may be called again in one test, which frees the earlier bindings
    // and values and makes references to them stale.
    ControllerBindings& Bind(bool trim = false)
    {
        DestroyControllerBindings(m_Controller, m_Allocator);
        m_Controller = CreateControllerBindings(
            m_Set, *m_Root->GetTransform(), *m_Avatar, m_ControllerConstant, trim, m_Allocator);
        DestroyValueArray(m_Values, m_Allocator);
        // The array is laid out by the bindings' own value constant, not by the set's, so that the
        // defaults can be copied straight into it.
        m_Values = CreateValueArray(*m_Controller->valueBindings->valueConstant, m_Allocator);
        ValueArrayCopy(*m_Controller->valueBindings->defaultValues, *m_Values);
        return *m_Controller;
    }
    // Returns zeroed memory aligned to 16 bytes. It stays with the fixture until TearDown, so a
    // test must not free it.
    void* Block(size_t size)
    {
        m_Blocks.push_back(m_Allocator.Allocate(size, 16));
        std::memset(m_Blocks.back(), 0, size);
        return m_Blocks.back();
    }

    animrt::memory::AnimRuntimeAllocator m_Allocator {kMemAnimation};
    AvatarConstant* m_Avatar = nullptr;
    Radir::GameObject* m_Root = nullptr;
    SetBuilder m_Builder;
    AnimationSetBindings m_Set {};
    const ControllerConstant* m_ControllerConstant = nullptr; // handed to Bind
    ControllerBindings* m_Controller = nullptr;
    AvatarTransformBindings* m_AvatarBindings = nullptr;
    ValueArray* m_Values = nullptr;
    std::vector<void*> m_Blocks;
};
