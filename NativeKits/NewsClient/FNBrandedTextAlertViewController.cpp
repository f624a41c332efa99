/*
 * Builds the branded alert, wires its buttons and turns a tap into a dismissal followed by the
 * creative's action. The action runs in the dismissal's completion, so whatever it opens does not
 * meet the alert still on screen. The completions hold weak pointers, so they keep neither the
 * controller nor the creative alive.
 */
#include "NativeKits/NewsClient/FNBrandedTextAlertViewController.h"

#include "NativeKits/NewsClient/FNTextCreative.h"

namespace
{
constexpr double kLayoutCornerRadius = 12.0;
} // namespace

void FNBrandedTextAlertViewController::initWithNibName(
    const std::string& nibName, const std::optional<std::string>& /*bundle*/)
{
    if (nibName != "BrandedTextAlert")
        return;
    m_View = std::make_unique<FNBrandedTextAlertView>();
    m_View->setCornerRadius(kLayoutCornerRadius);
    m_View->positiveButton()->SetTouchUpInsideAction([this] { positiveButtonTapped(); });
    m_View->negativeButton()->SetTouchUpInsideAction([this] { negativeButtonTapped(); });
    SetView(m_View.get());
    // Called last, because it reads the view and the corner radius set above.
    viewDidLoad();
}

void FNBrandedTextAlertViewController::viewDidLoad()
{
    m_View->headerBackground()->SetLayerCornerRadius(m_View->cornerRadius());
}

void FNBrandedTextAlertViewController::positiveButtonTapped()
{
    // With no creative there is no outcome to report, so the alert just closes.
    if (m_View->creative() == nullptr)
        return dismissSelf(nullptr);
    std::weak_ptr<FNBrandedScreenController> self = weak_from_this();
    std::weak_ptr<FNTextCreative> creative = m_View->creative();
    dismissSelf(
        [self, creative]
        {
            if (const std::shared_ptr<FNBrandedScreenController> controller = self.lock())
            {
                // No parent to leave here: the stand-in has no child controllers.
                if (View* view = controller->GetView())
                    view->RemoveFromSuperview();
            }
            // The action comes after the view has been removed, and is dropped if the creative has
            // gone meanwhile.
            if (const std::shared_ptr<FNTextCreative> alive = creative.lock())
                alive->doPositiveAction();
        });
}

// Works as the positive tap does, but leaves the view's removal to the dismissal and so needs no
// pointer to the controller.
void FNBrandedTextAlertViewController::negativeButtonTapped()
{
    if (m_View->creative() == nullptr)
        return dismissSelf(nullptr);
    std::weak_ptr<FNTextCreative> creative = m_View->creative();
    dismissSelf(
        [creative]
        {
            if (const std::shared_ptr<FNTextCreative> alive = creative.lock())
                alive->doNegativeAction();
        });
}
