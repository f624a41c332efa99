#pragma once

class FNCreative;

// Who hears of the client's showings (the game's bridge). Main thread.
class FernNewsClientDelegate
{
public:
    virtual ~FernNewsClientDelegate() = default;
    // A creative starts showing; the flag is true exactly for video creatives.
    virtual void willShowCreative(FNCreative& creative, bool shouldMuteAudio) = 0;
    // A creative's view ended; true for the positive action.
    virtual void didDismissCreative(FNCreative& creative, bool positiveActionTaken) = 0;
};
