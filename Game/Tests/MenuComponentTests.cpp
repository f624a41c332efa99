/*
 * Runs the menu and HUD components frame by frame and reads back what they show, store or start.
 * The fixture fills the text table by hand, so labels and toggles find their texts without
 * language assets, and it resets the static state of Localization, IdleReturn and SceneLoader,
 * which would otherwise reach the next test. Components that read their fields on start-up are
 * added to an inactive object, wired, and then switched on. Effects that leave the component are
 * caught by a scene load probe, the game log or a recording function in place of Animator::Play.
 */
#include "Game/Flow/Exhibition/ExhibitionStart.h"
#include "Game/Flow/Exhibition/IdleReturn.h"
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/GraphicsToggle.h"
#include "Game/Flow/Localization.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/Screens/BoostTimerIndicator.h"
#include "Game/Flow/Screens/ColouredWords.h"
#include "Game/Flow/Screens/DebugProgressMenu.h"
#include "Game/Flow/Screens/FrameTimeDisplay.h"
#include "Game/Flow/Screens/LocalisedLabels.h"
#include "Game/Flow/Screens/MenuSwitches.h"
#include "Game/Flow/Screens/TutorialHints.h"
#include "Game/Tests/HudTestSupport.h"
#include "Game/Tests/SceneLoadProbe.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Tests/FixedGlyphFonts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace MenuComponentCases
{
using Game::GameSettings;

class MenuComponents : public GameTests::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        using Texts = managed::Dictionary<managed::String*, managed::String*>;
        // While texts is not null, Localization reads this table and loads nothing, so a label
        // test has to add the keys it needs here.
        Game::Localization::texts = Texts::New();
        for (auto [key, text] : {std::pair {"settings.graphics", "Reduced graphics"}, std::pair {"settings.on", "On"},
                 std::pair {"settings.off", "Off"}})
            Game::Localization::texts->set_Item(managed::String::NewFromUTF8(key), managed::String::NewFromUTF8(text));
        // These two are static and may still hold what an earlier test left; get_Instance would
        // then hand out an object that is gone.
        Game::IdleReturn::shuttingDown = false;
        Game::IdleReturn::instance = nullptr;
    }
    void TearDown() override
    {
        Game::Localization::texts = nullptr;
        Game::Localization::font = nullptr;
        Game::IdleReturn::instance = nullptr;
        // Tests that start a scene change leave this static flag to be cleared, or the next test
        // would begin as if a load were running.
        Game::SceneLoader::isLoading = false;
        HudTest::TearDown();
    }
};

// Stored level 2 shows the toggle off; switching it on stores 1, off stores 2, and the label
// follows at once.
TEST_F(MenuComponents, TheGraphicsToggleStoresTheLevelAndRelabelsAtOnce)
{
    GameSettings::set_GraphicsLevel(2);
    RadirEngine::GameObject* holder = NewUiObject("Graphics");
    holder->SetActive(false);
    auto* control = holder->AddComponent<RadirEngine::UI::Toggle>();
    // The control starts on, the opposite of what level 2 means, so finding it off after one frame
    // shows that the binder has set it.
    control->m_IsOn = true;
    auto* binder = holder->AddComponent<Game::GraphicsToggle>();
    binder->toggle = control;
    binder->label = Ui<RadirEngine::UI::Text>("Label");
    holder->SetActive(true);
    Frames(1);
    EXPECT_FALSE(control->GetOnState()) << "level 2 shows off";
    EXPECT_EQ(GameSettings::get_GraphicsLevel(), 2);
    EXPECT_EQ(binder->label->GetText()->ToUTF8(), "Reduced graphics: Off");
    control->SetOnState(true);
    EXPECT_EQ(GameSettings::get_GraphicsLevel(), 1);
    EXPECT_EQ(binder->label->GetText()->ToUTF8(), "Reduced graphics: On");
    control->SetOnState(false);
    EXPECT_EQ(GameSettings::get_GraphicsLevel(), 2) << "turned off: level 2";
    EXPECT_EQ(binder->label->GetText()->ToUTF8(), "Reduced graphics: Off");
}

