/*
 * Builds the in-level UI of a level scene: the HUD strip, the messages, the pause menu and the
 * full-screen covers, all stored through one scene writer. BuildSampleLevelUi calls the helpers in
 * storage order and hands them the writer, the UI builder and the parent transforms in a HudBuild.
 * It gathers what they return in a list, which WireUiRoot copies into the UI root's slots by
 * position. A helper gives up by returning null, or for the covers by leaving the list short, and
 * the build then returns false. `out` may be partly filled by that time.
 */
#include "Tools/SampleDataBuilder/SampleLevelUi.h"

#include "Game/Flow/LevelUiRoot.h"
#include "Game/Flow/ScreenFader.h"
#include "Game/Flow/Screens/FadingLabel.h"
#include "Game/Flow/Screens/HudController.h"
#include "Game/Flow/Screens/HudMessages.h"
#include "Game/Flow/Screens/TimerDisplay.h"
#include "Game/Play/Camera/FinishCameraSequence.h"
#include "Game/Play/Effects/PositionTween.h"
#include "Game/Play/Pause/GoalRow.h"
#include "Game/Play/Pause/PauseMenu.h"
#include "Game/Play/Pause/PausePanel.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "Tools/SampleDataBuilder/SampleResultsScene.h"
#include "Tools/SampleDataBuilder/SampleToggleAnimator.h"
#include "Tools/SampleDataBuilder/SampleUiBuilder.h"

