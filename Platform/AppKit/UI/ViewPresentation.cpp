#include "Platform/AppKit/UI/ViewPresentation.h"

#include "Platform/AppKit/UI/ViewController.h"

#include <algorithm>

namespace
{
std::vector<ViewPresentation> gPresentations;
} // namespace

void PresentViewController(ViewController* presenter, std::shared_ptr<ViewController> controller, bool animated)
{
    if (controller == nullptr)
        return;
    if (presenter != nullptr)
        presenter->SetPresentedViewController(controller.get());
    gPresentations.push_back({presenter, std::move(controller), animated});
}

void DismissPresentedViewController(ViewController* presenter, bool /*animated*/)
{
    if (presenter == nullptr)
        return;
    ViewController* presented = presenter->PresentedViewController();
    presenter->SetPresentedViewController(nullptr);
    gPresentations.erase(std::remove_if(gPresentations.begin(), gPresentations.end(),
                             [&](const ViewPresentation& item)
                             { return item.presenter == presenter && item.presented.get() == presented; }),
        gPresentations.end());
}

const std::vector<ViewPresentation>& GetViewPresentations()
{
    return gPresentations;
}

void ResetViewPresentationsForTesting()
{
    for (ViewPresentation& item : gPresentations)
    {
        if (item.presenter != nullptr && item.presenter->PresentedViewController() == item.presented.get())
            item.presenter->SetPresentedViewController(nullptr);
    }
    gPresentations.clear();
}
