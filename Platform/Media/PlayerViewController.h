#pragma once

#include "Platform/AppKit/UI/View.h"
#include "Platform/AppKit/UI/ViewController.h"

#include <cstdint>
#include <functional>
#include <string>

class Player;

extern const char* const kVideoGravityResizeAspect;
extern const char* const kVideoGravityResizeAspectFill;

// Hears the dismissal of a controller it is the transitioning delegate of; answers the
// animation controller, null for the system's own.
class ViewControllerTransitioningDelegate
{
public:
    virtual ~ViewControllerTransitioningDelegate() = default;
    virtual void* AnimationControllerForDismissedController(ViewController* dismissed) = 0;
};

// The system's full-screen player controller: its own view, a player, controls, gravity and a
// background colour. Its class's supported orientations can be replaced, as a loaded class's
// method can. Main thread only.
class PlayerViewController : public ViewController
{
public:
    PlayerViewController();

    void SetShowsPlaybackControls(bool shows) { m_ShowsControls = shows; }
    bool ShowsPlaybackControls() const { return m_ShowsControls; }
    void SetVideoGravity(std::string gravity) { m_Gravity = std::move(gravity); }
    const std::string& VideoGravity() const { return m_Gravity; }
    void SetBackgroundColor(uint32_t rgba) { m_BackgroundColor = rgba; }
    uint32_t BackgroundColor() const { return m_BackgroundColor; }
    void SetPlayer(Player* player) { m_Player = player; }
    Player* GetPlayer() const { return m_Player; }
    void SetTransitioningDelegate(ViewControllerTransitioningDelegate* delegate) { m_Transitioning = delegate; }
    ViewControllerTransitioningDelegate* TransitioningDelegate() const { return m_Transitioning; }
    bool IsBeingPresented() const { return m_BeingPresented; }
    bool IsBeingDismissed() const { return m_BeingDismissed; }
    void SetBeingPresented(bool on) { m_BeingPresented = on; }
    void SetBeingDismissed(bool on) { m_BeingDismissed = on; }

    int SupportedInterfaceOrientations() const override;
    // For every controller of the class; null restores the class's own answer.
    static void ReplaceSupportedInterfaceOrientations(std::function<int()> answer);

    // Tests: the user dismisses the controller (a swipe down); the delegate hears of it.
    void DismissByUser();

private:
    View m_View;
    std::string m_Gravity = kVideoGravityResizeAspect;
    Player* m_Player = nullptr;
    ViewControllerTransitioningDelegate* m_Transitioning = nullptr;
    uint32_t m_BackgroundColor = 0;
    bool m_ShowsControls = true;
    bool m_BeingPresented = false;
    bool m_BeingDismissed = false;
};