namespace
{
using Place = SampleUiPlace;
using RadirEngine::Color;

// Translucent, so the level shows through the strip.
constexpr Color kStrip {0.05f, 0.08f, 0.15f, 0.45f};
constexpr Color kInk {1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kButtonColour {0.12f, 0.16f, 0.3f, 0.9f};
constexpr Color kPanelColour {0.1f, 0.12f, 0.22f, 0.95f};
constexpr Color kBackdrop {0.0f, 0.0f, 0.0f, 0.5f};
constexpr Color kGold {1.0f, 0.8f, 0.15f, 1.0f};
// A goal not held yet, and the challenge's mark while goals A and B are not both held.
constexpr Color kSlot {0.35f, 0.38f, 0.5f, 1.0f};
constexpr Color kResume {0.25f, 0.7f, 0.35f, 1.0f};
constexpr Color kRestart {0.85f, 0.6f, 0.15f, 1.0f};
constexpr Color kQuit {0.75f, 0.25f, 0.25f, 1.0f};

// Places a box from the parent's top left corner. Offsets count upward, so a box below the top
// edge has a negative y: the pause button's -6 puts it 6 under the edge.
Place TopLeft(float x, float y, float width, float height)
{
    Place place = Place::At({0.0f, 1.0f}, {x, y}, {width, height});
    return place;
}

// Offsets are from the parent's middle, so x = -220 lies left of it and y = -150 below it.
Place Centre(float x, float y, float width, float height)
{
    return Place::At({0.5f, 0.5f}, {x, y}, {width, height});
}

// Stored disabled: shown by the code that drives it.
void Disable(RadirEngine::MonoBehaviour* behaviour)
{
    // The enabled flag belongs to the native component behind the script object. Only that
    // component is turned off: its game object stays active, and so do the object's children.
    // Where the cast finds no Behaviour, nothing is changed.
    if (auto* native = dynamic_cast<Behaviour*>(ScriptingObjectGetCachedPtr(behaviour)))
        native->SetEnabled(false);
}

// The top strip: the level time at its middle with a clock mark before it, the pause button at
// its left end (the colour half's corner, out of the game's touches); the resume ring at the
// screen's middle and the hint message under the strip.
struct HudBuild
{
    // The references are borrowed from BuildSampleLevelUi, whose locals and arguments outlive this
    // struct.
    LevelSceneWriter& writer;
    SampleUiBuilder& ui;
    Sprite& circle;
    // The HUD's own root. What is parented here rather than under `content`, such as the resume
    // ring and the messages, stays when the strip is hidden.
    Transform* hud;
    // What the HUD's animator hides: the strip with the time and the pause button.
    Transform* content;
};

// The toggle animators are given this name to find the child they switch, so the group and its
// animator must use the same one. The HUD, the messages and the pause panel each have such a child
// under their own object.
constexpr const char* kContent = "Content";

// Makes the strip, then the clock mark and the label over it, and puts the timer script on the
// label's own object. The band is only decoration: without it the timer is still returned.
Game::TimerDisplay* BuildTimer(HudBuild& build)
{
    // Starts from a fill and lifts its lower anchor to the top edge, which leaves a band pinned
    // there. The size then means no extra width and a height of 80.
    Place strip = Place::Fill();
    strip.anchorMin = {0.0f, 1.0f};
    strip.pivot = {0.5f, 1.0f};
    strip.size = {0.0f, kSampleHudStripHeight};
    if (RadirEngine::UI::Image* band = build.ui.Image("HUD strip", build.content, strip, kStrip))
        band->m_RaycastTarget = false;
    // Mark and label share one centre line: 18 + 44 / 2 = 40 and 6 + 68 / 2 = 40 below the top,
    // the middle of the 80 high strip. Changing the strip's height calls for moving both.
    RadirEngine::UI::Image* icon = build.ui.Image(
        "Timer icon", build.content, Place::At({0.5f, 1.0f}, {-80.0f, -18.0f}, {44.0f, 44.0f}), kInk, &build.circle);
    RadirEngine::UI::Text* label = build.ui.Label(
        "Timer", build.content, Place::At({0.5f, 1.0f}, {40.0f, -6.0f}, {200.0f, 68.0f}), "00.00", 52, kInk);
    auto* timer = build.writer.Script<Game::TimerDisplay>(SampleUiBuilder::ObjectOf(label));
    if (timer == nullptr || icon == nullptr)
        return nullptr;
    icon->m_RaycastTarget = false;
    timer->label = label;
    timer->icon = icon;
    return timer;
}

// `controller` has to exist already, as the button's click is stored as a call on it. The method
// is named by a string, so renaming OnPausePressed gives no compile error here.
RadirEngine::UI::Button* BuildPauseButton(HudBuild& build, Game::HudController* controller)
{
    RadirEngine::UI::Button* button = build.ui.Button("Pause button", build.content,
        TopLeft(12.0f, -6.0f, 96.0f, kSampleHudStripHeight - 12.0f), kButtonColour, controller, "OnPausePressed");
    // The bars are children of the button, so they move and hide with it. Each is 14 wide and
    // centred 14 from the middle, which covers -21 to -7 and 7 to 21 and leaves a gap of 14. They
    // take no raycasts, so a touch lands on the button's own image.
    Transform* drawn = SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(button));
    for (float x : {-14.0f, 14.0f})
        if (RadirEngine::UI::Image* bar = build.ui.Image("Pause bar", drawn, Centre(x, 0.0f, 14.0f, 40.0f), kInk))
            bar->m_RaycastTarget = false;
    return button;
}

// Sits under the HUD root, not under the strip's content, so hiding the strip does not hide it. It
// is stored complete but with its image disabled.
RadirEngine::UI::Image* BuildResumeRing(HudBuild& build)
{
    RadirEngine::UI::Image* ring = build.ui.Image(
        "Resume ring", build.hud, Centre(0.0f, 0.0f, 220.0f, 220.0f), {1.0f, 1.0f, 1.0f, 0.5f}, &build.circle);
    if (ring == nullptr)
        return nullptr;
    ring->m_RaycastTarget = false;
    // Filled around the full circle, so that the fill amount sets how much of the ring is drawn: 1
    // is all of it, 0.25 would be a quarter.
    ring->m_Type = RadirEngine::UI::ImageDrawMode::Filled;
    ring->m_FillMethod = RadirEngine::UI::ImageFillShape::FullCircle;
    ring->m_FillAmount = 1.0f;
    Disable(ring);
    return ring;
}

// A set of the four hints (localised texts under the message, each stored hidden) with the trigger
// animator that shows one at a time: each hint trigger shows its own, the clearing trigger none.
Animator* BuildHints(HudBuild& build, Transform* parent, const char* name, bool active)
{
    // The two arrays and HudMessages::kHintTriggers are matched by index. A further hint needs an
    // entry in each, and one more flag in the two hidden states below.
    static constexpr const char* kChildren[] = {"Hint A", "Hint B", "Hint C", "Hint D"};
    static constexpr const char* kKeys[] = {"hint.a", "hint.b", "hint.c", "hint.d"};
    Radir::GameObject* hints = build.ui.Group(name, parent, Place::Fill(), active);
    if (hints == nullptr)
        return nullptr;
    // Each state lists one shown flag for every child, in the order of kChildren. The first has no
    // trigger and is the state the set starts in; the second is entered by the clearing trigger.
    // Both hide all four.
    std::vector<SampleTriggerState> states {
        {nullptr, {false, false, false, false}}, {Game::HudMessages::kClearHintTrigger, {false, false, false, false}}};
    for (size_t i = 0; i < std::size(kChildren); ++i)
    {
        RadirEngine::UI::Text* label = build.ui.Label(kChildren[i], SampleUiBuilder::TransformOf(hints),
            Place::At({0.5f, 0.0f}, {0.0f, 60.0f}, {1000.0f, 56.0f}), kKeys[i], 36, kInk, 4, false);
        if (label == nullptr || !LocaliseSampleLabel(build.writer, label, kKeys[i]))
            return nullptr;
        // Only the hint's own flag is set: for i = 1 the list is false, true, false, false, so the
        // second trigger shows "Hint B" and hides the rest.
        std::vector<bool> shown(std::size(kChildren), false);
        shown[i] = true;
        states.push_back({Game::HudMessages::kHintTriggers[i], shown});
    }
    return BuildSampleTriggerAnimator(
        build.writer, *hints, std::vector<const char*>(std::begin(kChildren), std::end(kChildren)), states);
}

// Builds the message label with its fade and the three hint sets, and returns the script that
// drives them. The label's fading script also goes out through `fading`, because the UI root has a
// slot of its own for it. HudMessages is made last, after the scripts and animators it refers to.
Game::HudMessages* BuildMessages(HudBuild& build, Game::FadingLabel*& fading)
{
    Radir::GameObject* panel = build.ui.Group("Messages", build.hud, Place::Fill());
    Radir::GameObject* content = build.ui.Group(kContent, SampleUiBuilder::TransformOf(panel), Place::Fill());
    // The box starts 80 + 20 = 100 below the screen's top, just clear of the strip, and follows
    // the strip's height if that changes.
    RadirEngine::UI::Text* label = build.ui.Label("Message", SampleUiBuilder::TransformOf(content),
        Place::At({0.5f, 1.0f}, {0.0f, -kSampleHudStripHeight - 20.0f}, {900.0f, 60.0f}), "", 40, kInk);
    Radir::GameObject* labelObject = SampleUiBuilder::ObjectOf(label);
    // The canvas group goes on the label's own object, so fading it affects the label alone and
    // not the hints beside it.
    UI::CanvasGroup* group = labelObject != nullptr ? build.writer.Native<UI::CanvasGroup>(*labelObject) : nullptr;
    fading = build.writer.Script<Game::FadingLabel>(labelObject);
    Animator* shown = panel != nullptr
        ? BuildSampleToggleAnimator(build.writer, *panel, kContent, Game::HudMessages::kShownParameter, true, true)
        : nullptr;
    // The hints at the screen's foot; the alternate set waits inactive until a scene asks for it.
    Transform* hintParent = SampleUiBuilder::TransformOf(content);
    // Each set has an animator of its own, so a trigger fired on one leaves the others as they
    // are. All three lay their texts in the same place at the foot of the screen.
    Animator* hints = BuildHints(build, hintParent, "Hints", true);
    Animator* alternate = BuildHints(build, hintParent, "Alternate hints", false);
    Animator* second = BuildHints(build, hintParent, "Second hints", true);
    auto* messages = build.writer.Script<Game::HudMessages>(panel);
    // Checked together before the first assignment, so the fields below are filled either
    // completely or not at all.
    if (fading == nullptr || messages == nullptr || group == nullptr || shown == nullptr || hints == nullptr
        || alternate == nullptr || second == nullptr)
        return nullptr;
    messages->panelAnimator = Wrapper<RadirEngine::Animator>(shown);
    messages->hints = Wrapper<RadirEngine::Animator>(hints);
    messages->alternateHints = Wrapper<RadirEngine::Animator>(alternate);
    messages->secondHints = Wrapper<RadirEngine::Animator>(second);
    fading->label = label;
    fading->group = Wrapper<RadirEngine::CanvasGroup>(group);
    messages->message = fading;
    return messages;
}

// One goal line of the panel: its localised name, a dim slot that the mark covers once the
// record holds the goal, the count while it does not, and the extra mark (stored off: only the
// challenge row's is driven, lit while goals A and B are not both held).
Game::GoalRow* BuildGoalRow(HudBuild& build, Transform* panel, const char* name, const char* goalKey, float y)
{
    Radir::GameObject* row = build.ui.Group(name, panel, Centre(0.0f, y, 560.0f, 56.0f));
    Transform* rowTransform = SampleUiBuilder::TransformOf(row);
    RadirEngine::UI::Text* goal = build.ui.Label(
        "Goal", rowTransform, Place::At({0.0f, 0.5f}, {90.0f, 0.0f}, {300.0f, 56.0f}), goalKey, 36, kInk, 3);
    // Slot and mark share this place. The mark is made second and so is drawn over the slot,
    // hiding it once enabled.
    const Place mark = Place::At({0.0f, 0.5f}, {28.0f, 0.0f}, {44.0f, 44.0f});
    build.ui.Image("Slot", rowTransform, mark, kSlot, &build.circle);
    RadirEngine::UI::Image* achieved = build.ui.Image("Achieved", rowTransform, mark, kGold, &build.circle);
    RadirEngine::UI::Text* count = build.ui.Label(
        "Count", rowTransform, Place::At({1.0f, 0.5f}, {-90.0f, 0.0f}, {160.0f, 56.0f}), "", 36, kInk, 5);
    RadirEngine::UI::Image* extra = build.ui.Image(
        "Extra", rowTransform, Place::At({1.0f, 0.5f}, {-20.0f, 0.0f}, {24.0f, 24.0f}), kSlot, &build.circle);
    auto* goalRow = build.writer.Script<Game::GoalRow>(row);
    // The label is localised last, only once the other parts exist. A row that cannot be localised
    // counts as failed.
    if (goalRow == nullptr || achieved == nullptr || count == nullptr || extra == nullptr
        || !LocaliseSampleLabel(build.writer, goal, goalKey))
        return nullptr;
    // Only the images are disabled, not their objects, so the row shows a mark by enabling the
    // component it already refers to.
    Disable(achieved);
    Disable(extra);
    goalRow->achievedMark = achieved;
    goalRow->countText = count;
    goalRow->extraMark = extra;
    return goalRow;
}

// The panel the pause menu copies under itself on its first pause: a template at the scene's
// root, outside the canvas, so it is drawn only as the copy.
Game::PausePanel* BuildPausePanel(HudBuild& build, Radir::GameObject*& templateObject)
{
    // The object itself is active and only its content child is stored hidden. A copy is therefore
    // active at once, with its animator there to show the content.
    templateObject = build.writer.RectObject("Pause panel", nullptr);
    build.writer.Activate(templateObject);
    // Hidden until the panel's animator shows it.
    Transform* root = SampleUiBuilder::TransformOf(build.ui.Group(
        kContent, SampleUiBuilder::TransformOf(templateObject), Place::Fill(), false));
    // Made before the box, so it is drawn behind it and dims the whole screen around the panel.
    build.ui.Image("Backdrop", root, Place::Fill(), kBackdrop);
    RadirEngine::UI::Image* box = build.ui.Image("Panel", root, Centre(0.0f, 0.0f, 700.0f, 480.0f), kPanelColour);
    Transform* panel = SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(box));
    // The title's box ends above the first row's (its top is the box's pivot), so the two never touch.
    RadirEngine::UI::Text* title = build.ui.Label(
        "Title", panel, Place::At({0.5f, 1.0f}, {0.0f, -26.0f}, {600.0f, 70.0f}), "pause.title", 56, kInk);
    // The rows are 65 apart and 56 high, so 9 stays free between neighbours. The last one ends at
    // -20 - 28 = -48, above the buttons' top at -150 + 45 = -105.
    Game::GoalRow* rowA = BuildGoalRow(build, panel, "Goal row A", "results.goal.a", 110.0f);
    Game::GoalRow* rowB = BuildGoalRow(build, panel, "Goal row B", "results.goal.b", 45.0f);
    Game::GoalRow* rowC = BuildGoalRow(build, panel, "Goal row C", "results.goal.c", -20.0f);
    if (!LocaliseSampleLabel(build.writer, title, "pause.title"))
        return nullptr;
    Animator* animator = templateObject != nullptr ? BuildSampleToggleAnimator(build.writer, *templateObject, kContent,
                             Game::PausePanel::kShownParameter, true, false, {Game::PausePanel::kSpecialTrigger})
                                                   : nullptr;
    // Made after the rows and the animator it refers to, and before the buttons, whose clicks call
    // it.
    auto* pausePanel = build.writer.Script<Game::PausePanel>(templateObject);
    if (pausePanel == nullptr || animator == nullptr)
        return nullptr;
    pausePanel->animator = Wrapper<RadirEngine::Animator>(animator);
    pausePanel->rowA = rowA;
    pausePanel->rowB = rowB;
    pausePanel->rowC = rowC;
    // One button of the panel: its object name, the string key of its label, the PausePanel method
    // its click calls, its colour and its place across the panel.
    struct PanelButton
    {
        const char* name;
        const char* key;
        const char* method;
        Color colour;
        float x;
    };
    // Buttons 200 wide at a step of 220 leave gaps of 20. The outer edges are at 320, inside the
    // box's half width of 350.
    const PanelButton buttons[] = {
        {"Quit button", "pause.quit", "OnQuitButton", kQuit, -220.0f},
        {"Restart button", "pause.restart", "OnRestartButton", kRestart, 0.0f},
        {"Resume button", "pause.resume", "OnResumeButton", kResume, 220.0f},
    };
    for (const PanelButton& entry : buttons)
    {
        RadirEngine::UI::Button* button = build.ui.Button(
            entry.name, panel, Centre(entry.x, -150.0f, 200.0f, 90.0f), entry.colour, pausePanel, entry.method);
        RadirEngine::UI::Text* label = build.ui.Label("Label",
            SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(button)), Place::Fill(), entry.key, 40, kInk);
        if (!LocaliseSampleLabel(build.writer, label, entry.key))
            return nullptr;
    }
    return pausePanel;
}

