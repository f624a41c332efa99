/*
 * Builds the results scene, and offers the helpers for camera, screen root, medals, localised
 * labels and finishing that any screen scene can use. The scene is made in a fixed order: camera,
 * canvas with its parts, then the managers and the writer's finish, and a failed step stops the
 * ones after it. Within the screen, the parts its script refers to come first, then the animator
 * and the script, and last the buttons that call the script. Object names are shared state: the
 * animator finds the parts it shows and hides by the names given where they are built.
 */
#include "Tools/SampleDataBuilder/SampleResultsScene.h"

#include "Game/Flow/Results/LeaderboardPanel.h"
#include "Game/Flow/Results/ResultsGoalRow.h"
#include "Game/Flow/Results/ResultsScreen.h"
#include "Game/Flow/Screens/FadingLabel.h"
#include "Game/Flow/Screens/LocalisedLabels.h"
#include "Game/Flow/Screens/SpriteByIndex.h"
#include "Game/Flow/Sound/FadedClipPlayer.h"
#include "Game/Services/Recording/RecordingControls.h"
#include "Game/Services/Recording/RecordingStopOnResults.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/Texturing/Texture2D.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "Tools/SampleDataBuilder/SampleScene.h"
#include "Tools/SampleDataBuilder/SampleSoundBank.h"
#include "Tools/SampleDataBuilder/SampleTexture.h"
#include "Tools/SampleDataBuilder/SampleToggleAnimator.h"
#include "Tools/SampleDataBuilder/SampleUiBuilder.h"

