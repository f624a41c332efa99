/*
 * Runs a single process-wide spinner that lives from a show to the next hide and centres itself in
 * its parent whenever it is laid out.
 */
#include "Classes/UI/ActivityIndicator.h"

#include "Platform/AppKit/PlatformDevice.h"

#include <memory>

namespace
{
std::unique_ptr<ActivityIndicator> gActivityIndicator;
} // namespace

void ActivityIndicator::Show(View* parent)
{
    m_Parent = parent;
    if (parent != nullptr)
        parent->AddSubview(this);
    StartAnimating();
    LayoutSubviews();
}

void ActivityIndicator::LayoutSubviews()
{
    if (m_Parent != nullptr)
        SetCenter(m_Parent->Bounds().width / 2.0, m_Parent->Bounds().height / 2.0);
}

void ShowActivityIndicator(View* parent, int style)
{
    // A second show is ignored, so the first parent and style stay until the indicator is hidden.
    if (gActivityIndicator != nullptr || style < 0)
        return;
    gActivityIndicator = std::make_unique<ActivityIndicator>(style);
    gActivityIndicator->SetContentScaleFactor(PlatformMainScreen().scale);
    gActivityIndicator->Show(parent);
}

void HideActivityIndicator()
{
    if (gActivityIndicator == nullptr)
        return;
    gActivityIndicator->StopAnimating();
    // The parent was handed a raw pointer, so detach before the reset destroys the view.
    gActivityIndicator->RemoveFromSuperview();
    gActivityIndicator.reset();
}

ActivityIndicator* GetActivityIndicator()
{
    return gActivityIndicator.get();
}
