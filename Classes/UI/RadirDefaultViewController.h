#pragma once

#include "Classes/UI/RadirViewControllerBase.h"

// Index 0: follows the device through the orientations the player settings enable.
class RadirDefaultViewController : public RadirViewControllerBase
{
public:
    int SupportedInterfaceOrientations() const override;
};
