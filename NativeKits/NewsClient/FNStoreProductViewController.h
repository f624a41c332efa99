#pragma once

#include "Platform/AppKit/UI/StoreProductSheet.h"

#include <memory>

// A store sheet opened from a page that stepped aside for it: the page comes back when the sheet
// closes.
class FNStoreProductViewController : public StoreProductSheet
{
public:
    const std::shared_ptr<ViewController>& lastVC() const { return _lastVC; }
    void setLastVC(std::shared_ptr<ViewController> controller) { _lastVC = std::move(controller); }

private:
    std::shared_ptr<ViewController> _lastVC;
};
