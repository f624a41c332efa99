/*
 * Shows a title and message as an alert in one of three forms and turns the tapped button into the
 * creative's positive or negative action. show() runs the base show first, then picks the branded
 * screen, the alert controller or the older system alert view. The alert controller's buttons
 * carry their outcome with them, while the system alert view's buttons report an index that
 * alertView() translates through the same title list.
 */
#include "NativeKits/NewsClient/FNTextCreative.h"

#include "NativeKits/NewsClient/FNBrandedTextAlertViewController.h"
#include "NativeKits/NewsClient/FNJsonValues.h"
#include "NativeKits/NewsClient/FNUtils.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/AlertController.h"
#include "Platform/AppKit/UI/ViewPresentation.h"

#include <cstdlib>

std::shared_ptr<FNTextCreative> FNTextCreative::creativeWithDictionary(const nlohmann::json& dictionary)
{
    return makeFromDictionary<FNTextCreative>(dictionary);
}

void FNTextCreative::initWithDictionary(const nlohmann::json& dictionary)
{
    FNCreative::initWithDictionary(dictionary);
    _title = FNTextValue(FNMember(dictionary, "title"));
    _message = FNTextValue(FNMember(dictionary, "body"));
}

void FNTextCreative::show()
{
    FNCreative::show();
    if (branded())
        return showBrandedAlert();
    // atoi stops at the first dot, so "10.3" reads as 10 and "7.1" as 7. Comparing numbers
    // matters: as texts, "10" would sort before "8".
    if (std::atoi(PlatformSystemVersion().c_str()) >= 8)
        showAlertController();
    else
        showSystemAlertView();
}

void FNTextCreative::showBrandedAlert()
{
    auto controller = std::make_shared<FNBrandedTextAlertViewController>();
    controller->initWithNibName("BrandedTextAlert", FNUtils::newsBundle());
    // The cast down holds because this object is itself an FNTextCreative; the alert's view needs
    // the derived type.
    controller->alertView()->setCreative(std::static_pointer_cast<FNTextCreative>(shared_from_this()));
    PresentViewController(FernNewsClient::internal().viewController(), std::move(controller), true);
}

void FNTextCreative::showAlertController()
{
    auto alert
        = std::make_shared<AlertController>(_title.value_or(""), _message.value_or(""), AlertController::Style::kAlert);
    ViewController* presenter = FernNewsClient::internal().viewController();
    // A weak pointer, so an alert on screen does not keep the creative alive. If the creative has
    // gone by the time of the tap, the alert is still dismissed but no action is taken.
    std::weak_ptr<FNCreative> self = weak_from_this();
    // The alert is gone before its outcome is reported, as the system dismisses it first.
    auto after = [self, presenter](bool positive)
    {
        return [self, presenter, positive]
        {
            // The dismissal may free this handler: work on copies.
            const std::shared_ptr<FNCreative> creative = self.lock();
            const bool positiveAction = positive;
            DismissPresentedViewController(presenter, true);
            if (creative != nullptr)
                positiveAction ? creative->doPositiveAction() : creative->doNegativeAction();
        };
    };
    if (FNUtils::hasText(positiveText()))
        alert->AddAction({*positiveText(), AlertAction::Style::kDefault, after(true)});
    if (FNUtils::hasText(negativeText()))
        alert->AddAction({*negativeText(), AlertAction::Style::kCancel, after(false)});
    PresentViewController(presenter, std::move(alert), true);
}

// With "Later" as negative and "Play" as positive text the titles are "Later", "Play"; without a
// negative text "Play" moves to index 0. showSystemAlertView() and alertView() both rely on this
// order.
std::vector<std::string> FNTextCreative::alertViewButtonTitles() const
{
    std::vector<std::string> titles;
    if (FNUtils::hasText(negativeText()))
        titles.push_back(*negativeText());
    if (FNUtils::hasText(positiveText()))
        titles.push_back(*positiveText());
    return titles;
}

void FNTextCreative::showSystemAlertView()
{
    auto alert
        = std::make_shared<AlertController>(_title.value_or(""), _message.value_or(""), AlertController::Style::kAlert);
    std::weak_ptr<FNCreative> self = weak_from_this();
    const std::vector<std::string> titles = alertViewButtonTitles();
    for (size_t index = 0; index < titles.size(); ++index)
    {
        // Index 0 alone does not mean cancel: with no negative text, the positive button stands
        // there and keeps the default style.
        const bool cancel = index == 0 && FNUtils::hasText(negativeText());
        alert->AddAction({titles[index], cancel ? AlertAction::Style::kCancel : AlertAction::Style::kDefault,
            [self, index]
            {
                if (const std::shared_ptr<FNCreative> creative = self.lock())
                    static_cast<FNTextCreative&>(*creative).alertView(int64_t(index));
            }});
    }
    alert->SetSystemAlertView(true);
    PresentViewController(nullptr, std::move(alert), false);
}

// Rebuilds the titles and compares texts, since the positive button's index depends on whether a
// negative one exists. For "Later", "Play", index 1 is positive and index 0 negative; an index
// outside the list counts as negative.
void FNTextCreative::alertView(int64_t clickedButtonAtIndex)
{
    const std::vector<std::string> titles = alertViewButtonTitles();
    const bool positive = clickedButtonAtIndex >= 0 && size_t(clickedButtonAtIndex) < titles.size()
        && FNUtils::hasText(positiveText()) && titles[size_t(clickedButtonAtIndex)] == *positiveText();
    positive ? doPositiveAction() : doNegativeAction();
}
