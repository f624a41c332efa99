#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <vector>

class SampleDataSession;

// The review prompt scene that the results' menu button passes through once a day (past the
// first levels): a camera clearing to the results' colour, the prompt scene's marker and, on a
// canvas with its event system, the prompt's panel (shown by its animator's show trigger, hidden
// by its hide trigger) with its question and three answers: rate now, later and never. Needs the
// scripting runtime.
bool BuildSampleReviewPromptScene(SampleDataSession& session, std::vector<WriteObjectEntry>& entries);

// The answers' centres, in the view's points: rate now, later, never.
inline constexpr float kSampleReviewAnswerPoints[3][2] = {{183.5f, 250.0f}, {333.5f, 250.0f}, {483.5f, 250.0f}};
inline constexpr float kSampleReviewAnswerColour[4] = {0.25f, 0.55f, 0.8f, 1.0f};
