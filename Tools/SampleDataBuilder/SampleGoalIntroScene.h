#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <vector>

class SampleDataSession;

// The goal intro scene that a level's launch shows first once the player holds a first goal (or
// all three): a camera clearing to the results' colour, the intro request and, on a canvas with
// its event system, the two panels of the intro screen (each a localised message, hidden until
// the request's mode shows one) and the continue button, which opens the level. Needs the
// scripting runtime.
bool BuildSampleGoalIntroScene(SampleDataSession& session, std::vector<WriteObjectEntry>& entries);

// The continue button's centre, in the view's points.
inline constexpr float kSampleGoalIntroContinuePoint[2] = {333.5f, 300.0f};
inline constexpr float kSampleGoalIntroContinueColour[4] = {0.25f, 0.7f, 0.35f, 1.0f};
