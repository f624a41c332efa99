/*
 * Builds small animator controllers in memory and plays each on a new Animator of a game object:
 * toggles, trigger-driven states, one-shots, flag layers, a scale bump and a runner. A builder
 * first makes its clips and lists them in the controller, since the states refer to them by their
 * index there. It then fills one ControllerConstant from the controller's own allocator:
 * parameters and their defaults, then layers with their state machines, then transitions.
 * Parameters, layers and states are tied together by name hashes, with the readable names kept in
 * the controller's m_TOS. Only the finished constant is handed to the controller, which is then
 * stored and attached.
 */
#include "Tools/SampleDataBuilder/SampleToggleAnimator.h"

#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Constants/ControllerConstantField.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleAnimationClip.h"

#include <string>
#include <tuple>
#include <vector>

namespace
{
// Also the first part of the state paths: a state "Hidden" in this layer is hashed as "Base
// Layer.Hidden".
constexpr const char* kLayerName = "Base Layer";
// Where a clip that plays once calls its closing event: before its end, which it holds.
constexpr float kClosingEventTime = 0.5f;

// Fills a blob array of pointers with `count` new records and returns the first, which saves a
// lookup where just one is made. With a count of 0 the array is set empty and the result is null,
// so callers that dereference the result must ask for at least one.
template<class T> T* NewRecords(BlobArray<OffsetPtr<T>>& array, animrt::memory::Allocator& allocator, uint32_t count)
{
    // The pointers are one block, the records are allocated singly after it; other records are
    // reached through the array, not by stepping on from the first.
    OffsetPtr<T>* pointers = blob::NewElements<OffsetPtr<T>>(allocator, count);
    T* first = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        T* record = blob::NewRecord<T>(allocator);
        pointers[i].Set(record);
        first = first != nullptr ? first : record;
    }
    array.Set(pointers, count);
    return first;
}

// A clip of one second that holds each child's active flag at its value. With a closing event it
// plays once and calls that method of the object's scripts at its end.
AnimationClip* ActiveClip(LevelSceneWriter& writer, const char* name,
    const std::vector<std::pair<const char*, bool>>& children, const char* closingEvent = nullptr)
{
    AnimationBindingCache* cache = GetAnimationBindingCache();
    // Without the binding cache no clip is created at all, because the bindings below cannot be
    // made without it.
    AnimationClip* clip = cache != nullptr ? writer.Create<AnimationClip>() : nullptr;
    if (clip == nullptr || children.empty())
        return nullptr;
    clip->SetName(name);
    clip->m_SampleRate = 1.0f;
    animrt::memory::ChainedAllocator& allocator = clip->GetMuscleClipAllocator();
    ClipMuscleConstant* muscle = CreateDefaultMuscleClip(allocator);
    muscle->m_StartTime = 0.0f;
    muscle->m_StopTime = 1.0f;
    // A looping clip would call its event again on each round, so just a clip without one loops.
    muscle->m_LoopTime = closingEvent == nullptr;
    DenseClip& dense = muscle->m_Clip->m_DenseClip;
    const uint32_t curves = uint32_t(children.size());
    // Frame by frame, one sample per curve.
    float* samples = blob::NewElements<float>(allocator, 2 * curves);
    // Both frames hold the same values, so the flags stay constant over the clip. Children shown
    // as true, false give the samples 1, 0, 1, 0: two frames of two curves.
    for (uint32_t frame = 0; frame < 2; ++frame)
        for (uint32_t curve = 0; curve < curves; ++curve)
            samples[frame * curves + curve] = children[curve].second ? 1.0f : 0.0f;
    dense.m_SampleArray.Set(samples, 2 * curves);
    // Two frames at one sample a second lie at 0 s and 1 s, which matches the start and stop times
    // above.
    dense.m_FrameCount = 2;
    dense.m_CurveCount = curves;
    dense.m_SampleRate = 1.0f;
    dense.m_BeginTime = 0.0f;
    // The byte count is taken here, after the last allocation for the muscle clip; a record
    // allocated later would not be counted in it.
    clip->SetMuscleClip(muscle, UsedAllocatorBytes(allocator));
    // The same flags again as source curves, together with their bindings. The bindings are pushed
    // in the order of `children`, which is also the order of the sampled curves: binding i belongs
    // to curve i, so the two loops must not be ordered differently.
    for (const auto& [child, active] : children)
    {
        FloatCurve flag;
        flag.path = child;
        flag.attribute = "m_IsActive";
        flag.classID = kGameObjectClassID;
        flag.curve.AddKey(Keyframe(0.0f, active ? 1.0f : 0.0f));
        flag.curve.AddKey(Keyframe(1.0f, active ? 1.0f : 0.0f));
        clip->m_FloatCurves.push_back(flag);
        clip->m_ClipBindingConstant.genericBindings.push_back(
            CreateGenericBinding(*cache, child, kGameObjectClassID, 0, "m_IsActive", false));
    }
    if (closingEvent != nullptr)
    {
        AnimationEvent event;
        event.time = kClosingEventTime;
        event.functionName = closingEvent;
        clip->m_Events.push_back(event);
    }
    // Stored last, when the curves, bindings and event are all in place.
    writer.Add(clip);
    return clip;
}

