#pragma once

#include "NativeKits/NewsClient/FNCreative.h"

// A creative shown as an alert with a title and a message; always ready.
class FNTextCreative : public FNCreative
{
public:
    static std::shared_ptr<FNTextCreative> creativeWithDictionary(const nlohmann::json& dictionary);
    void initWithDictionary(const nlohmann::json& dictionary) override;
    bool isReady() const override { return true; }

    // The base show, then the creative as an alert: an alert controller from system version 8
    // (positive action first, the cancel-style negative second), a system alert view before.
    // Branded creatives use the client's own alert screen.
    void show() override;
    // The system alert view's button at the index was tapped: the positive text's button takes the
    // positive action, any other the negative.
    void alertView(int64_t clickedButtonAtIndex);

    const std::optional<std::string>& title() const { return _title; }
    const std::optional<std::string>& message() const { return _message; }

private:
    friend class FNCreative;
    FNTextCreative() = default;

    void showBrandedAlert();
    void showAlertController();
    void showSystemAlertView();
    // The system alert view's button titles in their index order: cancel first.
    std::vector<std::string> alertViewButtonTitles() const;

    std::optional<std::string> _title;
    std::optional<std::string> _message;
};
