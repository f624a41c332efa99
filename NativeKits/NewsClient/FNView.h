#pragma once

#include <cstdint>
#include <memory>
#include <string>

class FNCreative;

inline constexpr uint64_t kFNViewActionPositive = 0;
inline constexpr uint64_t kFNViewActionNegative = 1;

// One showing of a creative: when it started, how it ended and for how long. Finishing reports it
// to the service (through the client) and stores the time as the user's last view.
class FNView
{
public:
    // 0 "positive", 1 "negative", any other "unknown".
    static std::string stringForAction(uint64_t action);
    static std::shared_ptr<FNView> viewForCreative(const FNCreative& creative);
    explicit FNView(const FNCreative& creative) { initForCreative(creative); }

    void start();
    void finish(uint64_t action);

    uint64_t action() const { return _action; }
    int64_t campaignId() const { return _campaignId; }
    int64_t creativeId() const { return _creativeId; }
    uint64_t impressionMilliseconds() const { return _impressionMilliseconds; }

private:
    void initForCreative(const FNCreative& creative);

    double startTime = 0.0; // seconds since the reference date
    uint64_t _action = 2;
    int64_t _campaignId = 0;
    int64_t _creativeId = 0;
    uint64_t _impressionMilliseconds = 0;
};