namespace
{
using Place = SampleUiPlace;
using RadirEngine::Color;
using RadirEngine::UI::Text;

constexpr Color kInk {1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDim {0.7f, 0.75f, 0.85f, 1.0f};
constexpr Color kPanel {0.14f, 0.17f, 0.3f, 0.9f};
// The middle of the right-hand column, shared by the goals' title, the goal rows and the
// leaderboard, which take turns or stack there.
constexpr float kGoalsX = 330.0f;

// Places a part by its offset from the middle of its parent, with y upwards. Centre(-330, 150,
// ...) on the screen lies left of and above the middle; the same call inside a panel counts from
// that panel's middle.
Place Centre(float x, float y, float width, float height)
{
    return Place::At({0.5f, 0.5f}, {x, y}, {width, height});
}

// The parts the screen refers to, made before it.
struct ResultsParts
{
    Text* timeText = nullptr;
    Text* differenceText = nullptr;
    Game::SpriteByIndex* runMedals = nullptr;
    Text* bestTimeText = nullptr;
    Game::SpriteByIndex* bestMedals = nullptr;
    RadirEngine::GameObject* targetPanel = nullptr;
    Text* targetTimeText = nullptr;
    Game::SpriteByIndex* targetMedals = nullptr;
    // Rows start out null, so that one that could not be built is noticed when the screen collects
    // them.
    Game::ResultsGoalRow* goalRows[3] = {};
};

// The builder and what the screen's parts are drawn with.
struct ResultsBuild
{
    // References to what BuildScreen holds or was passed; a ResultsBuild must not outlive that
    // call.
    LevelSceneWriter& writer;
    SampleUiBuilder& ui;
    Sprite& circle;
    const std::vector<SampleSoundBankRange>& tones;
    Transform* screen;
};

// A label whose text is the localised text of `key`, set when it starts.
Text* Localised(ResultsBuild& build, const char* name, Transform* parent, const Place& place, const char* key,
    int32_t size, const Color& colour, int32_t alignment = 4)
{
    // The label is stored without text, as only its key is known here. A null result means the
    // label has no localising script.
    Text* label = build.ui.Label(name, parent, place, "", size, colour, alignment);
    return LocaliseSampleLabel(build.writer, label, key) ? label : nullptr;
}

// The time column: its header, this run's time, the difference to the best before and the medals.
void BuildTimeColumn(ResultsBuild& build, ResultsParts& screen)
{
    // "Time title", "Time", "Difference" and "Run medals" appear again in BuildScreen's list of
    // columns, where the special level's state hides them. Renaming one here without that list
    // would leave the animator looking for a child that is not there.
    Localised(build, "Time title", build.screen, Centre(-330.0f, 150.0f, 300.0f, 44.0f), "results.time", 36, kDim);
    // Stored empty: the value depends on the run, so the label is handed to the screen through its
    // fields.
    screen.timeText = build.ui.Label("Time", build.screen, Centre(-330.0f, 90.0f, 360.0f, 100.0f), "", 64, kInk);
    screen.differenceText
        = build.ui.Label("Difference", build.screen, Centre(-330.0f, 35.0f, 340.0f, 44.0f), "", 32, kDim);
    screen.runMedals = AddSampleMedals(build.writer, build.ui, "Run medals", build.screen, Centre(-330.0f, -20.0f, 180.0f, 60.0f));
}

// The best time with its medals, and the panel of the next medal's target time. The screen's
// animator shows and hides the "Target" column; the panel the screen hides once gold is held is
// inside it, as the animator would show it again otherwise.
void BuildBestColumn(ResultsBuild& build, ResultsParts& screen)
{
    Localised(build, "Best title", build.screen, Centre(0.0f, 150.0f, 260.0f, 44.0f), "results.best", 36, kDim);
    screen.bestTimeText = build.ui.Label("Best time", build.screen, Centre(0.0f, 100.0f, 260.0f, 56.0f), "", 44, kInk);
    screen.bestMedals = AddSampleMedals(build.writer, build.ui, "Best medals", build.screen, Centre(0.0f, 50.0f, 150.0f, 50.0f));
    Radir::GameObject* column = build.ui.Group("Target", build.screen, Centre(0.0f, -55.0f, 260.0f, 140.0f));
    // The panel fills its column, so offsets inside it add to the column's own: the title at 45 in
    // a column at -55 ends up at -10 on the screen.
    Radir::GameObject* target = build.ui.Group("Target panel", SampleUiBuilder::TransformOf(column), Place::Fill());
    Transform* panel = SampleUiBuilder::TransformOf(target);
    Localised(build, "Target title", panel, Centre(0.0f, 45.0f, 260.0f, 40.0f), "results.target", 30, kDim);
    screen.targetTimeText = build.ui.Label("Target time", panel, Centre(0.0f, 0.0f, 260.0f, 48.0f), "", 36, kInk);
    screen.targetMedals = AddSampleMedals(build.writer, build.ui, "Target medals", panel, Centre(0.0f, -45.0f, 120.0f, 40.0f));
    screen.targetPanel = Wrapper<RadirEngine::GameObject>(target);
}

// One goal line: its name, the pickup count, the marks its animator shows ("Held" for a goal
// held before, "Earned" for one earned now) and, on the challenge goal, the lock.
Game::ResultsGoalRow* BuildGoalRow(ResultsBuild& build, const char* name, const char* key, float y, bool challenge)
{
    Radir::GameObject* row = build.ui.Group(name, build.screen, Centre(kGoalsX, y, 440.0f, 60.0f));
    Transform* rowTransform = SampleUiBuilder::TransformOf(row);
    // Both marks lie on the same spot, 110 left of the row's middle. That works because no state
    // below shows the two together.
    for (const auto& [mark, colour] : {std::pair {"Held", kSampleResultsHeld}, {"Earned", kSampleResultsEarned}})
    {
        RadirEngine::UI::Image* image
            = build.ui.Image(mark, rowTransform, Centre(-110.0f, 0.0f, 44.0f, 44.0f), SampleUiBuilder::ColourOf(colour), &build.circle);
        // The marks are decoration and must not catch touches.
        image->m_RaycastTarget = false;
    }
    // The lock takes the marks' place in the row; its states keep it from showing along with them.
    if (challenge)
        build.ui.Image("Lock", rowTransform, Centre(-110.0f, 0.0f, 30.0f, 36.0f), SampleUiBuilder::ColourOf(kSampleResultsLock))
            ->m_RaycastTarget
            = false;
    // Wide and small enough for the longest name on one line ("Ohne Schalter"); a second line is cut.
    Localised(build, "Goal", rowTransform, Centre(45.0f, 0.0f, 250.0f, 56.0f), key, 28, kInk, 3);
    Text* count = build.ui.Label("Count", rowTransform, Centre(170.0f, 0.0f, 100.0f, 56.0f), "", 32, kInk, 5);
    // The group and the fading script go on the label's own object, so that the count fades
    // without the rest of the row.
    Radir::GameObject* countObject = SampleUiBuilder::ObjectOf(count);
    UI::CanvasGroup* group = countObject != nullptr ? build.writer.Native<UI::CanvasGroup>(*countObject) : nullptr;
    auto* fading = build.writer.Script<Game::FadingLabel>(countObject);
    // Hidden until a trigger; the lock only on the challenge goal.
    std::vector<const char*> children {"Held", "Earned"};
    // The flags of a state run parallel to the children: the first is for "Held", the second for
    // "Earned". The state without a trigger is the one the row starts in.
    std::vector<SampleTriggerState> states {{nullptr, {false, false}},
        {Game::ResultsGoalRow::kHeldBeforeTrigger, {true, false}},
        {Game::ResultsGoalRow::kEarnedNowTrigger, {false, true}}};
    if (challenge)
    {
        children.push_back("Lock");
        // The states so far have two flags and now need a third for the lock, so {true, false}
        // becomes {true, false, false}. This has to come before the next two states are added, as
        // those already have three.
        for (SampleTriggerState& state : states)
            state.shown.push_back(false);
        states.push_back({Game::ResultsGoalRow::kLockedTrigger, {false, false, true}});
        states.push_back({Game::ResultsGoalRow::kUnlockedTrigger, {false, false, false}});
    }
    else
    {
        // The rows without a lock still get both lock triggers, so that every row's animator knows
        // the same set. Here they merely hide both marks.
        states.push_back({Game::ResultsGoalRow::kLockedTrigger, {false, false}});
        states.push_back({Game::ResultsGoalRow::kUnlockedTrigger, {false, false}});
    }
    Animator* animator = row != nullptr ? BuildSampleTriggerAnimator(build.writer, *row, children, states) : nullptr;
    auto* goalRow = build.writer.Script<Game::ResultsGoalRow>(row);
    // Any missing part makes the whole row null, which later fails the screen, so no
    // half-connected row is stored.
    if (goalRow == nullptr || fading == nullptr || group == nullptr || animator == nullptr)
        return nullptr;
    fading->label = count;
    fading->group = Wrapper<RadirEngine::CanvasGroup>(group);
    goalRow->animator = Wrapper<RadirEngine::Animator>(animator);
    // The row is given the fading script and not the bare text; the script holds both the label
    // and the group to fade.
    goalRow->countText = fading;
    return goalRow;
}

// Builds the goals' title and the three rows, whose names end in A, B and C as BuildScreen's
// column list expects. Only the third is the challenge goal with the lock.
void BuildGoals(ResultsBuild& build, ResultsParts& screen)
{
    Localised(build, "Goals title", build.screen, Centre(kGoalsX, 215.0f, 440.0f, 44.0f), "results.goals", 36, kDim);
    const char* keys[3] = {"results.goal.a", "results.goal.b", "results.goal.c"};
    for (int goal = 0; goal < 3; ++goal)
    {
        const std::string name = std::string("Goal row ") + char('A' + goal);
        // The row constants count down from the top of the canvas, while Centre counts up from its
        // middle, half of 750 lower. A constant of 300 would thus become a y of 75.
        screen.goalRows[goal]
            = BuildGoalRow(build, name.c_str(), keys[goal], 375.0f - kSampleResultsGoalMarkRows[goal], goal == 2);
    }
}

// The two lists' texts and their tabs; the tabs call the panel, so they come after it.
Game::LeaderboardPanel* BuildLeaderboard(ResultsBuild& build)
{
    // This area lies in the same column as the goals but lower, and its "Tabs" group is addressed
    // by the animator as "Leaderboard/Tabs", so both names matter.
    Radir::GameObject* panelObject
        = build.ui.Group("Leaderboard", build.screen, Centre(kGoalsX, -95.0f, 440.0f, 170.0f));
    Transform* panel = SampleUiBuilder::TransformOf(panelObject);
    Text* names = build.ui.Label("Names", panel, Centre(-60.0f, -25.0f, 300.0f, 110.0f), "", 24, kInk, 0);
    Text* scores = build.ui.Label("Scores", panel, Centre(150.0f, -25.0f, 120.0f, 110.0f), "", 24, kInk, 2);
    // The tabs show with the leaderboard; the lists are empty until it loads.
    Transform* tabsGroup = SampleUiBuilder::TransformOf(build.ui.Group("Tabs", panel, Place::Fill(), false));
    auto* leaderboard = build.writer.Script<Game::LeaderboardPanel>(panelObject);
    if (leaderboard == nullptr)
        return nullptr;
    leaderboard->namesText = names;
    leaderboard->scoresText = scores;
    // Addresses of the panel's two fields, so that the loop can fill in each tab as its button is
    // made.
    RadirEngine::UI::Selectable** tabs[2] = {&leaderboard->firstTab, &leaderboard->secondTab};
    const char* methods[2] = {"SelectFirst", "SelectSecond"};
    const char* keys[2] = {"results.leaderboard.all", "results.leaderboard.friends"};
    for (int tab = 0; tab < 2; ++tab)
    {
        // The tabs are 200 wide with their middles at -110 and 110, so the first spans -210 to
        // -10, the second 10 to 210, with a gap of 20 between them. The method is given as a
        // string and must match one of the panel's by name.
        RadirEngine::UI::Button* button = build.ui.Button("Tab", tabsGroup,
            Centre(tab == 0 ? -110.0f : 110.0f, 62.0f, 200.0f, 40.0f), kPanel, leaderboard, methods[tab]);
        Localised(build, "Label", SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(button)), Place::Fill(),
            keys[tab], 24, kInk);
        *tabs[tab] = button;
    }
    return leaderboard;
}

// The banner for a new best time, built hidden and handed to the screen. It is not among the
// children of the screen's animator, so no state there shows or hides it.
Radir::GameObject* BuildBanner(ResultsBuild& build)
{
    Radir::GameObject* banner = build.ui.Group("New best", build.screen, Centre(0.0f, -185.0f, 560.0f, 80.0f), false);
    Transform* bannerTransform = SampleUiBuilder::TransformOf(banner);
    // The band is made before the label so that the text is drawn over it; it lets touches
    // through.
    build.ui.Image("Band", bannerTransform, Place::Fill(), SampleUiBuilder::ColourOf(kSampleResultsBanner))->m_RaycastTarget = false;
    Localised(build, "Label", bannerTransform, Place::Fill(), "results.newbest", 48, kInk);
    return banner;
}

// Makes the three buttons at the foot of the screen. It needs the finished screen script, as each
// button stores it as the target of its click, so this runs after everything else on the screen.
void BuildButtons(ResultsBuild& build, Game::ResultsScreen* screen)
{
    struct Entry
    {
        const char* name;
        const char* key;
        // The screen's method by name. A method renamed on the screen has to be renamed here too,
        // as the compiler does not compare them.
        const char* method;
        // Refers to the colour constant without copying it, which also keeps the array's length of
        // four in the type.
        const float (&colour)[4];
        float x;
    };
    // Replay beside them on the right, where nothing else lies.
    const Entry buttons[] = {
        {"Retry button", "results.retry", "OnRetry", kSampleResultsRetry, -200.0f},
        {"Menu button", "results.menu", "OnMenu", kSampleResultsMenu, 200.0f},
        {"Replay button", "results.replay", "OnReplay", kSampleResultsReplay, kSampleResultsReplayX},
    };
    for (const Entry& entry : buttons)
    {
        // At 240 wide, retry spans -320 to -80 and the menu button 80 to 320, which leaves 160
        // free in the middle.
        RadirEngine::UI::Button* button = build.ui.Button(entry.name, build.screen,
            Centre(entry.x, -305.0f, 240.0f, 80.0f), SampleUiBuilder::ColourOf(entry.colour), screen, entry.method);
        Localised(build, "Label", SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(button)), Place::Fill(),
            entry.key, 40, kInk);
    }
}