// A full-screen image under a root kept inactive until its sequence starts.
RadirEngine::UI::Image* Cover(SampleUiBuilder& ui, Transform* canvas, const char* root, const char* name,
    const Color& colour, Radir::GameObject*& rootObject)
{
    // The inactive root hides the image whatever its colour, so a sequence has to activate the
    // root first. It goes out through `rootObject` for the script that does so.
    rootObject = ui.Group(root, canvas, Place::Fill(), false);
    RadirEngine::UI::Image* image = ui.Image(name, SampleUiBuilder::TransformOf(rootObject), Place::Fill(), colour);
    // A cover spans the whole screen; as a raycast target it would take the touches meant for the
    // buttons under it.
    if (image != nullptr)
        image->m_RaycastTarget = false;
    return image;
}

// Adds the two covers last on the canvas, so they are drawn over the HUD and the pause menu, and
// makes the scripts that drive them on objects outside it. It returns nothing: on failure it
// leaves `parts` without its last two entries, which WireUiRoot's count check then catches.
void BuildCovers(LevelSceneWriter& writer, SampleUiBuilder& ui, Transform* canvas, float finishX, SampleLevelUi& out,
    std::vector<RadirEngine::Component*>& parts)
{
    Radir::GameObject* faderRoot = nullptr;
    Radir::GameObject* overlayRoot = nullptr;
    // Both colours start with zero alpha, black for the fader and white for the finishing overlay,
    // so activating a root does not make the screen jump.
    RadirEngine::UI::Image* fadeImage = Cover(ui, canvas, "Fader root", "Fader image", {0, 0, 0, 0}, faderRoot);
    RadirEngine::UI::Image* overlay = Cover(ui, canvas, "Overlay root", "Overlay", {1, 1, 1, 0}, overlayRoot);
    Radir::GameObject* faderObject = writer.Object("Fader", 0.0f, 0.0f);
    Radir::GameObject* sequence = writer.Object("Finish sequence", 0.0f, 0.0f);
    Radir::GameObject* tween = writer.Object("Finish tween", finishX, 1.0f);
    // The scripts sit on active objects of their own, apart from the covers' roots, so they are
    // active while the roots are not.
    for (Radir::GameObject* active : {faderObject, sequence, tween})
        writer.Activate(active);
    out.fader = writer.Script<Game::ScreenFader>(faderObject);
    out.finish = writer.Script<Game::FinishCameraSequence>(sequence);
    out.finishTween = writer.Script<Game::PositionTween>(tween);
    if (!writer.ok() || fadeImage == nullptr || overlay == nullptr)
        return;
    // The order matters: the fader's image goes to part9 and the overlay to part10.
    parts.push_back(fadeImage);
    parts.push_back(overlay);
    out.fader->root = Wrapper<RadirEngine::GameObject>(faderRoot);
    out.fader->image = fadeImage;
    out.fader->alphaCurve = Ease(0.0f, 1.0f);
    // Slow motion through the fade, the game's time picking up toward its end.
    out.fader->timeScaleCurve = Ease(0.2f, 0.6f);
    out.finish->overlayRoot = Wrapper<RadirEngine::GameObject>(overlayRoot);
    out.finish->overlay = overlay;
    // Alpha rises from 0 to 1 and the view's curve goes from 1 to 0.8. The other three begin and
    // end at the same value: time at 0.2, scale at 1, roll at 0.
    out.finish->duration = 2.0f;
    out.finish->alphaCurve = Ease(0.0f, 1.0f);
    out.finish->timeScaleCurve = Ease(0.2f, 0.2f);
    out.finish->fovCurve = Ease(1.0f, 0.8f);
    out.finish->scaleCurve = Ease(1.0f, 1.0f);
    out.finish->rollCurve = Ease(0.0f, 0.0f);
}

