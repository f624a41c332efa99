/*
 * Records product loads in one list shared by all sheets and answers each through the main queue.
 * The error set for testing is shared in the same way.
 */
#include "Platform/AppKit/UI/StoreProductSheet.h"

#include "Platform/AppKit/MainQueue.h"

namespace
{
std::vector<std::string> gLoads;
std::optional<StoreProductLoadError> gLoadError;
} // namespace

void StoreProductSheet::LoadProduct(const std::string& itemIdentifier, LoadCompletion completion)
{
    gLoads.push_back(itemIdentifier);
    // The error is copied when the load is requested, so changing or resetting it later does not
    // alter a completion already queued. The sheet itself is not captured.
    if (completion != nullptr)
        DispatchToMainQueue([completion = std::move(completion), error = gLoadError] { completion(error); });
}

void StoreProductSheet::Finish()
{
    if (m_Delegate != nullptr)
        m_Delegate->productViewControllerDidFinish(*this);
}

const std::vector<std::string>& StoreProductSheet::RecordedLoads()
{
    return gLoads;
}

void StoreProductSheet::SetLoadErrorForTesting(std::optional<StoreProductLoadError> error)
{
    gLoadError = std::move(error);
}

void StoreProductSheet::ResetForTesting()
{
    gLoads.clear();
    gLoadError.reset();
}