// The new-best jingle on a source of its own, silent until the sequence plays it.
Game::FadedClipPlayer* BuildJingle(ResultsBuild& build)
{
    // The jingle's index must lie inside the list: a list exactly as long as the index is still
    // one entry short.
    if (build.tones.size() <= size_t(kSampleToneJingle))
        return nullptr;
    AudioClip* clip = CreateSampleToneClip(
        build.writer.Session(), "New best jingle", kSampleJingleTone, build.tones[kSampleToneJingle]);
    Radir::GameObject* object = build.writer.Object("Jingle", 0.0f, 0.0f);
    if (clip == nullptr || object == nullptr)
        return nullptr;
    // The clip is added to the scene by hand; it is an asset the player refers to and not a
    // component of the object.
    build.writer.Add(clip);
    build.writer.Activate(object);
    AudioSource* source = build.writer.Native<AudioSource>(*object);
    auto* player = build.writer.Script<Game::FadedClipPlayer>(object);
    if (source == nullptr || player == nullptr)
        return nullptr;
    // Without this the source could sound as soon as the scene loads, before the player is told to
    // start.
    source->SetPlayOnAwake(false);
    player->source = Wrapper<RadirEngine::AudioSource>(source);
    player->clip = Wrapper<RadirEngine::AudioClip>(clip);
    player->level = 1.0f;
    return player;
}

