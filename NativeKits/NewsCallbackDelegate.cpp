/*
 * Builds a delegate around two function pointers and passes the client's show and dismiss events
 * to them, dropping the creative and handing on only the flag.
 */
#include "NativeKits/NewsCallbackDelegate.h"

std::shared_ptr<NewsCallbackDelegate> NewsCallbackDelegate::initWithShowCallback(
    ShowCallback show, DismissCallback dismiss)
{
    auto delegate = std::make_shared<NewsCallbackDelegate>();
    delegate->_showCallback = show;
    delegate->_dismissCallback = dismiss;
    return delegate;
}

void NewsCallbackDelegate::willShowCreative(FNCreative&, bool shouldMuteAudio)
{
    if (_showCallback != nullptr)
        _showCallback(shouldMuteAudio);
}

void NewsCallbackDelegate::didDismissCreative(FNCreative&, bool positiveActionTaken)
{
    if (_dismissCallback != nullptr)
        _dismissCallback(positiveActionTaken);
}
