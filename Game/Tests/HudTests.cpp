#include "Game/Flow/Screens/AreaTracker.h"
#include "Game/Flow/Screens/FadingLabel.h"
#include "Game/Flow/Screens/HudController.h"
#include "Game/Flow/Screens/HudMessages.h"
#include "Game/Flow/Screens/NumberText.h"
#include "Game/Flow/Screens/TimerDisplay.h"
#include "Game/Play/TimeControl.h"
#include "Game/Tests/HudTestSupport.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Text/TextGenerator.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace HudCases
{
using Game::FadingLabel;
using Game::HudController;
using Game::NumberText;
using Game::TimerDisplay;
using GameTests::GameLog;
using RadirEngine::Time;
using RadirEngine::UI::Image;
using RadirEngine::UI::Text;

std::string Utf8(managed::StringBuilder* builder)
{
    return managed::String::New(builder->View())->ToUTF8();
}

std::string Utf8(managed::String* text)
{
    return text != nullptr ? text->ToUTF8() : "null";
}

TEST(NumberTexts, AppendIntWritesTheDigitsInOrderAfterWhatIsThere)
{
    const struct
    {
        int32_t n;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-305, "-305"},
        {10, "10"},
        {7, "7"},
        {std::numeric_limits<int32_t>::max(), "2147483647"},
        // Its magnitude does not fit an int: appended through unsigned arithmetic.
        {std::numeric_limits<int32_t>::min(), "-2147483648"},
    };
    managed::StringBuilder* builder = managed::StringBuilder::New(4);
    for (const auto& c : cases)
    {
        builder->Clear()->Append(u'[');
        NumberText::AppendInt(builder, c.n);
        EXPECT_EQ(Utf8(builder), std::string("[") + c.text) << c.n;
    }
    builder->Clear();
    NumberText::AppendUInt(builder, std::numeric_limits<uint32_t>::max());
    NumberText::AppendUInt(builder, 0);
    EXPECT_EQ(Utf8(builder), "42949672950");
}

TEST(NumberTexts, AppendingWithinTheCapacityAllocatesNothing)
{
    managed::StringBuilder* builder = managed::StringBuilder::New(TimerDisplay::kBuilderCapacity);
    NumberText::AppendInt(builder, 1); // the digit table, made on first use
    const size_t before = managed::Heap::GetThreadAllocatedBytes();
    for (int32_t n : {0, -305, 10, std::numeric_limits<int32_t>::min()})
    {
        builder->Clear();
        NumberText::AppendInt(builder, n);
    }
    EXPECT_EQ(managed::Heap::GetThreadAllocatedBytes(), before);
    EXPECT_EQ(Utf8(builder), "-2147483648");
}

class Hud : public GameTests::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_Timer = NewComponent<TimerDisplay>("timer");
        m_Timer->label = Ui<Text>("timer label");
        m_Timer->icon = Ui<Image>("timer icon");
    }
    HudController* NewHud()
    {
        auto* hud = NewGameObject("hud")->AddComponent<HudController>();
        hud->animator = NewAnimator("hud animator");
        hud->timer = m_Timer;
        hud->resumeRing = Ui<Image>("resume ring");
        hud->pauseButton = Ui<Image>("pause button");
        hud->add_PauseRequested(GameTests::PlayListener::Handler<HudController::Handler>("pause", "OnEvent", 0));
        m_Frames->Frame(); // Start
        return hud;
    }

    TimerDisplay* m_Timer = nullptr;
};

// The prefix is "0" and the separator ".": seconds and hundredths, at least two digits each.
TEST_F(Hud, TheTimerShowsSecondsAndHundredthsRoundedBeforeTheSplit)
{
    const struct
    {
        float seconds;
        const char* text;
    } cases[] = {
        {7.456f, "07.46"},
        {123.004f, "123.00"},
        // Rounded to hundredths first: the fraction carries into the seconds.
        {7.996f, "08.00"},
        {0.995f, "01.00"},
        {75.5f, "75.50"},
        {0.0f, "00.00"},
        {9.125f, "09.12"}, // half to even
        {std::nanf(""), "00.00"},
        {-3.0f, "00.00"},
        {std::numeric_limits<float>::infinity(), "999999999.99"},
    };
    for (const auto& c : cases)
    {
        m_Timer->SetTime(c.seconds);
        EXPECT_EQ(Utf8(m_Timer->label->GetText()), c.text) << c.seconds;
    }
}