// The recording controls at the lower left: the record and face-camera buttons, each a disc
// while off and a square while on. Built hidden: the screen's animator shows them once the scene
// has loaded, as the controls read their buttons when they are enabled (at load the buttons,
// stored after them so that their clicks find them, are not there yet).
Radir::GameObject* BuildRecordingControls(ResultsBuild& build)
{
    // Filled in by the sprite's creation. The texture and the sprite are separate objects, and
    // both have to be added for the sprite to have its picture when the scene is loaded.
    Texture2D* texture = nullptr;
    ::Sprite* square = CreateSampleWhiteSprite(build.writer.Session(), texture);
    Radir::GameObject* panel
        = build.ui.Group("Recording", build.screen, Centre(kSampleResultsRecordingX, -305.0f, 200.0f, 80.0f), false);
    if (square == nullptr || panel == nullptr)
        return nullptr;
    build.writer.Add(texture);
    build.writer.Add(square);
    Transform* panelTransform = SampleUiBuilder::TransformOf(panel);
    // Drawn with the disc for the off state; the square for the on state is only handed to the
    // controls further down.
    RadirEngine::UI::Image* record = build.ui.Image(
        "Record", panelTransform, Centre(-50.0f, 0.0f, 70.0f, 70.0f), SampleUiBuilder::ColourOf(kSampleResultsRecord), &build.circle);
    RadirEngine::UI::Image* faceCam = build.ui.Image("Face camera", panelTransform, Centre(50.0f, 0.0f, 70.0f, 70.0f),
        SampleUiBuilder::ColourOf(kSampleResultsFaceCam), &build.circle);
    auto* controls = build.writer.Script<Game::RecordingControls>(panel);
    if (record == nullptr || faceCam == nullptr || controls == nullptr)
        return nullptr;
    // The controls get the images to exchange the sprites on them. One square serves both buttons,
    // since each image keeps its own colour.
    controls->recordImage = record;
    controls->faceCamImage = faceCam;
    controls->recordOnSprite = Wrapper<RadirEngine::Sprite>(square);
    controls->faceCamOnSprite = Wrapper<RadirEngine::Sprite>(square);
    // Turns the image that is already there into a button, so the picture that changes and the
    // area that is touched are the same object.
    controls->recordButton = build.ui.ButtonOn(record, controls, "ToggleRecording");
    controls->faceCamButton = build.ui.ButtonOn(faceCam, controls, "ToggleFaceCam");
    return panel;
}

