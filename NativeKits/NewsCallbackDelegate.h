#pragma once

#include "NativeKits/NewsClient/FernNewsClientDelegate.h"

#include <memory>

// Hands the news client's two notifications to the script half as plain function pointers. The
// pointers are the scripts' and stay valid for the life of the process; either may be null, and
// then its notification is dropped. Main thread.
class NewsCallbackDelegate : public FernNewsClientDelegate
{
public:
    using ShowCallback = void (*)(bool muteAudio);
    using DismissCallback = void (*)(bool positiveActionTaken);

    static std::shared_ptr<NewsCallbackDelegate> initWithShowCallback(ShowCallback show, DismissCallback dismiss);

    void willShowCreative(FNCreative& creative, bool shouldMuteAudio) override;
    void didDismissCreative(FNCreative& creative, bool positiveActionTaken) override;

private:
    ShowCallback _showCallback = nullptr;
    DismissCallback _dismissCallback = nullptr;
};
