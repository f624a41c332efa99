/*
 * Answers questions about one clip and tells others when it changes. Duration, speed and looping
 * come from the compiled muscle clip and read as zero or false without one; GetRange instead folds
 * over the keyed curves and events, and keeps the result until OnAfterLoad marks it as not
 * computed. A load or a destruction reaches the dependents through messages and the animation
 * states through one callback shared by all clips, while a new name is told to the dependents
 * only. The muscle clip lives in the clip's own allocator, so ReleaseMuscleClip drops pointer,
 * memory and bindings together.
 */
#include "Runtime/AnimationClips/Clip/AnimationClip.h"

#include "Runtime/AnimationCore/Human/MuscleNameTable.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/MeshRendering/Compression/CompressedAnimationCurve.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// An inverted range, which GetRange never stores: a clip without content gets (0, 1) instead, so
// this value can mean that nothing is cached yet.
constexpr AnimationClip::Range kRangeNotComputed {kInfinity, -kInfinity};
// Keys a hair below zero pass: -0.000001 goes unreported, -0.001 does not.
constexpr float kNegativeKeyTolerance = -0.00001f;

AnimationClip::DidModifyClipCallback s_DidModifyClip = nullptr;

// Widens start and stop to take in each curve; the caller begins with an inverted infinite range,
// so the first real bound replaces it.
template<class Curves> void FoldCurveRanges(const Curves& curves, float& start, float& stop)
{
    for (const auto& element : curves)
    {
        const auto range = element.curve.GetRange();
        start = std::min(start, range.first);
        stop = std::max(stop, range.second);
    }
}

uint32_t HashOfText(const CoreString& text)
{
    return CRCDone(UpdateCRC32(CRCBegin(), text.c_str(), text.size()));
}
} // namespace

RADIR_IMPLEMENT_OBJECT_CLASS(AnimationClip)

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : Motion(label, mode)
{
}

AnimationClip::~AnimationClip()
{
    ReleaseMuscleClip();
}

void AnimationClip::InitializeClass()
{
    // Transfer knows only the name m_Compressed; data stored as m_UseCompression reaches it
    // through this entry.
    TypeTreeReadTransfer::RegisterFieldRename(kClassName, "m_UseCompression", "m_Compressed");
    TypeTreeReadTransfer::RegisterFieldRename(kClassName, "m_MuscleClipInfo", "m_AnimationClipSettings");
}

void AnimationClip::SetDidModifyClipCallback(DidModifyClipCallback callback)
{
    s_DidModifyClip = callback;
}

void AnimationClip::CleanupBeforeDestroy()
{
    // Runs while the list still holds the states that play this clip; were it cleared first, the
    // callback would find nobody to tell.
    if (s_DidModifyClip != nullptr)
        s_DidModifyClip(nullptr, m_AnimationStateUsers);
    m_AnimationStateUsers.clear();
    ObjectLinkList::SendMessage(m_Dependents, kDidDeleteMotion);
    Super::CleanupBeforeDestroy();
}

void AnimationClip::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    ObjectLinkList::SendMessage(m_Dependents, kDidModifyMotion);
    m_CachedRange = kRangeNotComputed;
    if (s_DidModifyClip != nullptr)
        s_DidModifyClip(this, m_AnimationStateUsers);
}

void AnimationClip::SetName(const char* name)
{
    // A copy, since the name is replaced on the next line; setting an equal name sends nothing.
    const CoreString previous(GetName());
    Super::SetName(name);
    if (previous != GetName())
        ObjectLinkList::SendMessage(m_Dependents, kDidModifyMotion);
}

float AnimationClip::GetDuration()
{
    // Keyed curves do not count here: without a muscle clip the duration is 0, whatever GetRange
    // gives.
    return m_MuscleClip != nullptr ? m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime : 0.0f;
}

float AnimationClip::GetAverageAngularSpeed()
{
    return m_MuscleClip != nullptr ? m_MuscleClip->m_AverageAngularSpeed : 0.0f;
}

