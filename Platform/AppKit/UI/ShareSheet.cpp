/*
 * Holds the one presented sheet, with its presenter and animation flag, in a single static record.
 * Present fills the record and links the sheet to the presenting controller; Finish undoes both
 * and reports the outcome.
 */
#include "Platform/AppKit/UI/ShareSheet.h"

namespace
{
struct PresentedSheet
{
    std::unique_ptr<ShareSheet> sheet;
    ViewController* over = nullptr;
    bool animated = false;
};

PresentedSheet& Current()
{
    static PresentedSheet current;
    return current;
}
} // namespace

ShareSheet::ShareSheet(std::vector<ShareItem> items)
    : m_Items(std::move(items))
{
}

void ShareSheet::Present(std::unique_ptr<ShareSheet> sheet, ViewController* over, bool animated)
{
    PresentedSheet& current = Current();
    // The link is cleared only if the controller still shows this sheet, so another controller it
    // has presented since stays in place.
    if (current.over != nullptr && current.over->PresentedViewController() == current.sheet.get())
        current.over->SetPresentedViewController(nullptr);
    // Destroys any earlier sheet, which is why the link to it had to go first.
    current.sheet = std::move(sheet);
    current.over = over;
    current.animated = animated;
    if (over != nullptr)
        over->SetPresentedViewController(current.sheet.get());
}

ShareSheet* ShareSheet::Presented()
{
    return Current().sheet.get();
}

bool ShareSheet::PresentedAnimated()
{
    return Current().animated;
}

ViewController* ShareSheet::PresentedOver()
{
    return Current().over;
}

void ShareSheet::Finish(bool completed)
{
    PresentedSheet& current = Current();
    // The local owner keeps the sheet alive until its completion returns.
    std::unique_ptr<ShareSheet> sheet = std::move(current.sheet);
    if (sheet == nullptr)
        return;
    if (current.over != nullptr && current.over->PresentedViewController() == sheet.get())
        current.over->SetPresentedViewController(nullptr);
    // Emptied before the completion runs, so a completion that presents a new sheet does not have
    // it wiped here.
    current = PresentedSheet {};
    if (sheet->m_Completion)
        sheet->m_Completion(completed);
}