// How often the scale clip is sampled.
constexpr float kScaleClipRate = 30.0f;

// The bump's scale, held at 1 once it has settled; flat at 1 with `bump` false.
AnimationCurve BumpCurve(bool bump)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 1.0f));
    // Without the bump just the keys at 0 s and 1 s remain, both at 1, so a resting clip has the
    // same length as a bumping one.
    if (bump)
    {
        curve.AddKey(Keyframe(kSampleBumpPeakTime, kSampleBumpPeak));
        curve.AddKey(Keyframe(kSampleBumpEndTime, 1.0f));
    }
    curve.AddKey(Keyframe(1.0f, 1.0f));
    return curve;
}

// A clip of one second on the object's own scale (x and y from `curve`, z 1), kept as its source
// curve and sampled into the muscle clip. With a closing event it plays once and calls that method
// of the object's scripts at `eventTime`.
AnimationClip* ScaleClip(LevelSceneWriter& writer, const char* name, AnimationCurve curve,
    const char* closingEvent = nullptr, float eventTime = 0.0f)
{
    AnimationClip* clip = writer.Create<AnimationClip>();
    if (clip == nullptr)
        return nullptr;
    clip->SetName(name);
    clip->m_SampleRate = kScaleClipRate;
    animrt::memory::ChainedAllocator& allocator = clip->GetMuscleClipAllocator();
    ClipMuscleConstant* muscle = CreateDefaultMuscleClip(allocator);
    muscle->m_StartTime = 0.0f;
    muscle->m_StopTime = 1.0f;
    muscle->m_LoopTime = closingEvent == nullptr;
    DenseClip& dense = muscle->m_Clip->m_DenseClip;
    constexpr uint32_t kCurves = 3;
    // One more than the rate, so that both ends of the second are sampled: 31 frames, from 0/30 to
    // 30/30. With three curves that makes 93 floats.
    const uint32_t frames = uint32_t(kScaleClipRate) + 1;
    float* samples = blob::NewElements<float>(allocator, frames * kCurves);
    Vector3Curve scale;
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        // Frame 15, for example, reads the curve at 15/30 = 0.5 s and writes elements 45 and 46
        // with the value and 47 with 1.
        const float value = curve.Evaluate(float(frame) / kScaleClipRate);
        samples[frame * kCurves] = samples[frame * kCurves + 1] = value;
        samples[frame * kCurves + 2] = 1.0f;
    }
    // The source curve keeps just the keys, with x and y taking the key's value; the samples above
    // are what the muscle clip holds.
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        scale.curve.AddKey(
            KeyframeTpl<Vector3f>(curve.GetKey(i).time, Vector3f(curve.GetKey(i).value, curve.GetKey(i).value, 1.0f)));
    dense.m_SampleArray.Set(samples, frames * kCurves);
    dense.m_FrameCount = int32_t(frames);
    dense.m_CurveCount = kCurves;
    dense.m_SampleRate = kScaleClipRate;
    dense.m_BeginTime = 0.0f;
    clip->SetMuscleClip(muscle, UsedAllocatorBytes(allocator));
    clip->m_ScaleCurves.push_back(scale);
    // One scale binding covers the three sampled curves, in the order x, y, z. This differs from
    // the active flags, where each curve has a binding of its own.
    GenericBinding binding;
    binding.path = 0; // the animated object itself
    binding.attribute = GenericBinding::kBindTransformScale;
    binding.classID = kTransformClassID;
    clip->m_ClipBindingConstant.genericBindings.push_back(binding);
    if (closingEvent != nullptr)
    {
        AnimationEvent event;
        event.time = eventTime;
        event.functionName = closingEvent;
        clip->m_Events.push_back(event);
    }
    writer.Add(clip);
    return clip;
}

