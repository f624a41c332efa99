/*
 * Builds the review prompt's scene in two layers: a camera and a marker object holding the scene's
 * script, then a canvas whose panel carries a localised question and three answer buttons. The
 * prompt script sits on the same root object as the animator that shows and hides the panel, and
 * each button is given that script and a method name. A failed step returns false up to the
 * caller, and the scene is finished only after the rest has succeeded.
 */
#include "Tools/SampleDataBuilder/SampleReviewPromptScene.h"

#include "Game/Flow/Review/ReviewPrompt.h"
#include "Game/Flow/Review/ReviewPromptScene.h"
#include "Runtime/Animator/Component/Animator.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "Tools/SampleDataBuilder/SampleResultsScene.h"
#include "Tools/SampleDataBuilder/SampleToggleAnimator.h"
#include "Tools/SampleDataBuilder/SampleUiBuilder.h"

namespace
{
using Place = SampleUiPlace;

constexpr RadirEngine::Color kPromptInk {1.0f, 1.0f, 1.0f, 1.0f};
constexpr RadirEngine::Color kPromptPanel {0.14f, 0.17f, 0.3f, 0.95f};
// Takes red, green and blue from the header's array, so the drawn buttons follow it; the alpha is
// fixed at 1 here, whatever the array's fourth value.
constexpr RadirEngine::Color kAnswer {
    kSampleReviewAnswerColour[0], kSampleReviewAnswerColour[1], kSampleReviewAnswerColour[2], 1.0f};

// Turns a touch point (half pixels, y down from the top) into an offset from the canvas centre, y
// up. With a 1334 x 750 reference, {183.5, 250} gives x = 367 - 667 = -300 and y = 375 - 500 =
// -125.
Place AtPoint(const float (&point)[2], float width, float height)
{
    const float x = point[0] * 2.0f - SampleUiBuilder::kReferenceWidth / 2.0f;
    const float y = SampleUiBuilder::kReferenceHeight / 2.0f - point[1] * 2.0f;
    return Place::At({0.5f, 0.5f}, {x, y}, {width, height});
}

bool BuildPrompt(LevelSceneWriter& writer)
{
    SampleUiBuilder ui(writer);
    Radir::GameObject* promptObject = AddSampleScreenRoot(ui, "Prompt Canvas", "Review prompt");
    if (!writer.ok() || promptObject == nullptr)
        return false;
    RadirEngine::UI::Image* panel = ui.Image(
        "Panel", promptObject->GetTransform(), Place::At({0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 460.0f}), kPromptPanel);
    // The question and buttons hang from the panel, so switching that one object shows or hides
    // them together.
    Transform* panelTransform = SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(panel));
    RadirEngine::UI::Text* question
        = ui.Label("Question", panelTransform, Place::At({0.5f, 0.5f}, {0.0f, 110.0f}, {900.0f, 120.0f}), "", 44, kPromptInk);
    // Hidden until the show trigger, hidden again by the hide trigger.
    Animator* animator = BuildSampleTriggerAnimator(writer, *promptObject, {"Panel"},
        {{nullptr, {false}}, {Game::ReviewPrompt::kShowTrigger, {true}}, {Game::ReviewPrompt::kHideTrigger, {false}}});
    auto* prompt = writer.Script<Game::ReviewPrompt>(promptObject);
    if (!writer.ok() || animator == nullptr || prompt == nullptr
        || !LocaliseSampleLabel(writer, question, "review.question"))
        return false;
    prompt->animator = Wrapper<RadirEngine::Animator>(animator);
    // Names, keys and answer points share one index, so reorder them together; the compiler does
    // not check these strings against the script's methods.
    const char* methods[3] = {"OnRate", "OnLater", "OnNever"};
    const char* keys[3] = {"review.rate", "review.later", "review.never"};
    for (int answer = 0; answer < 3; ++answer)
    {
        // The panel's centre is the canvas's; its children are placed as on the canvas.
        RadirEngine::UI::Button* button = ui.Button("Answer", panelTransform,
            AtPoint(kSampleReviewAnswerPoints[answer], 280.0f, 90.0f), kAnswer, prompt, methods[answer]);
        // Small enough for the longest answer ("Jetzt bewerten") on one line.
        RadirEngine::UI::Text* label = ui.Label(
            "Label", SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(button)), Place::Fill(), "", 32, kPromptInk);
        if (!LocaliseSampleLabel(writer, label, keys[answer]))
            return false;
    }
    return writer.ok();
}
} // namespace

bool BuildSampleReviewPromptScene(SampleDataSession& session, std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    if (!AddSampleScreenCamera(writer))
        return false;
    Radir::GameObject* marker = writer.Object("Prompt scene", 0.0f, 0.0f);
    // Without this the marker would be stored inactive.
    writer.Activate(marker);
    return writer.Script<Game::ReviewPromptScene>(marker) != nullptr && BuildPrompt(writer)
        && FinishSampleScreenScene(session, writer, entries);
}
