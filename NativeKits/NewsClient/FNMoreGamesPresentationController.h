#pragma once

#include "NativeKits/NewsClient/FNBrandedPresentationController.h"

// The more-games page dims the client's view as the creative screens do.
class FNMoreGamesPresentationController : public FNBrandedPresentationController
{
public:
    using FNBrandedPresentationController::FNBrandedPresentationController;
};