// Copies the parts into the root by position: messages, timer, message, pause button, ring and
// panel, then the two covers. The slots share one base type, so the compiler does not notice two
// swapped entries; the list and the slots have to be changed together.
bool WireUiRoot(Game::LevelUiRoot& root, SampleLevelUi& out, const std::vector<RadirEngine::Component*>& parts)
{
    RadirEngine::Component** slots[] = {
        &root.part3, &root.part4, &root.part5, &root.part6, &root.part7, &root.part8, &root.part9, &root.part10};
    // Six parts from the caller and two covers make eight. A shorter list means the covers failed,
    // and nothing is wired.
    if (parts.size() != std::size(slots))
        return false;
    root.pauseMenu = out.menu;
    root.hud = out.hud;
    for (size_t i = 0; i < parts.size(); ++i)
        *slots[i] = parts[i];
    return true;
}
} // namespace

bool BuildSampleLevelUi(LevelSceneWriter& writer, Sprite& circle, float finishX, SampleLevelUi& out)
{
    SampleUiBuilder ui(writer);
    ui.EventSystem();
    Radir::GameObject* canvasObject = ui.Canvas("HUD Canvas");
    Transform* canvas = SampleUiBuilder::TransformOf(canvasObject);
    Radir::GameObject* hudObject = ui.Group("HUD", canvas, Place::Fill());
    // Checked before the HUD object is dereferenced below.
    if (!writer.ok())
        return false;
    Radir::GameObject* content = ui.Group(kContent, hudObject->GetTransform(), Place::Fill());
    if (content == nullptr)
        return false;
    HudBuild build {writer, ui, circle, hudObject->GetTransform(), content->GetTransform()};
    // A script's reference to a script stored after it is lost at load: what a component refers to
    // is made before it.
    Game::TimerDisplay* timer = BuildTimer(build);
    RadirEngine::UI::Image* ring = BuildResumeRing(build);
    Game::FadingLabel* message = nullptr;
    Game::HudMessages* messages = BuildMessages(build, message);
    // The pause button, made after the display it calls, is hidden with the rest of the strip.
    Animator* hider = BuildSampleToggleAnimator(writer, *hudObject, kContent, Game::HudController::kHiddenParameter,
        false, false);
    out.hud = writer.Script<Game::HudController>(hudObject);
    RadirEngine::UI::Button* pause = BuildPauseButton(build, out.hud);

    Radir::GameObject* panelTemplate = nullptr;
    Game::PausePanel* panel = BuildPausePanel(build, panelTemplate);
    Radir::GameObject* menuObject = ui.Group("Pause menu", canvas, Place::Fill());
    out.menu = writer.Script<Game::PauseMenu>(menuObject);
    // Ordered for WireUiRoot. Null entries may be in the list here; they are caught by the check
    // below, before it is wired.
    std::vector<RadirEngine::Component*> parts {messages, timer, message, pause, ring, panel};
    BuildCovers(writer, ui, canvas, finishX, out, parts);
    // Made after the menu, the HUD and all the parts, so that each of its references points to
    // something stored earlier.
    auto* uiRoot = writer.Script<Game::LevelUiRoot>(hudObject);
    // `message` needs no test of its own, since BuildMessages returns null when the fading label
    // is missing.
    if (!writer.ok() || out.hud == nullptr || timer == nullptr || pause == nullptr || ring == nullptr
        || messages == nullptr || panel == nullptr || uiRoot == nullptr || hider == nullptr)
        return false;
    out.hud->animator = Wrapper<RadirEngine::Animator>(hider);
    out.hud->timer = timer;
    out.hud->pauseButton = pause;
    out.hud->resumeRing = ring;
    // The menu gets the template's game object, not its script, because it copies the whole
    // object.
    out.menu->panelPrefab = Wrapper<RadirEngine::GameObject>(panelTemplate);
    return WireUiRoot(*uiRoot, out, parts);
}