// Each frame the label gets a new text in a string it already has; the string its generator laid
// out last is never rewritten, or the generator would take the new text for the one it has.
TEST_F(Hud, TheTimerPathAllocatesNothingFrameAfterFrame)
{
    RadirEngine::TextGenerator* generator = m_Timer->label->GetGenerator();
    m_Timer->SetTime(0.0f);
    size_t allocated = 0;
    for (int frame = 1; frame <= 40; ++frame)
    {
        generator->m_LastString = m_Timer->label->GetText(); // as the frame's layout leaves it
        const std::string laidOut = Utf8(generator->m_LastString);
        const size_t before = managed::Heap::GetThreadAllocatedBytes();
        m_Timer->SetTime(float(frame) * 0.25f);
        m_Timer->SetTime(float(frame) * 0.25f + 0.01f);
        m_Timer->SetTime(float(frame) * 0.25f + 0.02f);
        allocated += managed::Heap::GetThreadAllocatedBytes() - before;
        ASSERT_EQ(Utf8(generator->m_LastString), laidOut) << "frame " << frame;
        m_Frames->Frame();
    }
    EXPECT_EQ(allocated, 0u);
    EXPECT_EQ(Utf8(m_Timer->label->GetText()), "10.02");
}

TEST_F(Hud, HidingTheTimerDisablesItsLabelAndIcon)
{
    m_Timer->SetHidden(true);
    EXPECT_FALSE(m_Timer->label->get_enabled() || m_Timer->icon->get_enabled());
    m_Timer->SetHidden(false);
    EXPECT_TRUE(m_Timer->label->get_enabled() && m_Timer->icon->get_enabled());
}

TEST_F(Hud, TheResumeRingEmptiesAndPulsesAndIsGoneAtTheEnd)
{
    HudController* hud = NewHud();
    const struct
    {
        float x;
        bool enabled;
        float fill, alpha;
    } cases[] = {
        {0.0f, true, 1.0f, 0.0f},
        {0.5f, true, 0.5f, 0.5f},
        {0.25f, true, 0.75f, 0.3535534f},
        {1.0f, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        hud->SetResumeProgress(c.x);
        EXPECT_EQ(hud->resumeRing->get_enabled(), c.enabled) << c.x;
        EXPECT_FLOAT_EQ(hud->resumeRing->GetFillFraction(), c.fill) << c.x;
        EXPECT_NEAR(hud->resumeRing->GetColor().a, c.alpha, 1e-6f) << c.x;
    }
}

// The display hides through the animator's bool, set by its hash and only on a change; hidden, it
// asks for no pause.
TEST_F(Hud, PausePressedWhileHiddenRaisesNothing)
{
    const int32_t hash = GameTests::AnimatorHash(HudController::kHiddenParameter);
    HudController* hud = NewHud();
    EXPECT_EQ(hud->hiddenHash, hash);
    GameLog().clear();
    hud->OnPausePressed();
    hud->SetHidden(true);
    hud->SetHidden(true);
    hud->OnPausePressed();
    hud->SetHidden(false);
    hud->OnPausePressed();
    const std::string set = "bool:" + std::to_string(hash);
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"pause", set + ":1", set + ":0", "pause"}));
}

// Each part of the display names the scene references it was left without when it wakes or
// starts; a display wired whole names none.
TEST_F(Hud, ItsPartsNameTheSceneReferencesTheyLack)
{
    BindingTests::LogEntries log;
    const auto missing = [&log](const std::string& owner, const char* field)
    { return log.Contains(owner + ": the scene reference '" + field + "' is missing."); };
    NewHud();
    for (const char* field : {"animator", "timer", "resumeRing", "pauseButton"})
        EXPECT_FALSE(missing("HudController", field)) << field;

    NewComponent<HudController>("bare display");
    NewComponent<FadingLabel>("bare label");
    NewComponent<Game::HudMessages>("bare messages");
    NewComponent<Game::AreaTracker>("bare tracker");
    m_Frames->Frame();
    const struct
    {
        const char* owner;
        std::vector<const char*> fields;
    } cases[] = {
        {"HudController", {"animator", "timer", "resumeRing", "pauseButton"}},
        {"FadingLabel", {"label", "group"}},
        {"HudMessages", {"panelAnimator", "alternateHints", "secondHints", "message", "hints"}},
        {"AreaTracker", {"areas"}},
    };
    for (const auto& c : cases)
        for (const char* field : c.fields)
            EXPECT_TRUE(missing(c.owner, field)) << c.owner << " " << field;
}

TEST_F(Hud, StartTakesTheHiddenStateFromTheAnimator)
{
    GameTests::AnimatorBools()[GameTests::AnimatorHash(HudController::kHiddenParameter)] = true;
    HudController* hud = NewHud();
    GameLog().clear();
    hud->OnPausePressed();
    hud->SetHidden(true);
    EXPECT_TRUE(GameLog().empty()) << testing::PrintToString(GameLog());
}

TEST_F(Hud, EachFrameShowsTheLevelTimeUntilFrozenAndBlockingDisablesTheButton)
{
    auto* timeControl = NewComponent<Game::TimeControl>("time control");
    HudController* hud = NewHud();
    timeControl->BackdateLevelTimer();
    m_Frames->Frame(0.02);
    EXPECT_EQ(Utf8(m_Timer->label->GetText()), "100.02");
    hud->timerFrozen = true;
    m_Frames->Frame(0.02);
    EXPECT_EQ(Utf8(m_Timer->label->GetText()), "100.02");
    // The finish, in a physics step after the frame: its time is the one that stays.
    hud->FreezeTimer(100.03f);
    m_Frames->Frame(0.02);
    EXPECT_EQ(Utf8(m_Timer->label->GetText()), "100.03");

    hud->SetPauseBlocked(true);
    EXPECT_FALSE(hud->pauseButton->get_enabled());
    hud->SetPauseBlocked(false);
    EXPECT_TRUE(hud->pauseButton->get_enabled());
    hud->SetTimerVisible(false);
    EXPECT_TRUE(m_Timer->IsHidden());
}