// Makes a state play a single clip. A state reaches its clip through a blend tree, so this builds
// the smallest one: one tree with one leaf node that names the clip. `clip` is an index into the
// controller's m_AnimationClips, so clips have to be listed there in the order the states count
// on.
void PlayClip(StateConstant& state, animrt::memory::Allocator& allocator, uint32_t clip, bool loop)
{
    state.m_Loop = loop;
    int32_t* treeIndex = blob::NewElements<int32_t>(allocator, 1);
    // Index 0 picks the one tree made below.
    treeIndex[0] = 0;
    state.m_BlendTreeConstantIndexArray.Set(treeIndex, 1);
    BlendTreeConstant* tree = NewRecords(state.m_BlendTreeConstantArray, allocator, 1);
    BlendTreeNodeConstant* leaf = NewRecords(tree->m_NodeArray, allocator, 1);
    leaf->m_ClipID = clip;
    leaf->m_Duration = 1.0f;
    // The leaf blends nothing, but it still gets an empty record for each kind of blend data, so
    // none of these pointers is left null.
    leaf->m_Blend1dData.Set(blob::NewRecord<Blend1dDataConstant>(allocator));
    leaf->m_Blend2dData.Set(blob::NewRecord<Blend2dDataConstant>(allocator));
    leaf->m_BlendDirectData.Set(blob::NewRecord<BlendDirectDataConstant>(allocator));
}

// A layer of the controller with its own state machine (the machine of the same index): a named
// state for each name, each playing the clip of its index in `clips` (its own index without).
struct SampleLayer
{
    // The names are borrowed pointers: their strings must live until FillLayers has returned.
    const char* name;
    float weight;
    // An index into `states`, not a name hash.
    uint32_t defaultState;
    std::vector<const char*> states;
    // May be shorter than `states` or empty; a state beyond its end plays the clip of its own
    // index. That fallback fits a single layer, while several layers with clips of their own need
    // the list.
    std::vector<uint32_t> clips;
    // Every state but the default one plays its clip once and holds.
    bool onceAfterDefault = false;
};

// Creates the layers and state machines and fills their states, but adds no transitions; callers
// add those afterwards through m_StateMachineArray. Each name is hashed for the constant and
// entered under its hash in m_TOS. Layer l always uses machine l, so the two arrays have the same
// length.
void FillLayers(animrt::memory::ChainedAllocator& allocator, AnimatorController& controller,
    ControllerConstant& constant, const std::vector<SampleLayer>& layers)
{
    const uint32_t count = uint32_t(layers.size());
    // Both arrays are made in full before the loop, which dereferences their elements by index.
    NewRecords(constant.m_LayerArray, allocator, count);
    NewRecords(constant.m_StateMachineArray, allocator, count);
    for (uint32_t l = 0; l < count; ++l)
    {
        const SampleLayer& source = layers[l];
        const uint32_t layerID = AnimationNameHash(source.name);
        controller.m_TOS[layerID] = source.name;
        LayerConstant& layer = *constant.m_LayerArray[l];
        layer.m_StateMachineIndex = l;
        layer.m_Binding = layerID;
        layer.m_DefaultWeight = source.weight;
        layer.m_SkeletonMask.Set(blob::NewRecord<SkeletonMask>(allocator));
        StateMachineConstant& machine = *constant.m_StateMachineArray[l];
        machine.m_DefaultState = source.defaultState;
        machine.m_MotionSetCount = 1;
        NewRecords(machine.m_StateConstantArray, allocator, uint32_t(source.states.size()));
        for (uint32_t i = 0; i < source.states.size(); ++i)
        {
            StateConstant& state = *machine.m_StateConstantArray[i];
            // The path sets apart states of the same name in different layers: "Hidden" in two
            // layers has one name hash but two path hashes. Layer names therefore have to differ
            // within a controller.
            const std::string fullPath = std::string(source.name) + "." + source.states[i];
            state.m_NameID = AnimationNameHash(source.states[i]);
            state.m_PathID = state.m_FullPathID = AnimationNameHash(fullPath.c_str());
            controller.m_TOS[state.m_NameID] = source.states[i];
            controller.m_TOS[state.m_FullPathID] = fullPath.c_str();
            // The default state loops in either case. With onceAfterDefault and default state 0,
            // state 0 loops while states 1 and up play once and hold their end.
            PlayClip(state, allocator, i < source.clips.size() ? source.clips[i] : i,
                !source.onceAfterDefault || i == source.defaultState);
        }
    }
}

