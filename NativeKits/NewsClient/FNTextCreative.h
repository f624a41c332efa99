#pragma once

#include "NativeKits/NewsClient/FNCreative.h"

// A creative shown as an alert with a title and a message; always ready.
class FNTextCreative : public FNCreative
{
public:
    static std::shared_ptr<FNTextCreative> creativeWithDictionary(const nlohmann::json& dictionary);
    void initWithDictionary(const nlohmann::json& dictionary) override;
    bool isReady() const override { return true; }

    const std::optional<std::string>& title() const { return _title; }
    const std::optional<std::string>& message() const { return _message; }

private:
    friend class FNCreative;
    FNTextCreative() = default;

    std::optional<std::string> _title;
    std::optional<std::string> _message;
};