// Builds the canvas and all that lies on it, then connects the parts to the screen's script. Parts
// are checked together once the script exists, so a failed one does not stop the others from being
// built but does make the result false.
bool BuildScreen(LevelSceneWriter& writer, Sprite& circle, const std::vector<SampleSoundBankRange>& tones)
{
    SampleUiBuilder ui(writer);
    Radir::GameObject* screenObject = AddSampleScreenRoot(ui, "Results Canvas", "Results");
    // Has to come before the build context, which reads the root's transform.
    if (!writer.ok() || screenObject == nullptr)
        return false;
    ResultsBuild build {writer, ui, circle, tones, screenObject->GetTransform()};
    // What the screen refers to is made before it; the buttons that call it after it.
    Text* number = ui.Label(
        "Level number", build.screen, Place::At({0.0f, 1.0f}, {30.0f, -20.0f}, {200.0f, 60.0f}), "", 44, kDim, 3);
    Text* name
        = ui.Label("Level name", build.screen, Place::At({0.5f, 1.0f}, {0.0f, -20.0f}, {700.0f, 70.0f}), "", 56, kInk);
    // Collects what the column builders make until there is a screen script to take it.
    ResultsParts fields;
    BuildTimeColumn(build, fields);
    BuildBestColumn(build, fields);
    BuildGoals(build, fields);
    Game::LeaderboardPanel* leaderboard = BuildLeaderboard(build);
    Radir::GameObject* banner = BuildBanner(build);
    Game::FadedClipPlayer* jingle = BuildJingle(build);
    Radir::GameObject* recording = BuildRecordingControls(build);
    // The goals' title shows with the goals-shown flag, the leaderboard's tabs in its place with the
    // show-leaderboard trigger, the recording controls from the first update on. A special level
    // has no time, medals or goals to show: its trigger hides their columns, leaving its name, the
    // banner and the buttons. The other names only need to be there.
    using Screen = Game::ResultsScreen;
    // Paths below the screen's root, in the order of the flags in each state. These first three
    // have flags written out by state; the columns after them are all treated alike.
    std::vector<const char*> children {"Goals title", "Leaderboard/Tabs", "Recording"};
    const std::vector<const char*> columns {"Time title", "Time", "Difference", "Run medals", "Best title",
        "Best time", "Best medals", "Target", "Goal row A", "Goal row B", "Goal row C"};
    // Appended after the three, which gives 14 children in all.
    children.insert(children.end(), columns.begin(), columns.end());
    std::vector<SampleTriggerState> states {{nullptr, {false, false, true}},
        {Screen::kGoalsShownFlag, {true, false, true}}, {Screen::kShowLeaderboardTrigger, {false, true, true}},
        {Screen::kSpecialTrigger, {false, false, true}}};
    // Fills each state up from 3 flags to 14. The starting state {false, false, true} gets eleven
    // times true, so the columns show, while the special level's state gets eleven times false. A
    // column added to the list above is covered without further change.
    for (SampleTriggerState& state : states)
        state.shown.resize(children.size(), state.trigger != Screen::kSpecialTrigger);
    Animator* animator = BuildSampleTriggerAnimator(writer, *screenObject, children, states,
        {Screen::kIntroTrigger, Screen::kNewBestTrigger, Screen::kShareTrigger, Screen::kEndTrigger,
            Screen::kRetryTrigger, Screen::kLeaveTrigger, Screen::kLeaderboardLoadingFlag});
    auto* screen = writer.Script<Game::ResultsScreen>(screenObject);
    if (!writer.ok() || screen == nullptr || animator == nullptr || leaderboard == nullptr || banner == nullptr
        || jingle == nullptr || recording == nullptr)
        return false;
    // The script holds its rows in a managed array, which needs its three slots before they can be
    // filled.
    screen->goalRows = managed::ArrayOf<Game::ResultsGoalRow*>::New(3);
    for (int goal = 0; goal < 3; ++goal)
    {
        // The rows are not part of the check above, so each is checked as it is stored.
        if (fields.goalRows[goal] == nullptr)
            return false;
        screen->goalRows->Data()[goal] = fields.goalRows[goal];
    }
    screen->animator = Wrapper<RadirEngine::Animator>(animator);
    // From here on the script gets the labels it writes into and the objects it shows; the names
    // on both sides match one to one.
    screen->levelNumberText = number;
    screen->levelNameText = name;
    screen->timeText = fields.timeText;
    screen->differenceText = fields.differenceText;
    screen->runMedals = fields.runMedals;
    screen->bestTimeText = fields.bestTimeText;
    screen->bestMedals = fields.bestMedals;
    screen->targetPanel = fields.targetPanel;
    screen->targetTimeText = fields.targetTimeText;
    screen->targetMedals = fields.targetMedals;
    screen->leaderboard = leaderboard;
    screen->newBestBanner = Wrapper<RadirEngine::GameObject>(banner);
    screen->jingle = jingle;
    screen->recordingControls = Wrapper<RadirEngine::GameObject>(recording);
    // The level's recording ends as the results show.
    if (auto* stop = writer.Script<Game::RecordingStopOnResults>(screenObject))
        stop->results = screen;
    // Last, because the buttons refer to the screen. They return nothing, so the writer's state is
    // what tells of a failure among them.
    BuildButtons(build, screen);
    return writer.ok();
}
} // namespace