// The controller's one layer and its state machine with a named state for each name, each
// playing the clip of its index.
StateMachineConstant* NewStateMachine(animrt::memory::ChainedAllocator& allocator, AnimatorController& controller,
    ControllerConstant& constant, uint32_t defaultState, const std::vector<const char*>& names,
    bool onceAfterDefault = false)
{
    // The empty clip list lets state i play clip i, so the caller must list its clips in the order
    // of `names`.
    FillLayers(allocator, controller, constant, {{kLayerName, 1.0f, defaultState, names, {}, onceAfterDefault}});
    return constant.m_StateMachineArray[0].Get();
}

// A transition of no duration, taken as soon as the parameter reads `value` (a trigger: is set).
struct SampleTransition
{
    uint32_t destination;
    // The hash of the parameter's name, not its index in the value array.
    uint32_t parameter;
    bool value;
};

// Gives a state its whole list of transitions, each with a single condition. The array is set as a
// whole, so all transitions of a state belong in one call; a second call would put its own list in
// place of the first.
void TransitionsTo(
    StateConstant& state, animrt::memory::Allocator& allocator, const std::vector<SampleTransition>& transitions)
{
    NewRecords(state.m_TransitionConstantArray, allocator, uint32_t(transitions.size()));
    for (uint32_t i = 0; i < transitions.size(); ++i)
    {
        TransitionConstant& transition = *state.m_TransitionConstantArray[i];
        transition.m_DestinationState = transitions[i].destination;
        transition.m_TransitionDuration = 0.0f;
        ConditionConstant* condition = NewRecords(transition.m_ConditionConstantArray, allocator, 1);
        // A trigger is passed with `value` true and so uses the same mode as a bool that has to be
        // set.
        condition->m_ConditionMode = transitions[i].value ? 1 : 2; // if, if not
        condition->m_EventID = transitions[i].parameter;
    }
}

// To the other state as soon as the bool reads `value`.
void TransitionTo(
    StateConstant& state, animrt::memory::Allocator& allocator, uint32_t destination, uint32_t parameter, bool value)
{
    TransitionsTo(state, allocator, {{destination, parameter, value}});
}

// Builds the constant of a two-state toggle driven by one bool. The extra triggers are declared as
// parameters and named in m_TOS, but no transition made here reads them.
ControllerConstant* ToggleConstant(animrt::memory::ChainedAllocator& allocator, AnimatorController& controller,
    const char* parameter, bool shownWhen, bool initial, std::initializer_list<const char*> triggers)
{
    ControllerConstant* constant = blob::NewRecord<ControllerConstant>(allocator);
    const uint32_t parameterID = AnimationNameHash(parameter);
    ValueArrayConstant* values = CreateValueArrayConstant(kLastType, uint32_t(1 + triggers.size()), allocator);
    // The last member is the index in the value array of that kind. Bools and triggers share one
    // array, so the toggle's bool takes 0 and the triggers go on from 1.
    values->m_ValueArray[0] = ValueConstant {parameterID, 0, kBoolType, 0};
    uint32_t index = 1;
    for (const char* trigger : triggers)
    {
        values->m_ValueArray[index] = ValueConstant {AnimationNameHash(trigger), 0, kTriggerType, index};
        controller.m_TOS[AnimationNameHash(trigger)] = trigger;
        ++index;
    }
    controller.m_TOS[parameterID] = parameter;
    constant->m_Values.Set(values);
    // Made from the parameter list, so it comes after all of its entries are filled in. Element 0
    // is the toggle's bool, by the index given to it above.
    ValueArray* defaults = CreateValueArray(*values, allocator);
    defaults->m_BoolValues[0] = initial;
    constant->m_DefaultValues.Set(defaults);

    // Starts in the state that the initial value asks for, so nothing has to change on the first
    // update. With shownWhen false and initial true the two differ and the machine starts in state
    // 0, "Hidden".
    StateMachineConstant* machine
        = NewStateMachine(allocator, controller, *constant, initial == shownWhen ? 1 : 0, {"Hidden", "Shown"});
    for (uint32_t i = 0; i < 2; ++i)
    {
        // With shownWhen false, for example, state 0 goes to 1 when the bool reads false, and
        // state 1 goes back to 0 when it reads true. The two conditions are opposites, so the
        // machine settles in one state for each value.
        StateConstant& state = *machine->m_StateConstantArray[i];
        // State 0 hides, state 1 shows; each leaves when the bool stops asking for it.
        TransitionTo(state, allocator, 1 - i, parameterID, i == 0 ? shownWhen : !shownWhen);
    }
    return constant;
}