Vector3f AnimationClip::GetAverageSpeed()
{
    if (m_MuscleClip == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    const animrt::math::float4& speed = m_MuscleClip->m_AverageSpeed;
    return Vector3f(speed.x, speed.y, speed.z);
}

float AnimationClip::GetApparentSpeed()
{
    const Vector3f speed = GetAverageSpeed();
    // Speed (3, 0, 4) has length 5; an angular speed of 2 makes turn 1, and the result is 5 × (1 +
    // 1) = 10.
    const double turn = double(GetAverageAngularSpeed()) * 0.5;
    const double length = std::sqrt(double(speed.x) * speed.x + double(speed.y) * speed.y + double(speed.z) * speed.z);
    return float(length * (1.0 + turn * turn));
}

bool AnimationClip::IsHumanMotion()
{
    for (const FloatCurve& curve : m_FloatCurves)
    {
        if (curve.classID != kAnimatorClassID)
            continue;
        // Past the fourteen motion and root curves every name is a muscle.
        if (MuscleIndexFromHash(HashOfText(curve.attribute)) > int32_t(kGoalFirstMuscle - 1))
            return true;
    }
    if (m_MuscleClip != nullptr)
    {
        // Here any Animator binding counts, root motion included, whereas the curve test above
        // needs a muscle name.
        for (const GenericBinding& binding : m_ClipBindingConstant.genericBindings)
        {
            if (binding.classID == kAnimatorClassID)
                return true;
        }
    }
    return false;
}

bool AnimationClip::IsLooping()
{
    return m_MuscleClip != nullptr && m_MuscleClip->m_LoopTime;
}

dynamic_array<int> AnimationClip::GetAnimationClipInstanceIDs()
{
    dynamic_array<int> ids(kMemDynamicArray);
    ids.push_back(int(GetInstanceID()));
    return ids;
}

AnimationClip::Range AnimationClip::GetRange()
{
    if (m_CachedRange != kRangeNotComputed)
        return m_CachedRange;
    float start = kInfinity;
    float stop = -kInfinity;
    FoldCurveRanges(m_RotationCurves, start, stop);
    FoldCurveRanges(m_EulerCurves, start, stop);
    FoldCurveRanges(m_PositionCurves, start, stop);
    FoldCurveRanges(m_ScaleCurves, start, stop);
    FoldCurveRanges(m_FloatCurves, start, stop);
    // An object value holds for one frame past its last key.
    for (const PPtrCurve& curve : m_PPtrCurves)
    {
        if (curve.curve.empty())
            continue;
        start = std::min(start, curve.curve.front().time);
        // At 60 samples a second, a last object key at 2.0 ends the range at about 2.017.
        stop = std::max(stop, curve.curve.back().time + 1.0f / m_SampleRate);
    }
    if (!m_Events.empty())
    {
        // Relies on the events ascending by time. A clip with a single event at 0.5 and no curves
        // gets the range (0.5, 0.5).
        start = std::min(start, m_Events.front().time);
        stop = std::max(stop, m_Events.back().time);
    }
    if (start == kInfinity && stop == -kInfinity)
    {
        start = 0.0f;
        stop = 1.0f;
    }
    m_CachedRange = Range(start, stop);
    return m_CachedRange;
}

// Forward, from < to:  fire from < t <= to.   Forward wrapped (from > to): t > from, then t < to.
// Backward, to < from: fire to <= t < from.   Backward wrapped (to > from): t < from, then t > to.
void AnimationClip::FireAnimationEvents(Radir::Component& receiver, RadirEngine::AnimatorStateInfo* stateInfo,
    RadirEngine::AnimatorClipInfo* clipInfo, bool backwards, float from, float to)
{
    if (from == to)
        return;
    const int count = int(m_Events.size());
    auto fire = [&](int i) { AnimationEvent::Dispatch(m_Events[size_t(i)], receiver, nullptr, stateInfo, clipInfo); };
    // Script calls may change the event list: every step reads the count again.
    auto valid = [&](int i) { return i >= 0 && i < int(m_Events.size()); };
    if (!backwards && from < to)
    {
        for (int i = 0; valid(i); ++i)
        {
            // Copied before the call, which may change the list; the test that ends the loop still
            // needs this event's time.
            const float time = m_Events[size_t(i)].time;
            if (time > from && time <= to)
                fire(i);
            // Ascending times let the scan end here: with from 0.2 and to 0.5, an event at 0.5
            // fires and one at 0.6 stops the loop.
            if (time > to)
                break;
        }
    }
    else if (!backwards)
    {
        // With from 0.9 and to 0.2, an event at 0.95 fires before one at 0.1, as playback met
        // them; a single pass over the list would reverse the two.
        for (int i = 0; valid(i); ++i)
        {
            if (m_Events[size_t(i)].time > from)
                fire(i);
        }
        for (int i = 0; valid(i); ++i)
        {
            if (m_Events[size_t(i)].time < to)
                fire(i);
        }
    }
    else if (to < from)
    {
        for (int i = count - 1; valid(i); --i)
        {
            const float time = m_Events[size_t(i)].time;
            if (time >= to && time < from)
                fire(i);
            if (time <= to)
                break;
        }
    }
    else
    {
        for (int i = count - 1; valid(i); --i)
        {
            if (m_Events[size_t(i)].time < from)
                fire(i);
        }
        // Counted afresh, since the calls of the first pass may have changed the list.
        for (int i = int(m_Events.size()) - 1; valid(i); --i)
        {
            if (m_Events[size_t(i)].time > to)
                fire(i);
        }
    }
}

void AnimationClip::CompressRotationCurves(dynamic_array<CompressedAnimationCurve>& out)
{
    out.resize_initialized(m_RotationCurves.size());
    bool noticed = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const QuaternionCurve& rotation = m_RotationCurves[i];
        CompressRotationCurve(out[i], rotation.path, rotation.curve);
        if (!noticed && rotation.curve.GetKeyCount() > 0 && rotation.curve.GetKey(0).time < kNegativeKeyTolerance)
        {
            noticed = true;
            const CoreString message = FormatString(
                "Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as "
                "negative time keys are not supported in compressed animation clips!",
                GetName());
            WriteLogEntry(message.c_str(), 0, __FILE_NAME__, __LINE__, kLogModeLog, int(GetInstanceID()));
        }
    }
}

void AnimationClip::DecompressRotationCurves(const dynamic_array<CompressedAnimationCurve>& in)
{
    m_RotationCurves.resize_initialized(in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        m_RotationCurves[i].path = in[i].m_Path;
        DecompressRotationCurve(in[i], m_RotationCurves[i].curve);
    }
}

void AnimationClip::ReleaseMuscleClip()
{
    // The muscle clip and its arrays live in m_Allocator, so the pointer goes before Reset frees
    // them; the bindings describe that clip's values and go too.
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_Allocator.Reset();
    m_ClipBindingConstant.genericBindings.clear_dealloc();
    m_ClipBindingConstant.pptrCurveMapping.clear_dealloc();
}
