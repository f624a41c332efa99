#pragma once

#include "Runtime/AnimationClips/Clip/AnimationClipBindingConstant.h"
#include "Runtime/AnimationClips/Clip/AnimationEvent.h"
#include "Runtime/AnimationClips/Clip/FloatCurve.h"
#include "Runtime/AnimationClips/Clip/Motion.h"
#include "Runtime/AnimationClips/Clip/PPtrCurve.h"
#include "Runtime/AnimationClips/Clip/QuaternionCurve.h"
#include "Runtime/AnimationClips/Clip/Vector3Curve.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/ObjectModel/ListNode.h"

#include <utility>

class AnimationState;
struct ClipMuscleConstant;
struct CompressedAnimationCurve;

// One animation: keyed curves for transform rotations, positions, scales and Euler angles, float
// and object-reference property curves, events, and the compiled muscle clip the Animator samples.
// The legacy Animation component plays the curves.
//
// Threads: main thread; a load transfer may run on the loading thread before the clip is shared.
class AnimationClip : public Motion
{
    RADIR_OBJECT_CLASS(AnimationClip, Motion, 74)

public:
    // (clip or null, the states that play it): a clip was reloaded, or (null) is going away.
    using DidModifyClipCallback = void (*)(AnimationClip* clip, List<AnimationState>& users);
    using Range = std::pair<float, float>;

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    static void InitializeClass();

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override { }
    // A different name tells the dependents the motion changed.
    void SetName(const char* name) override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    float GetDuration() override;
    float GetAverageAngularSpeed() override;
    Vector3f GetAverageSpeed() override;
    // |average speed| × (1 + (angular speed / 2)²).
    float GetApparentSpeed() override;
    bool IsHumanMotion() override;
    bool IsLooping() override;
    bool IsLegacy() override { return m_Legacy; }
    dynamic_array<int> GetAnimationClipInstanceIDs();

    // The muscle clip when one was built for the data (a stored size), else null.
    ClipMuscleConstant* GetMuscleClipConstant() const
    {
        return m_MuscleClip != nullptr && m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
    }
    // The clip's time range, computed once per load: (0, 1) for a clip without content.
    Range GetRange();
    // Fires the events whose times playback crossed from `from` to `to`: inclusive at `to` only
    // when playback did not wrap.
    void FireAnimationEvents(Radir::Component& receiver, RadirEngine::AnimatorStateInfo* stateInfo,
        RadirEngine::AnimatorClipInfo* clipInfo, bool backwards, float from, float to);
    void CompressRotationCurves(dynamic_array<CompressedAnimationCurve>& out);
    void DecompressRotationCurves(const dynamic_array<CompressedAnimationCurve>& in);
    void ReleaseMuscleClip();
    static void SetDidModifyClipCallback(DidModifyClipCallback callback);

    // The stored fields, written by tools and tests directly.
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int32_t m_WrapMode = 0;
    dynamic_array<QuaternionCurve> m_RotationCurves {kMemAnimation};
    dynamic_array<Vector3Curve> m_EulerCurves {kMemAnimation};
    dynamic_array<Vector3Curve> m_PositionCurves {kMemAnimation};
    dynamic_array<Vector3Curve> m_ScaleCurves {kMemAnimation};
    dynamic_array<FloatCurve> m_FloatCurves {kMemAnimation};
    dynamic_array<PPtrCurve> m_PPtrCurves {kMemAnimation};
    dynamic_array<AnimationEvent> m_Events {kMemAnimation}; // ascending by time
    bool m_Legacy = false;
    AnimationClipBindingConstant m_ClipBindingConstant;
    AABB m_Bounds;

    ClipMuscleConstant* GetMuscleClip() const { return m_MuscleClip; }
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    List<AnimationState>& GetAnimationStateUsers() { return m_AnimationStateUsers; }
    // Where the muscle clip and its arrays live; tools building a clip allocate from it.
    animrt::memory::ChainedAllocator& GetMuscleClipAllocator() { return m_Allocator; }
    // A muscle clip built in that allocator, and the bytes it took there.
    void SetMuscleClip(ClipMuscleConstant* muscleClip, uint32_t size)
    {
        m_MuscleClip = muscleClip;
        m_MuscleClipSize = size;
    }

private:
    template<class TransferFunction> void TransferRotationCurves(TransferFunction& transfer);
    template<class TransferFunction> void ReadLegacyLayout(TransferFunction& transfer);
    void AppendBindingsFromMuscleClip();
    bool CheckBindingsFitCurves() const;
    // Damaged stored data (counts past its bytes, bindings past the curves, a muscle clip or a
    // compressed curve that fails its checks) leaves an empty clip and an error naming it.
    void ClearAfterDamagedLoad();

    animrt::memory::ChainedAllocator m_Allocator;
    List<AnimationState> m_AnimationStateUsers;
    ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    Range m_CachedRange {0.0f, 0.0f};
    bool m_DamagedLoad = false; // during one read
};