// A state for each trigger after the idle state 0; from every state a transition to each other
// trigger's state, taken (and the trigger consumed) when the trigger is set.
ControllerConstant* TriggerConstant(animrt::memory::ChainedAllocator& allocator, AnimatorController& controller,
    const std::vector<SampleTriggerState>& states, const std::vector<const char*>& others, bool once)
{
    ControllerConstant* constant = blob::NewRecord<ControllerConstant>(allocator);
    // State 0 has no trigger of its own, so there is one fewer than states. The count is unsigned:
    // an empty list would wrap round, and the caller's check for at least two states rules that
    // out.
    const uint32_t triggerCount = uint32_t(states.size() - 1);
    std::vector<const char*> parameters;
    for (uint32_t i = 0; i < triggerCount; ++i)
        parameters.push_back(states[i + 1].trigger);
    // The other triggers come after those of the states. They are parameters that can be set, but
    // they lead to no state.
    parameters.insert(parameters.end(), others.begin(), others.end());
    ValueArrayConstant* values = CreateValueArrayConstant(kLastType, uint32_t(parameters.size()), allocator);
    for (uint32_t i = 0; i < parameters.size(); ++i)
    {
        values->m_ValueArray[i] = ValueConstant {AnimationNameHash(parameters[i]), 0, kTriggerType, i};
        controller.m_TOS[AnimationNameHash(parameters[i])] = parameters[i];
    }
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(CreateValueArray(*values, allocator));

    const uint32_t stateCount = uint32_t(states.size());
    // State 0 is named "Idle" and its trigger is not read; every other state carries its trigger's
    // name.
    std::vector<const char*> names {"Idle"};
    for (uint32_t i = 1; i < stateCount; ++i)
        names.push_back(states[i].trigger);
    StateMachineConstant* machine = NewStateMachine(allocator, controller, *constant, 0, names, once);
    for (uint32_t i = 0; i < stateCount; ++i)
    {
        StateConstant& state = *machine->m_StateConstantArray[i];
        // The idle state leads to every trigger's state, the others to all but themselves. With
        // three triggers state 0 gets three transitions and state 2 gets two, to states 1 and 3.
        NewRecords(state.m_TransitionConstantArray, allocator, i > 0 ? triggerCount - 1 : triggerCount);
        uint32_t made = 0;
        // Starts at 1, so no transition leads back to the idle state. `made` counts apart from j
        // because the state's own index is skipped: in state 2, j = 3 fills element 1.
        for (uint32_t j = 1; j < stateCount; ++j)
        {
            if (j == i)
                continue;
            TransitionConstant& transition = *state.m_TransitionConstantArray[made++];
            transition.m_DestinationState = j;
            transition.m_TransitionDuration = 0.0f;
            ConditionConstant* condition = NewRecords(transition.m_ConditionConstantArray, allocator, 1);
            condition->m_ConditionMode = 1; // if
            condition->m_EventID = AnimationNameHash(states[j].trigger);
        }
    }
    return constant;
}
// Stores the controller and plays it on a new Animator of the object, on unscaled time.
Animator* AttachController(LevelSceneWriter& writer, Radir::GameObject& gameObject, AnimatorController& controller)
{
    // The controller is stored here, so its constant must already be set when this is called.
    writer.Add(&controller);
    Animator* animator = writer.Native<Animator>(gameObject);
    if (animator == nullptr)
        return nullptr;
    animator->SetRuntimeAnimatorController(&controller);
    // Unscaled time keeps the animation running at its own pace when the game's time is slowed or
    // stopped.
    animator->SetUpdateMode(Animator::kUpdateUnscaledTime);
    return animator;
}
} // namespace