// Uses a builder of its own for the camera. The screen is built later with another one over the
// same writer, so the two need share nothing but the writer.
bool AddSampleScreenCamera(LevelSceneWriter& writer)
{
    SampleUiBuilder ui(writer);
    return ui.ScreenCamera(kSampleResultsBackground, false) != nullptr;
}

// Ends a screen's scene: adds the level managers to the entries and lets the writer finish. Call
// it once, after the last object, as the writer is not finished when an earlier step or the
// managers have failed.
bool FinishSampleScreenScene(
    SampleDataSession& session, LevelSceneWriter& writer, std::vector<WriteObjectEntry>& entries)
{
    // The managers' ids start at this number, apart from the ids the objects of the screen are
    // given by the writer.
    int64_t pathID = 100000;
    if (!writer.ok() || !AddSampleLevelManagers(session, entries, pathID))
        return false;
    writer.Finish();
    return true;
}

// Makes the event system, the canvas and, filling it, the group that the screen's script and
// animator are put on. Everything else on the screen is placed below that group, so the animator's
// paths start there. The caller has to check the result for null.
Radir::GameObject* AddSampleScreenRoot(SampleUiBuilder& ui, const char* canvas, const char* name)
{
    ui.EventSystem();
    return ui.Group(name, SampleUiBuilder::TransformOf(ui.Canvas(canvas)), Place::Fill());
}

