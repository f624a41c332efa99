#pragma once

#include "Platform/AppKit/UI/ViewController.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class StoreProductSheet;

// Told when the user closes the sheet.
class StoreProductSheetDelegate
{
public:
    virtual ~StoreProductSheetDelegate() = default;
    virtual void productViewControllerDidFinish(StoreProductSheet& sheet) = 0;
};

// Why a product did not load: the error's description and its user information as text.
struct StoreProductLoadError
{
    std::string description;
    std::string userInfo;
};

// The store's product sheet for one item. This machine has no store: each load is recorded (by
// item identifier, in order) and completes on the main queue (the next drain), as a success
// unless a test set a load error. Main thread only.
class StoreProductSheet : public ViewController
{
public:
    enum class ModalPresentationStyle
    {
        kFullScreen,
        kOverCurrentContext,
    };
    using LoadCompletion = std::function<void(const std::optional<StoreProductLoadError>& error)>;

    void LoadProduct(const std::string& itemIdentifier, LoadCompletion completion);
    // The user tapped "Done": the delegate hears of it.
    void Finish();

    void SetDelegate(StoreProductSheetDelegate* delegate) { m_Delegate = delegate; }
    StoreProductSheetDelegate* Delegate() const { return m_Delegate; }
    ModalPresentationStyle PresentationStyle() const { return m_PresentationStyle; }
    void SetPresentationStyle(ModalPresentationStyle style) { m_PresentationStyle = style; }

    // The item identifiers asked for, by every sheet.
    static const std::vector<std::string>& RecordedLoads();
    static void SetLoadErrorForTesting(std::optional<StoreProductLoadError> error);
    static void ResetForTesting();

private:
    StoreProductSheetDelegate* m_Delegate = nullptr; // not owned
    ModalPresentationStyle m_PresentationStyle = ModalPresentationStyle::kFullScreen;
};