// The unlock buttons fill every level with records never earned; a release build leaves them
// out (they only leave), so no achievement can follow from them.
TEST_F(MenuComponents, UnlockAllFillsEveryLevelOnlyInDevelopmentBuilds)
{
    // Both kinds of build run the same steps. Progress is reset in each pass, as otherwise the
    // records filled in the first would make the second look unlocked.
    for (bool allowed : {true, false})
    {
        SCOPED_TRACE(allowed ? "development" : "release");
        GameTests::SceneLoadProbe scenes;
        Game::SceneLoader::isLoading = false;
        Game::DebugProgressMenu::unlockAllowed = allowed;
        Store()->ResetProgress();
        auto* menu = NewComponent<Game::DebugProgressMenu>("DebugMenu");
        menu->OnUnlockAllWithGoals();
        // One record near the end and, below, the very first one are checked, so filling a single
        // world would not pass.
        Game::LevelRecord* last = Store()->GetLevelRecord(1, 2);
        EXPECT_EQ(last->get_Completed(), allowed);
        EXPECT_EQ(last->HasAllGoals(), allowed);
        EXPECT_EQ(Store()->GetShownRecord(0, 0)->get_Completed(), allowed);
        // Leaving takes some frames. The menu is loaded exactly once in both passes, whether or
        // not anything was unlocked.
        Frames(25);
        EXPECT_EQ(scenes.loads, std::vector<std::string> {"MainMenu single async"});
    }
    // The flag is static, so the release setting of the last pass must not stay for later tests.
    Game::DebugProgressMenu::unlockAllowed = true;
}

// Frames of 1 s of real time with no input: a level loads the start scene once 40 s have passed,
// and again 40 s after that load; the start scene itself is never reloaded.
TEST_F(MenuComponents, IdleReturnLoadsTheStartScene40SecondsAfterTheLastInput)
{
    for (const char* active : {"Level 1", Game::kExhibitionStartSceneName})
    {
        SCOPED_TRACE(active);
        GameTests::SceneLoadProbe scenes;
        scenes.activeSceneName = active;
        // SetUp and the end of each pass leave instance null, so this call makes a new object;
        // Track hands it to the fixture for removal.
        Game::IdleReturn* idle = Game::IdleReturn::get_Instance();
        Track(idle->get_gameObject());
        idle->idleTime = 0.0f;
        // After 40 frames the idle time is exactly 40 and the limit is not passed. Frame 41 passes
        // it and starts the count again, so the second load falls at about frame 82, within the 84
        // frames run in all; a third would need over 120.
        RealFrames(40, 1.0);
        EXPECT_TRUE(scenes.loads.empty()) << "40 s is not yet more than 40 s";
        RealFrames(2, 1.0);
        const bool level = std::string(active) != Game::kExhibitionStartSceneName;
        EXPECT_EQ(scenes.loads.size(), level ? 1u : 0u);
        RealFrames(42, 1.0);
        EXPECT_EQ(scenes.loads.size(), level ? 2u : 0u);
        if (level)
        {
            EXPECT_EQ(scenes.loads[0], "ExhibitionStart single sync");
        }
        // The object is destroyed at once and the static members are cleared after it, so whatever
        // its end leaves in them does not reach the next pass.
        RadirEngine::Object::DestroyImmediateNoAssets(idle->get_gameObject());
        Game::IdleReturn::shuttingDown = false;
        Game::IdleReturn::instance = nullptr;
    }
}
} // namespace MenuComponentCases

