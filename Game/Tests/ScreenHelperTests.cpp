#include "Game/Flow/Localization.h"
#include "Game/Flow/Screens/AnimationEventRelay.h"
#include "Game/Flow/Screens/CanvasGroupFader.h"
#include "Game/Flow/Screens/ComposedText.h"
#include "Game/Flow/Screens/CurtainWipe.h"
#include "Game/Flow/Screens/DebugOrbitCamera.h"
#include "Game/Flow/Screens/GoalCounter.h"
#include "Game/Tests/HudTestSupport.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <string>
#include <vector>

namespace ScreenHelperCases
{
using GameTests::GameLog;
using GameTests::PlayListener;

class ScreenHelpers : public GameTests::HudTest
{
};

TEST_F(ScreenHelpers, AGoalCounterShowsItsValueAndRaisesEachBumpEnd)
{
    auto* counter = NewComponent<Game::GoalCounter>("counter");
    counter->label = Ui<RadirEngine::UI::Text>("count");
    counter->animator = NewAnimator("counter animator");
    counter->add_BumpFinished(PlayListener::Handler<Game::GoalCounter::Handler>("bumped", "OnEvent", 0));
    counter->SetValue(12);
    EXPECT_EQ(counter->label->GetText()->ToUTF8(), "12");
    EXPECT_EQ(counter->Value(), 12);
    counter->Bump();
    counter->Bump();
    counter->OnBumpFinished();
    counter->OnBumpFinished();
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"trigger:Bump", "trigger:Bump", "bumped", "bumped"}));

    auto* relay = NewComponent<Game::AnimationEventRelay>("relay");
    relay->add_Fired(PlayListener::Handler<Game::AnimationEventRelay::Handler>("fired", "OnEvent", 0));
    relay->OnAnimationEvent();
    relay->OnSecondAnimationEvent();
    EXPECT_EQ(Logged("fired"), 2);
}

TEST_F(ScreenHelpers, AFaderEasesByAFactorPerFrameAndSnapsOnlyTowardZero)
{
    auto* fader = NewComponent<Game::CanvasGroupFader>("fader");
    fader->group = Ui<RadirEngine::CanvasGroup>("faded");
    fader->group->set_alpha(0.0f);
    fader->set_TargetAlpha(1.0f);
    float alpha = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        m_Frames->Frame(0.05);
        alpha += (1.0f - alpha) * 0.2f;
        ASSERT_NEAR(fader->group->get_alpha(), alpha, 1e-5f) << frame;
    }
    EXPECT_LT(fader->group->get_alpha(), 1.0f);

    fader->set_TargetAlpha(0.0f);
    std::vector<float> seen;
    while (fader->group->get_alpha() > 0.0f && seen.size() < 100)
    {
        m_Frames->Frame(0.05);
        seen.push_back(fader->group->get_alpha());
    }
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), 0.0f);
    EXPECT_LT(seen[seen.size() - 2], Game::CanvasGroupFader::kSnapBelow);
    EXPECT_GT(seen[seen.size() - 2], 0.005f) << "a snap, not a slow approach";
}

TEST_F(ScreenHelpers, TheCurtainOpensAlongItsCurveAndGoesInTheFrameItsTimeIsUp)
{
    auto* curtain = Ui<Game::CurtainWipe>("curtain");
    curtain->topHalf = static_cast<RadirEngine::RectTransform*>(NewUiObject("top")->get_transform());
    curtain->bottomHalf = static_cast<RadirEngine::RectTransform*>(NewUiObject("bottom")->get_transform());
    RadirEngine::GameObject* holder = curtain->get_gameObject();
    std::vector<float> tops;
    int frames = 0;
    while (IsLive(holder) && frames < 10)
    {
        m_Frames->Frame(0.25);
        ++frames;
        tops.push_back(curtain->topHalf->get_anchorMin().y);
        if (IsLive(holder))
        {
            EXPECT_FLOAT_EQ(curtain->bottomHalf->get_anchorMax().y, 1.0f - tops.back());
        }
    }
    EXPECT_EQ(frames, 4) << "elapsed reaches 1 s in the fourth frame of 0.25 s";
    ASSERT_EQ(tops.size(), 4u);
    EXPECT_EQ(tops[0], 0.5f) << "closed in the middle at first";
    EXPECT_GT(tops[1], 0.5f);
    EXPECT_LT(tops[1], tops[2]);
    EXPECT_LT(tops[3], 1.0f);
}

// The texts of the language in effect, as the string table gives them; a key without one shows
// the key.
TEST_F(ScreenHelpers, TheCreditsAreSevenLocalisedLinesInTheirPattern)
{
    using Texts = managed::Dictionary<managed::String*, managed::String*>;
    Game::Localization::texts = Texts::New();
    Game::Localization::texts->set_Item(
        managed::String::NewFromUTF8("CreditsTitle"), managed::String::NewFromUTF8("Credits"));
    Game::Localization::texts->set_Item(
        managed::String::NewFromUTF8("CreditsCode"), managed::String::NewFromUTF8("Code: R."));
    auto* credits = Ui<Game::ComposedText>("credits");
    credits->label = Ui<RadirEngine::UI::Text>("credits text");
    m_Frames->Frame();
    Game::Localization::texts = nullptr;
    EXPECT_EQ(credits->label->GetText()->ToUTF8(),
        "Credits\n\n<b>CreditsDesign</b>\n<b>Code: R.</b>\n<b>CreditsArt</b>\n<b>CreditsMusic</b>\n"
        "<b>CreditsSound</b>\n<b>CreditsThanks</b>\n");
}

TEST_F(ScreenHelpers, TheOrbitCameraCirclesItsTargetAndLooksAtIt)
{
    auto* orbit = NewComponent<Game::DebugOrbitCamera>("orbit");
    orbit->orbitCamera = NewGameObject("orbit camera")->AddComponent<RadirEngine::Camera>();
    orbit->target = NewGameObject("orbit target")->get_transform();
    m_Frames->Frame();
    RadirEngine::Transform* camera = orbit->orbitCamera->get_transform();
    const RadirEngine::Vector3 at = camera->get_position();
    EXPECT_NEAR(at.x, 0.0f, 1e-6f);
    EXPECT_NEAR(at.z, -0.3f, 1e-6f);
    const RadirEngine::Vector3 forward = camera->GetForwardAxis();
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f) << "facing the target at the origin";
}
} // namespace ScreenHelperCases