// Shows or hides one child by a bool. The two clips are listed as hide, then show, to match states
// 0 and 1 of ToggleConstant. Either clip can have an event of its own, and null for an event
// leaves that clip looping. Gives null when a clip, the controller or the Animator cannot be made.
Animator* BuildSampleToggleAnimator(LevelSceneWriter& writer, Radir::GameObject& gameObject, const char* child,
    const char* parameter, bool shownWhen, bool initial, std::initializer_list<const char*> triggers,
    const char* shownEvent, const char* hiddenEvent)
{
    AnimationClip* hide = ActiveClip(writer, "Hide", {{child, false}}, hiddenEvent);
    AnimationClip* show = ActiveClip(writer, "Show", {{child, true}}, shownEvent);
    AnimatorController* controller = writer.Create<AnimatorController>();
    if (hide == nullptr || show == nullptr || controller == nullptr)
        return nullptr;
    controller->SetName((std::string(parameter) + " toggle").c_str());
    controller->m_AnimationClips.push_back(PPtr<AnimationClip>(hide));
    controller->m_AnimationClips.push_back(PPtr<AnimationClip>(show));
    animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
    ControllerConstant* constant = ToggleConstant(allocator, *controller, parameter, shownWhen, initial, triggers);
    // A clip with an event plays once and holds, so that its event comes once a change.
    StateMachineConstant* machine = constant->m_StateMachineArray[0].Get();
    // Set per state here because either state can be the default one, and the default state would
    // otherwise loop even when its clip has an event.
    machine->m_StateConstantArray[0]->m_Loop = hiddenEvent == nullptr;
    machine->m_StateConstantArray[1]->m_Loop = shownEvent == nullptr;
    controller->SetControllerConstant(constant, UsedAllocatorBytes(allocator));
    return AttachController(writer, gameObject, *controller);
}

// Gives a set of children one combination of active flags per state, switched by triggers. It
// needs the idle state and at least one more, at least one child, and in every state one flag for
// each child; otherwise it gives null.
Animator* BuildSampleTriggerAnimator(LevelSceneWriter& writer, Radir::GameObject& gameObject,
    const std::vector<const char*>& children, const std::vector<SampleTriggerState>& states,
    const std::vector<const char*>& others, const char* closingEvent)
{
    AnimatorController* controller = writer.Create<AnimatorController>();
    if (controller == nullptr || states.size() < 2)
        return nullptr;
    controller->SetName((std::string(gameObject.GetName()) + " states").c_str());
    for (size_t i = 0; i < states.size(); ++i)
    {
        if (states[i].shown.size() != children.size())
            return nullptr;
        std::vector<std::pair<const char*, bool>> flags;
        for (size_t c = 0; c < children.size(); ++c)
            flags.emplace_back(children[c], states[i].shown[c]);
        // The clip of state i is pushed as clip i, which is how the states find it. The idle clip
        // gets no closing event, so that resting does not call the scripts.
        AnimationClip* clip
            = ActiveClip(writer, i == 0 ? "Idle" : states[i].trigger, flags, i == 0 ? nullptr : closingEvent);
        if (clip == nullptr)
            return nullptr;
        controller->m_AnimationClips.push_back(PPtr<AnimationClip>(clip));
    }
    animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
    ControllerConstant* constant = TriggerConstant(allocator, *controller, states, others, closingEvent != nullptr);
    controller->SetControllerConstant(constant, UsedAllocatorBytes(allocator));
    return AttachController(writer, gameObject, *controller);
}

// Plays a single clip once when the Animator starts and then holds it. There are no parameters and
// no transitions, so the machine never leaves its one state.
Animator* BuildSampleOnceAnimator(LevelSceneWriter& writer, Radir::GameObject& gameObject,
    const std::vector<std::pair<const char*, bool>>& children, const char* closingEvent)
{
    AnimationClip* clip = ActiveClip(writer, "Once", children, closingEvent);
    AnimatorController* controller = writer.Create<AnimatorController>();
    if (clip == nullptr || controller == nullptr)
        return nullptr;
    controller->SetName((std::string(gameObject.GetName()) + " once").c_str());
    controller->m_AnimationClips.push_back(PPtr<AnimationClip>(clip));
    animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
    ControllerConstant* constant = blob::NewRecord<ControllerConstant>(allocator);
    // An empty list, so that the constant still has its values and defaults set.
    ValueArrayConstant* values = CreateValueArrayConstant(kLastType, 0, allocator);
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(CreateValueArray(*values, allocator));
    StateMachineConstant* machine = NewStateMachine(allocator, *controller, *constant, 0, {"Once"});
    // NewStateMachine lets the default state loop whatever its last argument says, so the one
    // state has to be stopped from looping here.
    machine->m_StateConstantArray[0]->m_Loop = false;
    controller->SetControllerConstant(constant, UsedAllocatorBytes(allocator));
    return AttachController(writer, gameObject, *controller);
}

