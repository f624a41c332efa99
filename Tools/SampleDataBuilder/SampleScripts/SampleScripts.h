#pragma once

// The sample game's script image.
inline constexpr const char* kSampleScriptsImageName = "SampleScripts.dll";
// The script class of the sample scene's one script component (global namespace).
inline constexpr const char* kSampleBehaviourClassName = "SampleBehaviour";
// The script class of the crates, which log their 2D collisions.
inline constexpr const char* kCrateBehaviourClassName = "CrateBehaviour";

// Adds the image to the runtime's registry; once per process, before the runtime starts or its
// metadata is written.
void RegisterSampleScripts();