class FadingLabels : public GameTests::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_Label = NewComponent<FadingLabel>("message");
        m_Label->label = Ui<Text>("message text");
        m_Label->group = Ui<RadirEngine::CanvasGroup>("message group");
        m_Label->group->set_alpha(0.0f);
        m_Frames->Frame(); // Start: the label is off and empty
    }
    // Frames of 1/30 s of real time until the condition holds (at most 60); their count.
    template<class Condition> int FramesUntil(Condition condition)
    {
        for (int frames = 1; frames <= 60; ++frames)
        {
            m_Frames->Frame();
            if (condition())
                return frames;
        }
        return -1;
    }
    float Alpha() { return m_Label->group->get_alpha(); }
    std::string Shown() { return Utf8(m_Label->label->GetText()); }

    FadingLabel* m_Label = nullptr;
};

// 1/3 s out, 1/3 s in, in real time: the same while the game is stopped.
TEST_F(FadingLabels, ASwapFadesOutAndInAThirdOfARealSecondEachWay)
{
    EXPECT_FALSE(m_Label->label->get_enabled());
    m_Label->SetText(managed::String::NewFromUTF8("first"));
    EXPECT_EQ(FramesUntil([&] { return Alpha() == 1.0f; }), 10);
    EXPECT_EQ(Shown(), "first");
    EXPECT_TRUE(m_Label->label->get_enabled());

    Time::set_timeScale(0.0f);
    m_Label->SetText(managed::String::NewFromUTF8("second"));
    const int out = FramesUntil([&] { return Shown() == "second"; });
    EXPECT_GE(out, 9);
    EXPECT_LE(out, 11);
    EXPECT_EQ(Alpha(), 0.0f);
    const int in = FramesUntil([&] { return Alpha() == 1.0f; });
    EXPECT_GE(in, 10);
    EXPECT_LE(in, 11);

    // The same text again fades out and in again.
    m_Label->SetText(managed::String::NewFromUTF8("second"));
    m_Frames->Frame();
    EXPECT_LT(Alpha(), 1.0f);
    EXPECT_GT(FramesUntil([&] { return Alpha() == 1.0f; }), 15);
}

TEST_F(FadingLabels, AnEmptyTextFadesTheLabelOutAndOffButOnlyStopsWhenNothingIsShown)
{
    m_Label->SetText(managed::String::NewFromUTF8("hint"));
    FramesUntil([&] { return Alpha() == 1.0f; });
    m_Label->Clear();
    EXPECT_GT(FramesUntil([&] { return !m_Label->label->get_enabled(); }), 8);
    EXPECT_EQ(Shown(), "");

    // Off: an empty text starts nothing, and stops a swap under way.
    m_Label->group->set_alpha(0.5f);
    m_Label->SetText(managed::String::Empty());
    m_Label->Clear();
    RealFrames(20);
    EXPECT_EQ(Alpha(), 0.5f);
}
} // namespace HudCases

namespace HudCases
{
// With the alternate hints the alternate animator takes the hint triggers and is switched on; the
// panel shows and hides through its shared bool.
TEST_F(Hud, TheMessagesPanelDrivesItsHintsAndShownBool)
{
    auto* messages = NewComponent<Game::HudMessages>("messages off");
    messages->hints = NewAnimator("hints");
    GameLog().clear();
    messages->HintA();
    messages->ClearHint();
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"trigger:HintA", "trigger:HintClear"}));

    RadirEngine::GameObject* holder = NewGameObject("alternate messages");
    holder->SetActive(false);
    auto* alternate = holder->AddComponent<Game::HudMessages>();
    alternate->panelAnimator = NewAnimator("panel");
    alternate->alternateHints = NewAnimator("alternate hints");
    alternate->alternateHints->get_gameObject()->SetActive(false);
    alternate->useAlternateHints = true;
    holder->SetActive(true); // Awake
    EXPECT_EQ(alternate->hints, alternate->alternateHints);
    EXPECT_TRUE(alternate->hints->get_gameObject()->get_activeSelf());
    GameLog().clear();
    alternate->HintB();
    alternate->HintC();
    alternate->HintD();
    alternate->Hide();
    alternate->Show();
    EXPECT_EQ(GameLog(),
        (std::vector<std::string> {
            "trigger:HintB", "trigger:HintC", "trigger:HintD", "bool:MessagesShown:0", "bool:MessagesShown:1"}));
}
} // namespace HudCases