// Gives each child a layer of its own, so that one can be revealed without touching the others. A
// layer is hidden while its bool is true, shown when it is false, and its trigger plays the
// reveal, which alone carries the closing event. No transition leaves the reveal, so it stays
// there once reached.
Animator* BuildSampleFlagLayersAnimator(LevelSceneWriter& writer, Radir::GameObject& gameObject,
    const std::vector<SampleFlagLayer>& layers, const char* closingEvent)
{
    AnimatorController* controller = writer.Create<AnimatorController>();
    if (controller == nullptr || layers.empty())
        return nullptr;
    controller->SetName((std::string(gameObject.GetName()) + " flags").c_str());
    // Clip 3l + s plays state s of layer l.
    for (const SampleFlagLayer& layer : layers)
        for (const auto& [name, shown, event] : {std::tuple {"Hidden", false, (const char*)nullptr},
                 {"Shown", true, nullptr}, {"Reveal", true, closingEvent}})
        {
            AnimationClip* clip = ActiveClip(writer, name, {{layer.child, shown}}, event);
            if (clip == nullptr)
                return nullptr;
            controller->m_AnimationClips.push_back(PPtr<AnimationClip>(clip));
        }
    animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
    ControllerConstant* constant = blob::NewRecord<ControllerConstant>(allocator);
    const uint32_t count = uint32_t(layers.size());
    // Bool 2l hides layer l's child, trigger 2l + 1 reveals it; bools and triggers are one kind.
    ValueArrayConstant* values = CreateValueArrayConstant(kLastType, 2 * count, allocator);
    for (uint32_t l = 0; l < count; ++l)
    {
        // With two layers the bools take 0 and 2 and the triggers 1 and 3.
        values->m_ValueArray[2 * l] = ValueConstant {AnimationNameHash(layers[l].hiddenWhile), 0, kBoolType, 2 * l};
        values->m_ValueArray[2 * l + 1]
            = ValueConstant {AnimationNameHash(layers[l].reveal), 0, kTriggerType, 2 * l + 1};
        controller->m_TOS[AnimationNameHash(layers[l].hiddenWhile)] = layers[l].hiddenWhile;
        controller->m_TOS[AnimationNameHash(layers[l].reveal)] = layers[l].reveal;
    }
    constant->m_Values.Set(values);
    ValueArray* defaults = CreateValueArray(*values, allocator);
    // Every layer starts in state 0, "Hidden", and its bool starts true to agree with that. A bool
    // that read false would send the layer on to "Shown" at once.
    for (uint32_t l = 0; l < count; ++l)
        defaults->m_BoolValues[2 * l] = true;
    constant->m_DefaultValues.Set(defaults);
    // All names are built before any pointer to them is taken: a push_back that moves the strings
    // could leave earlier c_str() pointers dangling. The vector also has to outlive the FillLayers
    // call.
    std::vector<std::string> names;
    for (const SampleFlagLayer& layer : layers)
        names.push_back(std::string(layer.child) + " layer");
    std::vector<SampleLayer> layerList;
    // The clips are numbered across all layers, so each layer names its own three: layer 1 plays
    // clips 3, 4 and 5.
    for (uint32_t l = 0; l < count; ++l)
        layerList.push_back({names[l].c_str(), 1.0f, 0, {"Hidden", "Shown", "Reveal"}, {3 * l, 3 * l + 1, 3 * l + 2},
            true});
    FillLayers(allocator, *controller, *constant, layerList);
    for (uint32_t l = 0; l < count; ++l)
    {
        StateMachineConstant& machine = *constant->m_StateMachineArray[l];
        const uint32_t hidden = AnimationNameHash(layers[l].hiddenWhile), reveal = AnimationNameHash(layers[l].reveal);
        // Hidden can go straight to the reveal, without passing through "Shown".
        TransitionsTo(*machine.m_StateConstantArray[0], allocator, {{1, hidden, false}, {2, reveal, true}});
        TransitionsTo(*machine.m_StateConstantArray[1], allocator, {{0, hidden, true}, {2, reveal, true}});
    }
    controller->SetControllerConstant(constant, UsedAllocatorBytes(allocator));
    return AttachController(writer, gameObject, *controller);
}

