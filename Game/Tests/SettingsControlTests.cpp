/*
 * Exercises the settings screen's toggles and slider against the stored game settings, in both
 * directions. Each case builds a control with its binder on an inactive object, gives the control
 * the state a scene would hold, then activates the object and runs one frame so that the binder's
 * start reads the setting. Music volume changes are seen through a listener that writes to the
 * shared game log, so a test empties that log before the step it checks.
 */
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/MusicSlider.h"
#include "Game/Flow/MusicToggle.h"
#include "Game/Flow/SwapSidesToggle.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/MusicTestSupport.h"

#include <string>
#include <vector>

namespace SettingsControlCases
{
using Game::GameSettings;
using GameTests::GameLog;
using RadirEngine::UI::Slider;
using RadirEngine::UI::Toggle;
using Log = std::vector<std::string>;

class SettingsControls : public GameTests::MusicTest
{
protected:
    void SetUp() override
    {
        MusicTest::SetUp();
        auto* listener = managed::New<GameTests::SettingsListener>();
        // The tag is the "1" before the colon in the expected entries, as in "1:0.4".
        listener->tag = 1;
        GameSettings::add_MusicVolumeChanged(GameSettings::FloatChanged::Create(
            listener, listener->GetClass()->FindMethod("OnFloat", 1, managed::kSearchInstanceOnly)));
    }
    // A control and the component bound to it on one inactive object: the test sets the scene
    // state, then activation runs the component's start with the next frame.
    template<class Control, class Binder> Binder* Bind(Control* Binder::*reference, Control** control)
    {
        RadirEngine::GameObject* holder = NewGameObject("Control");
        // Switched off before the components go on, so the binder cannot start before its
        // reference is filled and the test has set the control.
        holder->SetActive(false);
        *control = holder->AddComponent<Control>();
        auto* binder = holder->AddComponent<Binder>();
        // The member pointer lets one helper fill a toggle's or a slider's reference, whatever the
        // binder type calls it.
        binder->*reference = *control;
        return binder;
    }
    // Swapping with an empty log returns the entries and clears the shared log in one step, so a
    // check sees only what was noted since the last call.
    static Log TakeLog()
    {
        Log log;
        log.swap(GameLog());
        return log;
    }
};

// Setting the toggle notifies only when its state changes; the change writes 0.4 or 0, so a stored
// level other than 0.4 gives way to 0.4 exactly when the scene showed the music off.
TEST_F(SettingsControls, MusicToggleStartsFromTheStoredLevelAndWritesOnlyWhenItsStateChanges)
{
    const struct
    {
        const char* name;
        bool stored;
        float level;
        bool sceneOn;
        bool shownOn;
        float after;
        Log written;
    } cases[] = {
        {"absent, shown off", false, 0.0f, false, true, 0.4f, {"1:0.4"}},
        {"0.7, shown off", true, 0.7f, false, true, 0.4f, {"1:0.4"}},
        {"0.7, shown on", true, 0.7f, true, true, 0.7f, {}},
        {"0, shown on", true, 0.0f, true, false, 0.0f, {"1:0"}},
        {"0, shown off", true, 0.0f, false, false, 0.0f, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fresh preferences of the first row hold no level yet.
        if (c.stored)
            GameSettings::set_MusicVolume(c.level);
        Toggle* toggle = nullptr;
        Game::MusicToggle* binder = Bind(&Game::MusicToggle::toggle, &toggle);
        // Written to the field rather than through SetOnState, so the scene's state is in place
        // without a change being notified.
        toggle->m_IsOn = c.sceneOn;
        // Storing the level above notifies the listener too; that entry must not count as the
        // toggle's own write.
        TakeLog();
        binder->get_gameObject()->SetActive(true);
        m_Frames->Frame();
        EXPECT_EQ(toggle->GetOnState(), c.shownOn);
        EXPECT_FLOAT_EQ(GameSettings::get_MusicVolume(), c.after);
        EXPECT_EQ(TakeLog(), c.written);
    }
}

TEST_F(SettingsControls, MusicToggleWritesItsChangesUntilItIsDestroyed)
{
    Toggle* toggle = nullptr;
    Game::MusicToggle* binder = Bind(&Game::MusicToggle::toggle, &toggle);
    toggle->m_IsOn = true;
    binder->get_gameObject()->SetActive(true);
    m_Frames->Frame();
    TakeLog();
    toggle->SetOnState(false);
    toggle->SetOnState(true);
    EXPECT_EQ(TakeLog(), (Log {"1:0", "1:0.4"}));

    // Only the binder goes; the toggle lives on and can still be switched. A handler left behind
    // would store 0 here, so the level staying at 0.4 confirms that it is gone.
    RadirEngine::Object::DestroyImmediateNoAssets(binder);
    toggle->SetOnState(false);
    EXPECT_EQ(TakeLog(), Log {}) << "the listener went with the component";
    EXPECT_FLOAT_EQ(GameSettings::get_MusicVolume(), 0.4f);
}

TEST_F(SettingsControls, MusicSliderShowsTheStoredLevelWritesItBackAndFollowsChanges)
{
    GameSettings::set_MusicVolume(0.25f);
    Slider* slider = nullptr;
    Game::MusicSlider* binder = Bind(&Game::MusicSlider::slider, &slider);
    // Differs from the stored 0.25, so showing the stored level is a real change of the slider's
    // value.
    slider->m_Value = 1.0f;
    TakeLog();
    binder->get_gameObject()->SetActive(true);
    m_Frames->Frame();
    EXPECT_FLOAT_EQ(slider->get_value(), 0.25f);
    EXPECT_EQ(TakeLog(), (Log {"1:0.25"})) << "the start writes back the value it was given";

    slider->set_value(0.6f);
    EXPECT_FLOAT_EQ(GameSettings::get_MusicVolume(), 0.6f);
    slider->set_value(0.6f);
    EXPECT_EQ(TakeLog(), (Log {"1:0.6"})) << "an unchanged value notifies nothing";

    RadirEngine::Object::DestroyImmediateNoAssets(binder);
    slider->set_value(0.1f);
    EXPECT_EQ(TakeLog(), Log {});
}

TEST_F(SettingsControls, SwapToggleShowsAndWritesTheSwappedSides)
{
    const struct
    {
        bool stored;
        // In the first two rows the scene shows the opposite of the stored value, so the start has
        // to turn the toggle; in the third they already agree.
        bool sceneOn;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.sceneOn);
        GameSettings::set_SwapTouchSides(c.stored);
        Toggle* toggle = nullptr;
        Game::SwapSidesToggle* binder = Bind(&Game::SwapSidesToggle::toggle, &toggle);
        toggle->m_IsOn = c.sceneOn;
        binder->get_gameObject()->SetActive(true);
        m_Frames->Frame();
        EXPECT_EQ(toggle->GetOnState(), c.stored);

        toggle->SetOnState(!c.stored);
        // Called directly, so the check covers the binder's copy of the toggle's state into the
        // setting and does not depend on the toggle's own notification.
        binder->ApplyToggleState();
        EXPECT_EQ(GameSettings::get_SwapTouchSides(), !c.stored);
    }
}
} // namespace SettingsControlCases