namespace MenuComponentCases
{
TEST(ColouredWordsText, TwoOrThreeWordsAlternateTheColoursAndOtherCountsStayAsTheyAre)
{
    const RadirEngine::Color red {1.0f, 0.0f, 0.0f, 1.0f};
    const RadirEngine::Color grey {0.5f, 0.5f, 0.5f, 1.0f};
    // The first and third word take the first colour, the second word the other. Grey is 0.5, and
    // 0.5 times 255 is 127.5, which rounds to 128, hex 80. Alpha does not appear in the tag. One
    // word, four words and an empty text get no tags.
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Colour Run", "<color=#FF0000>Colour</color> <color=#808080>Run</color>"},
        {"Run The World", "<color=#FF0000>Run</color> <color=#808080>The</color> <color=#FF0000>World</color>"},
        {"Run", "Run"},
        {"One Two Three Four", "One Two Three Four"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Game::ColouredWords::Compose(managed::String::NewFromUTF8(c.text), red, grey)->ToUTF8(), c.shown)
            << c.text;
}

namespace
{
// The recording function is a plain function pointer and cannot capture anything, so it and the
// test share this list.
std::vector<std::string>& PlayedStates()
{
    static std::vector<std::string> played;
    return played;
}

// Takes the arguments of Animator::Play with the object first, as the registered call passes them.
// An entry reads hash@layer:time; the time is cut to a whole number, which is enough to tell the
// start, 0, from the end, 1.
void RecordPlay(RadirEngine::Animator*, int32_t hash, int32_t layer, float time)
{
    PlayedStates().push_back(std::to_string(hash) + "@" + std::to_string(layer) + ":" + std::to_string(int(time)));
}
} // namespace

// A state is played once per change, from its start when restarted and at its end otherwise;
// any value but 1 to 3 plays hash 0.
TEST_F(MenuComponents, AThreeStateElementPlaysEachChangeOnce)
{
    // A static initialiser runs once per process, so repeating the test does not add the same call
    // twice. The list is cleared separately because it does outlive a run.
    static const bool registered = []
    {
        managed::InternalCalls::Add("RadirEngine.Animator::Play(System.Int32,System.Int32,System.Single)",
            reinterpret_cast<const void*>(&RecordPlay));
        return true;
    }();
    (void)registered;
    PlayedStates().clear();
    auto* element = NewComponent<Game::ThreeStateElement>("Element");
    element->animator = NewAnimator("ElementAnimator");
    // The first call plays state two at time 1, the second changes nothing and plays nothing.
    // State 1 with restart plays at time 0. 7 is outside the range, so hash 0 is played, yet 7 is
    // kept as the state.
    element->SetState(2, false);
    element->SetState(2, false);
    element->SetState(1, true);
    element->SetState(7, true);
    const std::string two = std::to_string(GameTests::AnimatorHash("StateTwo"));
    const std::string one = std::to_string(GameTests::AnimatorHash("StateOne"));
    EXPECT_EQ(PlayedStates(), (std::vector<std::string> {two + "@0:1", one + "@0:0", "0@0:0"}));
    EXPECT_EQ(element->get_State(), 7);
}

TEST_F(MenuComponents, AnObjectGroupHidesItsObjectsAtStartAndShowsThemTogether)
{
    auto* group = NewComponent<Game::ObjectGroup>("Group");
    group->objects = managed::ArrayOf<RadirEngine::GameObject*>::New(2);
    group->objects->Data()[0] = NewGameObject("A");
    group->objects->Data()[1] = NewGameObject("B");
    // The hiding happens when the group starts, so it takes a frame before the objects are off.
    Frames(1);
    EXPECT_FALSE(group->objects->Data()[0]->get_activeSelf());
    EXPECT_FALSE(group->objects->Data()[1]->get_activeSelf());
    group->ShowAll();
    EXPECT_TRUE(group->objects->Data()[0]->get_activeSelf());
    EXPECT_TRUE(group->objects->Data()[1]->get_activeSelf());
    // HideAll goes through the array in order: entry 0 is switched off, then the null at entry 1
    // raises, and nothing undoes the first.
    group->objects->Data()[1] = nullptr;
    const auto raised = ScriptApiTests::CatchManaged([&] { group->HideAll(); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_FALSE(group->objects->Data()[0]->get_activeSelf()) << "the elements before the null are done";
}
} // namespace MenuComponentCases

namespace MenuComponentCases
{
TEST_F(MenuComponents, LabelsShowTheirKeysTextWithTheFixedReplacementsInOrder)
{
    // The doubled backslash in the source is one backslash followed by n in the text. The plain
    // label shows these two characters; the label with replacements turns them into a real line
    // break and the square brackets into rich text tags.
    Game::Localization::texts->set_Item(
        managed::String::NewFromUTF8("intro"), managed::String::NewFromUTF8("Tap [b]here[/b]\\nthen jump"));
    // The key is set after AddComponent and still counts, because the labels read it when they
    // start, in the first frame.
    auto label = [&](auto* component) { component->nameKey = managed::String::NewFromUTF8("intro"); };
    auto* plain = Ui<RadirEngine::UI::Text>("Plain");
    label(plain->get_gameObject()->AddComponent<Game::LocalisedLabel>());
    auto* replaced = Ui<RadirEngine::UI::Text>("Replaced");
    label(replaced->get_gameObject()->AddComponent<Game::LocalisedLabelWithReplacements>());
    Frames(1);
    EXPECT_EQ(plain->GetText()->ToUTF8(), "Tap [b]here[/b]\\nthen jump");
    EXPECT_EQ(replaced->GetText()->ToUTF8(), "Tap <b>here</b>\nthen jump");
    EXPECT_EQ(plain->GetFont(), nullptr) << "no language font: the label's own stays";
}

// Each of the three labels takes the language's font when it starts; the font-only one keeps its
// text.
TEST_F(MenuComponents, LabelsTakeTheLanguagesFont)
{
    WidgetsTests::FixedGlyphFonts fonts;
    RadirEngine::Font* font = fonts.New();
    Game::Localization::font = font;
    auto* plain = Ui<RadirEngine::UI::Text>("Plain");
    plain->get_gameObject()->AddComponent<Game::LocalisedLabel>()->nameKey
        = managed::String::NewFromUTF8("settings.on");
    auto* replaced = Ui<RadirEngine::UI::Text>("Replaced");
    replaced->get_gameObject()->AddComponent<Game::LocalisedLabelWithReplacements>()->nameKey
        = managed::String::NewFromUTF8("settings.off");
    auto* fontOnly = Ui<RadirEngine::UI::Text>("FontOnly");
    fontOnly->SetText(managed::String::NewFromUTF8("kept"));
    fontOnly->get_gameObject()->AddComponent<Game::LocalisedFontLabel>();
    Frames(1);
    // The labels must have taken the font by now. Clearing the static member first proves that
    // they hold it themselves, and leaves no pointer to a font that ends with this test.
    Game::Localization::font = nullptr;
    for (RadirEngine::UI::Text* text : {plain, replaced, fontOnly})
        EXPECT_EQ(text->GetFont(), font) << text->get_gameObject()->get_name()->ToUTF8();
    EXPECT_EQ(plain->GetText()->ToUTF8(), "On");
    EXPECT_EQ(fontOnly->GetText()->ToUTF8(), "kept");
}

// Frames of 0.1 s: the average shows once the interval is used up, then counting starts again.
TEST_F(MenuComponents, FrameTimeShowsTheAverageOfEachIntervalAndGraphicsHideWhenTransparent)
{
    RadirEngine::GameObject* holder = NewUiObject("FrameTime");
    holder->SetActive(false);
    // The display is given no reference to a text, so it has to find the one on its own object;
    // that is why both sit on the same holder.
    auto* text = holder->AddComponent<RadirEngine::UI::Text>();
    holder->AddComponent<Game::FrameTimeDisplay>();
    holder->SetActive(true);
    // Four frames make 0.4 s and the interval is still running, so the text is empty. Within the
    // next two it ends, and frames of 0.1 s average to 100.0 ms.
    RealFrames(4, 0.1);
    EXPECT_EQ(text->GetText()->ToUTF8(), "");
    RealFrames(2, 0.1);
    EXPECT_EQ(text->GetText()->ToUTF8(), "100.0 ms");

    RadirEngine::GameObject* faded = NewUiObject("Faded");
    faded->SetActive(false);
    auto* image = faded->AddComponent<RadirEngine::UI::Image>();
    image->m_Color.a = 0.0f;
    faded->AddComponent<Game::DisableWhenTransparent>();
    faded->SetActive(true);
    // The first check comes at the start, so one frame is enough to switch the image off.
    RealFrames(1, 0.1);
    EXPECT_FALSE(image->get_enabled()) << "transparent: not drawn";
    image->m_Color.a = 0.5f;
    // Five frames are 0.5 s, too early for the next check. Six more bring it to 1.1 s, past the
    // second, and the image with alpha 0.5 is drawn again.
    RealFrames(5, 0.1);
    EXPECT_FALSE(image->get_enabled()) << "checked once a second only";
    RealFrames(6, 0.1);
    EXPECT_TRUE(image->get_enabled());
    // The checks run for the component's life, also while the component itself is disabled.
    faded->GetComponent<Game::DisableWhenTransparent>()->set_enabled(false);
    image->m_Color.a = 0.0f;
    // Eleven frames are 1.1 s, longer than the gap between two checks, so one is sure to fall
    // within them.
    RealFrames(11, 0.1);
    EXPECT_FALSE(image->get_enabled()) << "still checked while disabled";
}
} // namespace MenuComponentCases

namespace MenuComponentCases
{
// Frames of 0.02 s: the bar drains over the boost's duration while the group fades in at 8 per
// second; after the boost it fades out and the indicator switches itself and its root off.
TEST_F(MenuComponents, TheBoostTimerDrainsOverTheBoostAndHidesAfterIt)
{
    RadirEngine::GameObject* parts = NewGameObject("Runner");
    // The runner stays inactive so that the boost does not run by itself; the test raises its two
    // events by hand.
    parts->SetActive(false);
    auto* boost = parts->AddComponent<Game::SpeedBoost>();
    boost->boostDuration = 2.0f;
    RadirEngine::GameObject* root = NewUiObject("BoostRoot");
    auto* indicator = NewComponent<Game::BoostTimerIndicator>("Indicator");
    indicator->boost = boost;
    indicator->group = root->AddComponent<RadirEngine::CanvasGroup>();
    indicator->bar = Ui<RadirEngine::UI::Slider>("Bar");
    indicator->root = root;
    Frames(1);
    EXPECT_FALSE(indicator->get_enabled());
    EXPECT_FALSE(root->get_activeSelf());
    EXPECT_EQ(indicator->group->get_alpha(), 0.0f);

    // The indicator is disabled at this point and must still hear the event, so its subscription
    // may not depend on being enabled.
    boost->BoostStarted->Invoke();
    EXPECT_TRUE(indicator->get_enabled());
    EXPECT_TRUE(root->get_activeSelf());
    // 50 frames of 0.02 s are 1 s of the 2 s boost, which leaves the bar at 0.5. Each frame drains
    // 0.01, so the tolerance allows for two frames.
    Frames(50);
    EXPECT_NEAR(indicator->bar->get_value(), 0.5f, 0.02f) << "half the duration gone";
    EXPECT_GT(indicator->group->get_alpha(), 0.99f);
    boost->BoostEnded->Invoke();
    // Ten frames are 0.2 s. A straight ramp at 8 per second would have covered 1.6 by then and be
    // finished, but the indicator is still on: the fade slows down towards its end and needs the
    // longer wait below.
    Frames(10);
    EXPECT_TRUE(indicator->get_enabled()) << "still fading out";
    Frames(40);
    EXPECT_FALSE(indicator->get_enabled());
    EXPECT_FALSE(root->get_activeSelf());
}
} // namespace MenuComponentCases

namespace MenuComponentCases
{
// A completion of world 0, level 7 under 90 s shows (and stores) its time; a slower one shows the
// stored time when there is one; with neither the text is switched off. Preferences start empty.
TEST_F(MenuComponents, TheExhibitionShowsTheLastGoodTimeOfItsLevel)
{
    // The stored time is the last good one, not the lowest: 80 s replaces 70 s because it is under
    // the limit, while 95 s does not. The case with nothing stored has to come first, as no pass
    // removes the key and a later one would find the value of the pass before.
    const struct
    {
        const char* label;
        float completedIn; // 0: not completed
        float stored; // 0: nothing stored
        const char* shown; // null: the text is off
        float storedAfter;
    } cases[] = {
        {"slow run, nothing stored", 95.0f, 0.0f, nullptr, 0.0f},
        {"good run", 80.0f, 70.0f, "Best time: 80.00 s", 80.0f},
        {"slow run, stored time", 95.0f, 70.0f, "Best time: 70.00 s", 70.0f},
        {"never played, stored time", 0.0f, 65.5f, "Best time: 65.50 s", 65.5f},
    };
    managed::String* key = managed::String::NewFromUTF8(Game::ExhibitionStart::kBestTimeKey);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        if (c.stored > 0.0f)
            RadirEngine::PlayerPrefs::SetFloat(key, c.stored);
        // The records are reset so that the completion of the pass before does not count; the last
        // case relies on this. The stored time was written just above and has to survive the
        // reset.
        Store()->ResetProgress();
        if (c.completedIn > 0.0f)
            Store()->SetLevelRecord(0, 7, Game::LevelRecord::New(true, false, false, false, 1.0f, c.completedIn));
        RadirEngine::GameObject* holder = NewUiObject("Start");
        holder->SetActive(false);
        auto* start = holder->AddComponent<Game::ExhibitionStart>();
        start->animator = NewAnimator("StartAnimator");
        start->bestTimeText = Ui<RadirEngine::UI::Text>("Best");
        start->operatorPanel = NewGameObject("Operator");
        start->startPanel = NewGameObject("StartPanel");
        holder->SetActive(true);
        Frames(1);
        // With nothing to show, the text component itself is disabled, so its content is not
        // checked.
        if (c.shown == nullptr)
        {
            EXPECT_FALSE(start->bestTimeText->get_enabled());
        }
        else
        {
            EXPECT_TRUE(start->bestTimeText->get_enabled());
            EXPECT_EQ(start->bestTimeText->GetText()->ToUTF8(), c.shown);
        }
        EXPECT_EQ(RadirEngine::PlayerPrefs::GetFloat(key, 0.0f), c.storedAfter);
        // The holder goes before the next pass, so that one start screen at a time reads the
        // record and the preferences.
        RadirEngine::Object::DestroyImmediateNoAssets(holder);
    }
    Game::IdleReturn::instance = nullptr;
}
} // namespace MenuComponentCases

namespace MenuComponentCases
{
// Each tutorial area fires its hint by name; only the tap area waits for a tap, which clears the
// hint and ramps the time scale back to 1; leaving every area clears the hint.
TEST_F(MenuComponents, TutorialAreasFireTheirHintsAndTheTapAreaWaitsForATap)
{
    RadirEngine::GameObject* holder = NewGameObject("Tutorial");
    // The tutorial and its messages stay inactive, so nothing starts them up and the test calls
    // their handlers directly. The time control is active, because the ramp needs its frames.
    holder->SetActive(false);
    auto* tutorial = holder->AddComponent<Game::TutorialHints>();
    auto* messagesHolder = NewGameObject("Messages");
    messagesHolder->SetActive(false);
    tutorial->messages = messagesHolder->AddComponent<Game::HudMessages>();
    tutorial->messages->hints = NewAnimator("Hints");
    tutorial->timeControl = NewComponent<Game::TimeControl>("Time");
    Frames(1);
    tutorial->timeControl->SetTimeScale(0.25f);
    // The hint letters do not follow the order of the areas: the tap area fires HintB and the jump
    // area HintC. An unknown area fires nothing, not even the clear.
    const struct
    {
        const char* area;
        const char* trigger;
        bool waits;
    } areas[] = {
        {"TutorialRun", "trigger:HintA", false},
        {"TutorialJump", "trigger:HintC", false},
        {"TutorialColour", "trigger:HintD", false},
        {"TutorialTap", "trigger:HintB", true},
        {"Elsewhere", nullptr, false},
    };
    for (const auto& row : areas)
    {
        SCOPED_TRACE(row.area);
        GameTests::GameLog().clear();
        // The area's own name counts, not its object's.
        auto* area = NewComponent<Game::AreaZone>("Area");
        area->areaName = managed::String::NewFromUTF8(row.area);
        tutorial->OnAreaChanged(area);
        EXPECT_EQ(LoggedWith("trigger:"),
            row.trigger != nullptr ? std::vector<std::string> {row.trigger} : std::vector<std::string> {});
        EXPECT_EQ(tutorial->waitingForTap, row.waits);
        // The tap is sent in every row, so the rows without a wait show that it is ignored there.
        // After the tap area the wait is still on, and the change to "Elsewhere" must end it.
        tutorial->OnTap();
        const std::vector<std::string> afterTap = LoggedWith("trigger:");
        EXPECT_EQ(std::count(afterTap.begin(), afterTap.end(), "trigger:HintClear"), row.waits ? 1 : 0);
        EXPECT_EQ(tutorial->waitingForTap, row.waits) << "the wait lasts until the area changes";
    }
    // 60 frames of a thirtieth of a second are 2 s, enough for the ramp from 0.25 to 1 that the
    // tap in the fourth row began.
    RealFrames(60, 1.0 / 30.0);
    EXPECT_FLOAT_EQ(tutorial->timeControl->TimeScale(), 1.0f) << "the tap ramped the time scale back";
    GameTests::GameLog().clear();
    // A null area means that the player has left them all.
    tutorial->OnAreaChanged(nullptr);
    EXPECT_EQ(LoggedWith("trigger:"), std::vector<std::string> {"trigger:HintClear"});
}
} // namespace MenuComponentCases
