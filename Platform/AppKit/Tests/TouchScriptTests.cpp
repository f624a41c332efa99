#include "Platform/AppKit/TouchScript.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// "<finger>:<phase>" of every event the view is given, in order; each event here has its own x,
// which names its finger.
std::vector<std::string> DeliveredEvents(const std::vector<ScriptedTouchEvent>& events, const PlatformView& view)
{
    std::map<float, int> fingerAtX;
    for (const ScriptedTouchEvent& event : events)
        fingerAtX[event.x] = event.finger;
    TouchScriptPlayer player(events, &view);
    std::vector<std::string> delivered;
    std::vector<PlatformTouchRef> touches, allTouches;
    while (player.NextDue(1e9, touches, allTouches))
        delivered.push_back(std::to_string(fingerAtX[touches[0]->x]) + ":" + std::to_string(touches[0]->phase));
    return delivered;
}
} // namespace

TEST(TouchScriptPlayer, AViewWithoutMultipleTouchTakesOneFingerAtATime)
{
    const std::vector<ScriptedTouchEvent> events = {
        {0.0, 0, kTouchPhaseBegan, 10, 0},
        {0.1, 1, kTouchPhaseBegan, 20, 0},
        {0.2, 1, kTouchPhaseMoved, 30, 0},
        {0.3, 0, kTouchPhaseEnded, 40, 0},
        {0.4, 1, kTouchPhaseEnded, 50, 0},
        {0.5, 2, kTouchPhaseBegan, 60, 0},
    };
    PlatformView view {100, 100};
    view.multipleTouchEnabled = false;
    // The second finger is never delivered, not even once the first has lifted.
    EXPECT_EQ(DeliveredEvents(events, view), (std::vector<std::string> {"0:0", "0:3", "2:0"}));

    view.multipleTouchEnabled = true;
    EXPECT_EQ(DeliveredEvents(events, view),
        (std::vector<std::string> {"0:0", "1:0", "1:1", "0:3", "1:3", "2:0"}));
}
