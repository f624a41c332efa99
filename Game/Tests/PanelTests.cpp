/*
 * Tests for the hide and show logic of animated panels, popups, panel pairs and the navigator that
 * opens pairs by name. A fixture builds the components by hand around recording animators, moves
 * time on frame by frame, then compares the shared game log and the objects' active flags with
 * what is expected. The log collects entries across calls, so several tests clear it after their
 * setup and before the calls they judge.
 */
#include "Game/Flow/Panels/AnimatedPanel.h"
#include "Game/Flow/Panels/PanelPair.h"
#include "Game/Flow/Panels/PopupDialog.h"
#include "Game/Flow/Panels/ScreenNavigator.h"
#include "Game/Tests/HudTestSupport.h"
#include "ScriptApi/Core/Time.h"

#include <string>
#include <vector>

namespace PanelCases
{
using Game::AnimatedPanel;
using Game::PopupDialog;

class Panels : public GameTests::HudTest
{
protected:
    AnimatedPanel* NewPanel(const char* name, bool deactivate)
    {
        auto* panel = NewComponent<AnimatedPanel>(name);
        panel->animator = NewAnimator(name);
        panel->deactivateWhenHidden = deactivate;
        return panel;
    }
    static bool Active(RadirEngine::MonoBehaviour* component) { return component->get_gameObject()->get_activeSelf(); }
    // Panels set their animator bool by hash, so the entry carries the number: "bool:<hash>:1" for
    // shown. Popup entries carry the name instead, as in "bool:Shown:1".
    static std::string ShownSet(bool value)
    {
        return "bool:" + std::to_string(GameTests::AnimatorHash(Game::kPanelShownBool)) + ":" + (value ? "1" : "0");
    }
};

// Frames of 0.02 s: hidden with a delay of 1.0 s, shown again after 0.5 s, the panel stays on; a
// second hide does nothing; a hide left alone switches the panel off after its delay.
TEST_F(Panels, AHiddenPanelSwitchesOffAfterItsDelayUnlessShownAgain)
{
    AnimatedPanel* panel = NewPanel("Panel", true);
    // Set before the first frame, because the panel takes its starting state from the animator
    // rather than assuming it is hidden.
    GameTests::AnimatorBools()[GameTests::AnimatorHash(Game::kPanelShownBool)] = true;
    Frames(1);
    EXPECT_TRUE(panel->get_Shown()) << "the animator's value at start";
    GameTests::GameLog().clear();

    panel->SetShown(false);
    panel->SetShown(false);
    EXPECT_EQ(LoggedWith("bool:"), std::vector<std::string> {ShownSet(false)}) << "the second hide does nothing";
    // 25 frames of 0.02 s are 0.5 s, half of the delay, so the pending switch-off has not yet
    // happened when the panel is shown again.
    Frames(25);
    panel->SetShown(true);
    // 1.2 s, longer than the whole delay: a switch-off left over from the first hide would have
    // struck by now.
    Frames(60);
    EXPECT_TRUE(Active(panel)) << "shown again within the delay";

    panel->SetShown(false);
    // 45 frames make 0.9 s, just short of the delay; the 10 after them bring it to 1.1 s, just
    // past it.
    Frames(45);
    EXPECT_TRUE(Active(panel));
    Frames(10);
    EXPECT_FALSE(Active(panel)) << "off 1.0 s after hiding";
    panel->SetShown(true);
    EXPECT_TRUE(Active(panel)) << "showing switches it on again";

    AnimatedPanel* kept = NewPanel("Kept", false);
    Frames(1);
    kept->SetShown(true);
    kept->SetShown(false);
    Frames(60);
    EXPECT_TRUE(Active(kept)) << "without deactivateWhenHidden it stays on";
}

// Requests while an animation runs are ignored; the finishing events free the popup, the closing
// one switches it off; the close button hides it.
TEST_F(Panels, APopupOpensOnceAndIgnoresRequestsWhileAnimating)
{
    auto* popup = NewComponent<PopupDialog>("Popup");
    popup->animator = NewAnimator("PopupPanel");
    popup->closeButton = Ui<RadirEngine::UI::Button>("Close");
    Frames(1);
    // Switched off only after its first frame, so that Show has to switch the object on itself.
    popup->get_gameObject()->SetActive(false);
    GameTests::GameLog().clear();

    popup->Show();
    popup->Show();
    // Ignored as well, since the opening is still running: the log below has no "bool:Shown:0".
    popup->Hide();
    EXPECT_TRUE(Active(popup));
    EXPECT_EQ(LoggedWith("bool:"), std::vector<std::string> {"bool:Shown:1"}) << "two shows in a frame: one opening";
    // The test raises the finishing event itself. Until then the popup counts as busy and the
    // close button would have no effect.
    popup->OnShowFinished();
    popup->closeButton->Press();
    popup->Show();
    EXPECT_EQ(LoggedWith("bool:"), (std::vector<std::string> {"bool:Shown:1", "bool:Shown:0"}))
        << "closing: the show is ignored";
    popup->OnHideFinished();
    EXPECT_FALSE(Active(popup));
}

// An opening whose finishing event never comes used to leave the popup busy for ever, deaf to
// every later request; after 3 s of real time it finishes as the event would.
TEST_F(Panels, APopupWhoseAnimationNeverEndsTimesOut)
{
    auto* popup = NewComponent<PopupDialog>("Popup");
    popup->animator = NewAnimator("PopupPanel");
    popup->closeButton = Ui<RadirEngine::UI::Button>("Close");
    Frames(1);
    GameTests::GameLog().clear();
    popup->Show();
    // With game time stopped, only a time-out counted in real time can expire.
    RadirEngine::Time::set_timeScale(0.0f);
    // 80 frames of 0.02 s are 1.6 s, inside the 3 s; the next 80 bring the opening to 3.2 s, so
    // the second Hide is accepted.
    RealFrames(80, 0.02);
    popup->Hide();
    EXPECT_EQ(LoggedWith("bool:").size(), 1u) << "still within the time-out";
    RealFrames(80, 0.02);
    popup->Hide();
    EXPECT_EQ(LoggedWith("bool:"), (std::vector<std::string> {"bool:Shown:1", "bool:Shown:0"}));
    // The closing began at the accepted Hide and has a time-out of its own, so another 3.2 s are
    // needed.
    RealFrames(160, 0.02);
    EXPECT_FALSE(Active(popup)) << "the closing timed out too: switched off";
}

// Pairs open and close by name; an unknown name changes nothing and keeps the return action.
TEST_F(Panels, TheNavigatorOpensPairsByNameAndKeepsTheReturnAction)
{
    auto pair = [&](const char* name)
    {
        auto* made = NewGameObject(name);
        // The object stays inactive while its fields are filled in, so that the pair finds its
        // name and both panels when activation wakes it. The navigator below is built the same way
        // around its array.
        made->SetActive(false);
        auto* pairOf = made->AddComponent<Game::PanelPair>();
        pairOf->pairName = managed::String::NewFromUTF8(name);
        pairOf->first = NewPanel("First", false);
        pairOf->second = NewPanel("Second", false);
        made->SetActive(true);
        return pairOf;
    };
    Game::PanelPair* settings = pair("Settings");
    Game::PanelPair* credits = pair("Credits");
    EXPECT_FALSE(Active(settings->first)) << "both panels off when the pair awakes";
    auto* made = NewGameObject("Navigator");
    made->SetActive(false);
    auto* navigator = made->AddComponent<Game::ScreenNavigator>();
    navigator->panels = managed::ArrayOf<Game::PanelPair*>::New(2);
    navigator->panels->Data()[0] = settings;
    navigator->panels->Data()[1] = credits;
    made->SetActive(true);
    Frames(1);

    using Return = Game::ScreenNavigator::ReturnAction;
    navigator->Open(
        managed::String::NewFromUTF8("Settings"), GameTests::PlayListener::Handler<Return>("back", "OnEvent", 0));
    EXPECT_TRUE(settings->get_On());
    EXPECT_TRUE(Active(settings->first) && Active(settings->second));
    EXPECT_TRUE(settings->first->get_Shown() && settings->second->get_Shown());
    EXPECT_FALSE(credits->get_On());

    // The lower-case name matches no pair, so the new handler must not replace the old one: the
    // log below holds "back" twice and no "other".
    navigator->Open(
        managed::String::NewFromUTF8("settings"), GameTests::PlayListener::Handler<Return>("other", "OnEvent", 0));
    EXPECT_FALSE(credits->get_On()) << "ordinal comparison: no pair matches";
    GameTests::GameLog().clear();
    navigator->RunReturnAction();
    navigator->RunReturnAction();
    EXPECT_EQ(GameTests::GameLog(), (std::vector<std::string> {"back", "back"})) << "kept, and it stays set";

    navigator->Close(managed::String::NewFromUTF8("Settings"));
    EXPECT_FALSE(settings->get_On());
    EXPECT_FALSE(settings->first->get_Shown());
}
} // namespace PanelCases
