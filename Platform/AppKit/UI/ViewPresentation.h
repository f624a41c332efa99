#pragma once

#include <memory>
#include <vector>

class ViewController;

// Modal presentation of one controller over another. This machine draws no screens: the
// presenter's presented controller is set and the presentation recorded; the recorded
// controllers are owned until dismissed or reset. Main thread only.
struct ViewPresentation
{
    ViewController* presenter = nullptr; // null: shown by the system at once (alert views)
    std::shared_ptr<ViewController> presented;
    bool animated = false;
};

void PresentViewController(ViewController* presenter, std::shared_ptr<ViewController> controller, bool animated);
// Ends the presentation over the presenter.
void DismissPresentedViewController(ViewController* presenter, bool animated);
// The presentations in the order they began, the ended ones left out.
const std::vector<ViewPresentation>& GetViewPresentations();
void ResetViewPresentationsForTesting();
