#pragma once

#include <cstdint>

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

inline constexpr const char* kSampleSplashControllerName = "SplashController";
inline constexpr const char* kSampleSplashStateName = "Splash";

// The boot scene's splash: the sway's shape playing `clip`, with one bool parameter named
// `firstStartParameter` (false by default) that the boot sequence sets.
AnimatorController* CreateSampleSplashController(
    SampleDataSession& session, AnimationClip& clip, const char* firstStartParameter);
