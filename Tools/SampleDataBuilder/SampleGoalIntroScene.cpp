/*
 * Assembles one scene in a fixed order, camera, intro request, screen and finishing step, and
 * stops at the first failure. The canvas part creates the two message panels, the goal mark and
 * the animator before it links them into the screen script, and makes the button last because the
 * button calls back into that script. One writer is passed through all of it, so its ok() is
 * checked beside the returned pointers.
 */
#include "Tools/SampleDataBuilder/SampleGoalIntroScene.h"

#include "Game/Flow/IntroRequest.h"
#include "Game/Flow/Screens/GoalIntroScreen.h"
#include "Game/Flow/Screens/LevelSelectScreen.h"
#include "Runtime/Animator/Component/Animator.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "Tools/SampleDataBuilder/SampleResultsScene.h"
#include "Tools/SampleDataBuilder/SampleToggleAnimator.h"
#include "Tools/SampleDataBuilder/SampleUiBuilder.h"

namespace
{
using Place = SampleUiPlace;

constexpr RadirEngine::Color kIntroInk {1.0f, 1.0f, 1.0f, 1.0f};
constexpr RadirEngine::Color kContinue {
    kSampleGoalIntroContinueColour[0], kSampleGoalIntroContinueColour[1], kSampleGoalIntroContinueColour[2], 1.0f};
constexpr RadirEngine::Color kGoal {kSampleResultsEarned[0], kSampleResultsEarned[1], kSampleResultsEarned[2], 1.0f};
constexpr const char* kGoalMark = "Goal mark";

// A localised label alone under the canvas, hidden until the screen shows it.
Radir::GameObject* Panel(
    LevelSceneWriter& writer, SampleUiBuilder& ui, Transform* parent, const char* name, const char* key)
{
    // The label fills the group, so showing or hiding the group carries the message with it. A
    // failed localisation turns the result into null, which lets BuildScreen test the whole panel
    // with one pointer check.
    Radir::GameObject* panel = ui.Group(name, parent, Place::At({0.5f, 0.5f}, {0.0f, 80.0f}, {1000.0f, 200.0f}), false);
    RadirEngine::UI::Text* label
        = ui.Label("Message", SampleUiBuilder::TransformOf(panel), Place::Fill(), "", 48, kIntroInk);
    return LocaliseSampleLabel(writer, label, key) ? panel : nullptr;
}

bool BuildScreen(LevelSceneWriter& writer)
{
    SampleUiBuilder ui(writer);
    Radir::GameObject* screenObject = AddSampleScreenRoot(ui, "Intro Canvas", "Goal intro");
    if (!writer.ok() || screenObject == nullptr)
        return false;
    Transform* screenTransform = screenObject->GetTransform();
    Radir::GameObject* first = Panel(writer, ui, screenTransform, "First goal", "intro.firstgoal");
    Radir::GameObject* all = Panel(writer, ui, screenTransform, "All goals", "intro.allgoals");
    // The goal's mark above the message. The animator's states only keep the mark shown: one that
    // set a panel's flag would hide the panel the screen has just shown. The level start trigger
    // only needs to be there.
    ui.Image(kGoalMark, screenTransform, Place::At({0.5f, 0.5f}, {0.0f, 230.0f}, {110.0f, 110.0f}), kGoal);
    // The animator refers to the mark by the name given to its image, so both uses must keep the
    // same constant.
    Animator* animator = BuildSampleTriggerAnimator(writer, *screenObject, {kGoalMark},
        {{nullptr, {true}}, {"Unused", {true}}}, {Game::LevelSelectScreen::kLevelStartTrigger});
    auto* screen = writer.Script<Game::GoalIntroScreen>(screenObject);
    if (!writer.ok() || first == nullptr || all == nullptr || animator == nullptr || screen == nullptr)
        return false;
    screen->animator = Wrapper<RadirEngine::Animator>(animator);
    screen->firstGoalPanel = Wrapper<RadirEngine::GameObject>(first);
    screen->allGoalsPanel = Wrapper<RadirEngine::GameObject>(all);
    // The point counts from the view's top left with y downwards, while the button is placed from
    // the canvas centre with y upwards. Both coordinates are doubled into reference units, so
    // 333.5 becomes 667 and 300 becomes 600; x then loses half the reference width, and y is taken
    // from half the reference height.
    const float x = kSampleGoalIntroContinuePoint[0] * 2.0f - SampleUiBuilder::kReferenceWidth / 2.0f;
    const float y = SampleUiBuilder::kReferenceHeight / 2.0f - kSampleGoalIntroContinuePoint[1] * 2.0f;
    // The handler is passed as text, so renaming the screen's method without changing this string
    // still compiles.
    RadirEngine::UI::Button* button = ui.Button("Continue button", screenTransform,
        Place::At({0.5f, 0.5f}, {x, y}, {280.0f, 90.0f}), kContinue, screen, "OnContinuePressed");
    RadirEngine::UI::Text* label = ui.Label(
        "Label", SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(button)), Place::Fill(), "", 40, kIntroInk);
    return LocaliseSampleLabel(writer, label, "intro.continue") && writer.ok();
}
} // namespace

bool BuildSampleGoalIntroScene(SampleDataSession& session, std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    if (!AddSampleScreenCamera(writer))
        return false;
    Radir::GameObject* requestObject = writer.Object("Intro request", 0.0f, 0.0f);
    writer.Activate(requestObject);
    return writer.Script<Game::IntroRequest>(requestObject) != nullptr && BuildScreen(writer)
        && FinishSampleScreenScene(session, writer, entries);
}