// Bumps the object's own scale on a trigger. The idle state plays a flat clip at scale 1, and the
// bump's curve ends at 1 as well, so the object keeps its normal size before and after. The
// closing event comes when the bump has settled, not at the clip's end.
Animator* BuildSampleBumpAnimator(
    LevelSceneWriter& writer, Radir::GameObject& gameObject, const char* trigger, const char* closingEvent)
{
    AnimationClip* rest = ScaleClip(writer, "Rest", BumpCurve(false));
    AnimationClip* bump = ScaleClip(writer, "Bump", BumpCurve(true), closingEvent, kSampleBumpEndTime);
    AnimatorController* controller = writer.Create<AnimatorController>();
    if (rest == nullptr || bump == nullptr || controller == nullptr)
        return nullptr;
    controller->SetName((std::string(gameObject.GetName()) + " bump").c_str());
    controller->m_AnimationClips.push_back(PPtr<AnimationClip>(rest));
    controller->m_AnimationClips.push_back(PPtr<AnimationClip>(bump));
    animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
    ControllerConstant* constant = blob::NewRecord<ControllerConstant>(allocator);
    const uint32_t triggerID = AnimationNameHash(trigger);
    ValueArrayConstant* values = CreateValueArrayConstant(kLastType, 1, allocator);
    values->m_ValueArray[0] = ValueConstant {triggerID, 0, kTriggerType, 0};
    controller->m_TOS[triggerID] = trigger;
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(CreateValueArray(*values, allocator));
    // No transition leads back to "Idle": after the first trigger the machine stays in "Bump",
    // which does not loop and holds scale 1.
    StateMachineConstant* machine = NewStateMachine(allocator, *controller, *constant, 0, {"Idle", "Bump"}, true);
    // Both states go to the bump on the trigger, the bump to itself too: each trigger starts it anew.
    for (uint32_t i = 0; i < 2; ++i)
    {
        StateConstant& state = *machine->m_StateConstantArray[i];
        TransitionTo(state, allocator, 1, triggerID, true);
        state.m_TransitionConstantArray[0]->m_CanTransitionToSelf = true;
    }
    controller->SetControllerConstant(constant, UsedAllocatorBytes(allocator));
    return AttachController(writer, gameObject, *controller);
}

// Shows the child while the runner is in the air, by the bool named `groundBool`. That name has to
// be among `parameters`, since the transitions refer to it by its hash. The other parameters are
// declared for whoever sets them and drive no transition here.
Animator* BuildSampleRunnerAnimator(LevelSceneWriter& writer, Radir::GameObject& gameObject, const char* child,
    std::span<const SampleAnimatorParameter> parameters, const char* groundBool)
{
    AnimationClip* hide = ActiveClip(writer, "Grounded", {{child, false}});
    AnimationClip* show = ActiveClip(writer, "Airborne", {{child, true}});
    AnimatorController* controller = writer.Create<AnimatorController>();
    if (hide == nullptr || show == nullptr || controller == nullptr)
        return nullptr;
    controller->SetName("Runner");
    controller->m_AnimationClips.push_back(PPtr<AnimationClip>(hide));
    controller->m_AnimationClips.push_back(PPtr<AnimationClip>(show));
    animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
    ControllerConstant* constant = blob::NewRecord<ControllerConstant>(allocator);
    ValueArrayConstant* values = CreateValueArrayConstant(kLastType, uint32_t(parameters.size()), allocator);
    // Each kind numbers its own values; bools and triggers are one kind.
    uint32_t floats = 0, bools = 0;
    for (uint32_t i = 0; i < parameters.size(); ++i)
    {
        const uint32_t id = AnimationNameHash(parameters[i].name);
        const bool isFloat = parameters[i].type == kFloatType;
        // Floats count on their own and every other type counts with the bools. A float, a bool, a
        // float and a trigger get the indices 0, 0, 1 and 1.
        values->m_ValueArray[i] = ValueConstant {id, 0, parameters[i].type, isFloat ? floats++ : bools++};
        controller->m_TOS[id] = parameters[i].name;
    }
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(CreateValueArray(*values, allocator));
    // The second layer has one state and no transitions, and at weight 0 it adds nothing to the
    // pose until its weight is raised. It reuses clip 0, so no third clip is needed.
    FillLayers(allocator, *controller, *constant,
        {{kLayerName, 1.0f, 0, {"Ground", "Air"}, {0, 1}}, {"Slope Layer", 0.0f, 0, {"Lean"}, {0}}});
    StateMachineConstant& base = *constant->m_StateMachineArray[0];
    const uint32_t ground = AnimationNameHash(groundBool);
    TransitionTo(*base.m_StateConstantArray[0], allocator, 1, ground, false);
    TransitionTo(*base.m_StateConstantArray[1], allocator, 0, ground, true);
    controller->SetControllerConstant(constant, UsedAllocatorBytes(allocator));
    Animator* animator = AttachController(writer, gameObject, *controller);
    // AttachController has set unscaled time; the runner goes by the game's time instead, so it
    // slows and stops with the game.
    if (animator != nullptr)
        animator->SetUpdateMode(Animator::kUpdateNormal);
    return animator;
}
