/*
 * Answers for the full-screen player controller's orientations and plays out its dismissal by the
 * user. One replacement answer serves the whole class, while the dismissal goes through the
 * presentation list first and reaches the transitioning delegate last.
 */
#include "Platform/Media/PlayerViewController.h"

#include "Platform/AppKit/UI/ViewPresentation.h"

const char* const kVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
const char* const kVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";

namespace
{
// Built on first use, so the order of static initialisation does not matter.
std::function<int()>& ReplacedOrientations()
{
    static std::function<int()> s_Answer;
    return s_Answer;
}
} // namespace

PlayerViewController::PlayerViewController()
{
    SetView(&m_View);
}

int PlayerViewController::SupportedInterfaceOrientations() const
{
    const std::function<int()>& replaced = ReplacedOrientations();
    return replaced ? replaced() : ViewController::SupportedInterfaceOrientations();
}

void PlayerViewController::ReplaceSupportedInterfaceOrientations(std::function<int()> answer)
{
    ReplacedOrientations() = std::move(answer);
}

void PlayerViewController::DismissByUser()
{
    // The presentation may hold the last reference: keep the controller until the delegate ran.
    std::shared_ptr<ViewController> keep;
    for (const ViewPresentation& presentation : GetViewPresentations())
        if (presentation.presented.get() == this)
        {
            keep = presentation.presented;
            // Copied out of the entry, and the loop breaks after the dismissal, because dismissing
            // may change the list being walked.
            ViewController* presenter = presentation.presenter;
            m_BeingDismissed = true;
            DismissPresentedViewController(presenter, true);
            m_BeingDismissed = false;
            break;
        }
    // Reached even when no presentation matched.
    if (m_Transitioning != nullptr)
        m_Transitioning->AnimationControllerForDismissedController(this);
}
