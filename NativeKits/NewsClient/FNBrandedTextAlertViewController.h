#pragma once

#include "NativeKits/NewsClient/FNBrandedScreenController.h"
#include "NativeKits/NewsClient/FNBrandedTextAlertView.h"

#include <optional>
#include <string>

// Shows a branded text creative in the client's own alert and reports the tapped button's
// outcome once the alert is gone. Main thread.
class FNBrandedTextAlertViewController : public FNBrandedScreenController
{
public:
    // Builds the view of the layout of that name ("BrandedTextAlert"); any other leaves the
    // controller without a view.
    void initWithNibName(const std::string& nibName, const std::optional<std::string>& bundle);
    void viewDidLoad();

    FNBrandedTextAlertView* alertView() const { return m_View.get(); }

    void positiveButtonTapped();
    void negativeButtonTapped();

private:
    std::unique_ptr<FNBrandedTextAlertView> m_View;
};
