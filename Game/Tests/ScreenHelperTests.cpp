#include "Game/Flow/Localization.h"
#include "Game/Flow/Screens/AnimationEventRelay.h"
#include "Game/Flow/Screens/AutoScrollView.h"
#include "Game/Flow/Screens/CanvasGroupFader.h"
#include "Game/Flow/Screens/ComposedText.h"
#include "Game/Flow/Screens/CurtainWipe.h"
#include "Game/Flow/Screens/DebugOrbitCamera.h"
#include "Game/Flow/Screens/GoalCounter.h"
#include "Game/Flow/Screens/SpriteByIndex.h"
#include "Game/Tests/HudTestSupport.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <algorithm>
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

// A medal display of no medals draws nothing: without a sprite its image would be a plain box of
// the image's colour. Each index from 1 shows its sprite, the image on again.
TEST_F(ScreenHelpers, ASpriteByIndexShowsItsSpriteAndSwitchesTheImageOffAtZero)
{
    auto* texture = managed::New<RadirEngine::Texture2D>();
    texture->Construct(4, 4);
    auto* display = NewComponent<Game::SpriteByIndex>("medals");
    display->image = Ui<RadirEngine::UI::Image>("medal image");
    display->sprites = managed::ArrayOf<RadirEngine::Sprite*>::New(2);
    for (int i = 0; i < 2; ++i)
        display->sprites->Data()[i] = RadirEngine::Sprite::CreateDefault(
            texture, RadirEngine::Rect {0.0f, 0.0f, 4.0f, 4.0f}, RadirEngine::Vector2 {0.5f, 0.5f});
    for (const int index : {2, 0, 1, -1})
    {
        display->SetIndex(index);
        RadirEngine::Sprite* expected = index >= 1 ? display->sprites->Data()[index - 1] : nullptr;
        EXPECT_TRUE(RadirEngine::Object::SameEngineObject(display->image->GetSprite(), expected)) << index;
        EXPECT_EQ(display->image->get_enabled(), index >= 1) << index;
        EXPECT_EQ(display->get_Index(), index);
    }
    for (int i = 0; i < 2; ++i)
        RadirEngine::Object::DestroyImmediate(display->sprites->Data()[i], true);
    RadirEngine::Object::DestroyImmediate(texture, true);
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

// A 300-high list view over 700 of lines: 400 to scroll, 0 the bottom and 400 the top.
TEST_F(ScreenHelpers, TheAutoScrollerDriftsTurnsAtTheEndsAndPausesForThePlayer)
{
    RadirEngine::GameObject* view = NewUiObject("credits");
    auto* viewRect = view->GetComponent<RadirEngine::RectTransform>();
    viewRect->set_sizeDelta({200.0f, 300.0f});
    viewRect->set_anchoredPosition({0.0f, 0.0f});
    RadirEngine::GameObject* lines = NewUiObject("lines");
    lines->get_transform()->SetParent(view->get_transform(), false);
    auto* linesRect = lines->GetComponent<RadirEngine::RectTransform>();
    linesRect->set_sizeDelta({200.0f, 700.0f});
    linesRect->set_anchoredPosition({0.0f, 0.0f});
    auto* scroll = view->AddComponent<RadirEngine::UI::ScrollRect>();
    scroll->SetContent(linesRect);
    auto* drift = view->AddComponent<Game::AutoScrollView>();
    // Enabled at the top; from there it accelerates down by 10 a second each second, up to 40.
    EXPECT_EQ(linesRect->get_anchoredPosition().y, -200.0f);
    float position = 400.0f;
    float speed = 0.0f;
    for (int frame = 0; frame < 50; ++frame)
    {
        m_Frames->Frame(0.1);
        speed = std::max(speed - 1.0f, -40.0f);
        position += speed * 0.1f;
        ASSERT_NEAR(scroll->GetVerticalNormalizedPosition() * 400.0f, position, 0.05f) << frame;
    }
    EXPECT_EQ(drift->range, 400.0f);
    EXPECT_EQ(drift->speed, -40.0f);
    // At the bottom it turns toward the top.
    scroll->SetVerticalNormalizedPosition(0.0f);
    m_Frames->Frame(0.1);
    EXPECT_EQ(drift->targetEnd, 400.0f);
    EXPECT_FLOAT_EQ(drift->speed, -39.0f);
    // A drag holds it; pushed downward, it heads for the bottom afterwards.
    scroll->SetVerticalNormalizedPosition(0.5f);
    drift->HandleBeginDrag(nullptr);
    scroll->SetVerticalNormalizedPosition(0.25f);
    m_Frames->Frame(0.1);
    EXPECT_EQ(drift->speed, 0.0f);
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 0.25f);
    scroll->SetVerticalNormalizedPosition(0.2f);
    drift->HandleEndDrag(nullptr);
    EXPECT_EQ(drift->targetEnd, 0.0f);
    m_Frames->Frame(0.1);
    EXPECT_FLOAT_EQ(drift->speed, -1.0f);
    // While a flick still carries the list it waits.
    scroll->SetVelocity({0.0f, 100.0f});
    m_Frames->Frame(0.1);
    EXPECT_EQ(drift->speed, 0.0f);
}
} // namespace ScreenHelperCases
