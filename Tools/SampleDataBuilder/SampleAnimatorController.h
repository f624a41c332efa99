#pragma once

#include <cstdint>
#include <span>

class AnimationClip;
class AnimatorController;
class SampleDataSession;

inline constexpr const char* kSampleAnimatorControllerName = "TestPatternController";
inline constexpr int64_t kSampleAnimatorControllerPathID = 6;
inline constexpr const char* kSampleAnimatorLayerName = "Base Layer";
inline constexpr const char* kSampleAnimatorStateName = "Blink";

// A controller of one layer whose state machine has one looping state playing the clip: the
// asset an Animator beside the sample sprite plays. Its name table holds the layer's and the
// state's texts.
AnimatorController* CreateSampleAnimatorController(SampleDataSession& session, AnimationClip& clip);

inline constexpr const char* kSampleSwayControllerName = "SwayController";
inline constexpr int64_t kSampleSwayControllerPathID = 13;
inline constexpr const char* kSampleSwayStateName = "Sway";

// The same shape, named, playing the sway clip: the controller of the sample scene's Animator.
AnimatorController* CreateSampleAnimatorController(
    SampleDataSession& session, AnimationClip& clip, const char* name, const char* stateName);

// A parameter of a controller: its name and its value type (ValueConstant.h: 4 bool, 9 trigger).
struct SampleAnimatorParameter
{
    const char* name;
    uint32_t type;
};

// The sway's shape playing `clip`, with the parameters (each false by default): the controllers
// of the boot's splash and of the menus' screens, whose scripts set them.
AnimatorController* CreateSampleAnimatorController(SampleDataSession& session, AnimationClip& clip, const char* name,
    const char* stateName, std::span<const SampleAnimatorParameter> parameters);