// Makes one image that can show any of the medal pictures, and the script that picks among them.
// Each call creates its own sprites and textures, so the three displays on the results screen
// share none.
Game::SpriteByIndex* AddSampleMedals(
    LevelSceneWriter& writer, SampleUiBuilder& ui, const char* name, Transform* parent, const SampleUiPlace& place)
{
    RadirEngine::UI::Image* image = ui.Image(name, parent, place, SampleUiBuilder::ColourOf(kSampleResultsMedal));
    auto* display = writer.Script<Game::SpriteByIndex>(SampleUiBuilder::ObjectOf(image));
    // Checked before the image is touched below.
    if (display == nullptr)
        return nullptr;
    image->m_RaycastTarget = false;
    // Keeps the medals from being stretched, as the displays come in different sizes, from 120 by
    // 40 to 180 by 60 on this screen.
    image->m_PreserveAspect = true;
    display->image = image;
    display->sprites = managed::ArrayOf<RadirEngine::Sprite*>::New(kSampleMedalSlots);
    // Counts from 1 while the array starts at 0, so the sprite for one medal goes to index 0 and
    // the one for two to index 1. No sprite is made for zero medals.
    for (int count = 1; count <= kSampleMedalSlots; ++count)
    {
        Texture2D* texture = nullptr;
        ::Sprite* sprite = CreateSampleMedalSprite(writer.Session(), count, texture);
        if (sprite == nullptr)
            return nullptr;
        writer.Add(texture);
        writer.Add(sprite);
        display->sprites->Data()[count - 1] = Wrapper<RadirEngine::Sprite>(sprite);
    }
    return display;
}

// Adds the script that looks up the label's text, and stores only the key with it, so the scene
// holds no text in any one language. The result is false if the script could not be added.
bool LocaliseSampleLabel(LevelSceneWriter& writer, RadirEngine::UI::Text* label, const char* key)
{
    auto* localised = writer.Script<Game::LocalisedLabel>(SampleUiBuilder::ObjectOf(label));
    if (localised == nullptr)
        return false;
    // The leading colons choose the global Text, the string type; the plain name would clash with
    // the label class brought in at the top.
    localised->nameKey = ::Text(key);
    return true;
}

// Runs the three steps in order and stops at the first that fails, so the managers are added only
// to a complete screen. On false the entries may already hold some objects and do not make up a
// usable scene.
bool BuildSampleResultsScene(SampleDataSession& session, Sprite& circle, const std::vector<SampleSoundBankRange>& tones,
    std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    return AddSampleScreenCamera(writer) && BuildScreen(writer, circle, tones)
        && FinishSampleScreenScene(session, writer, entries);
}
