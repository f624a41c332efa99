/*
 * Builds the alert's view tree from its own members and fills it from a text creative. The
 * constructor links the views once; each new creative then only rewrites their texts.
 */
#include "NativeKits/NewsClient/FNBrandedTextAlertView.h"

#include "NativeKits/NewsClient/FNTextCreative.h"
#include "NativeKits/NewsClient/FNUtils.h"

// The outlets are initialised before the views they point to, which is fine as only addresses are
// taken here.
FNBrandedTextAlertView::FNBrandedTextAlertView()
    : _title(&m_Title)
    , _message(&m_Message)
    , _positiveButton(&m_PositiveButton)
    , _negativeButton(&m_NegativeButton)
    , _headerBackground(&m_Header)
{
    AddSubview(&m_Header);
    m_Header.AddSubview(&m_Title);
    AddSubview(&m_Message);
    AddSubview(&m_PositiveButton);
    AddSubview(&m_NegativeButton);
}

void FNBrandedTextAlertView::setCreative(std::shared_ptr<FNTextCreative> creative)
{
    _creative = std::move(creative);
    updateContent();
}

void FNBrandedTextAlertView::updateContent()
{
    // Without a creative the texts shown before stay as they are.
    if (_creative == nullptr)
        return;
    _title->SetText(_creative->title().value_or(""));
    _message->SetText(_creative->message().value_or(""));
    _positiveButton->SetTitle(_creative->positiveText().value_or(""));
    // A creative with no negative text gets a single-button alert.
    if (FNUtils::hasText(_creative->negativeText()))
        _negativeButton->SetTitle(*_creative->negativeText());
    else
        _negativeButton->SetHidden(true);
}
