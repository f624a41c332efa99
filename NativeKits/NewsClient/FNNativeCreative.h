#pragma once

#include "NativeKits/NewsClient/FNCreative.h"

// A creative the game draws itself from its contents; always ready. Only requests for native
// creatives return it.
class FNNativeCreative : public FNCreative
{
public:
    static std::shared_ptr<FNNativeCreative> creativeWithDictionary(const nlohmann::json& dictionary);
    void initWithDictionary(const nlohmann::json& dictionary) override;
    bool isReady() const override { return true; }

    // The game showed it: a view starts and ends at once, positive when the flag is true.
    void viewed(bool positive);

    // The "data" member; null when absent.
    const nlohmann::json& contents() const { return _contents; }

private:
    friend class FNCreative;
    FNNativeCreative() = default;

    nlohmann::json _contents;
};
