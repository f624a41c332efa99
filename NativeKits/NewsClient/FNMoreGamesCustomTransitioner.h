#pragma once

#include "NativeKits/NewsClient/FNBrandedCustomTransitioner.h"

// The creative screens' animations for the more-games page, which fills the container.
class FNMoreGamesCustomTransitioner : public FNBrandedCustomTransitioner
{
public:
    using FNBrandedCustomTransitioner::FNBrandedCustomTransitioner;
    static std::shared_ptr<FNMoreGamesCustomTransitioner> initWithIsPresenting(
        bool isPresenting, bool presentBackgroundView)
    {
        return std::make_shared<FNMoreGamesCustomTransitioner>(isPresenting, presentBackgroundView);
    }

protected:
    void constrainPresentedView(View* container, View* presented) override;
};
