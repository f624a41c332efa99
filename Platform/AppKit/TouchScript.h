#pragma once

#include "Platform/AppKit/Touch.h"

#include <string>
#include <vector>

// Touches played from a text, so that a level can be played without a screen: one event per
// line, "<seconds> <finger> <phase> <x> <y>", seconds since the application became active, the
// finger a number of the script's choosing, the phase one of "began", "moved", "stationary",
// "ended", "cancelled", and the position in points of the main view. Blank lines and lines
// starting with '#' are skipped. Times never go back.
struct ScriptedTouchEvent
{
    double time;
    int finger;
    int phase;
    float x, y;
};

// False with "line <n>: <reason>" in `error` for the first malformed line.
bool ParseTouchScript(const std::string& text, std::vector<ScriptedTouchEvent>& events, std::string& error);

// Plays the events as the platform would: each finger is one touch object from its began to its
// end. Main thread.
class TouchScriptPlayer
{
public:
    TouchScriptPlayer(std::vector<ScriptedTouchEvent> events, const PlatformView* view);

    // The events due at `now`, one at a time: the touch set of the event (one touch) and the
    // event's all-touches set (every finger down, this one included). False when none is due.
    bool NextDue(double now, std::vector<PlatformTouchRef>& touches, std::vector<PlatformTouchRef>& allTouches);
    bool Finished() const { return m_Next >= m_Events.size(); }

private:
    struct Finger
    {
        int id;
        PlatformTouchRef touch;
    };

    // False for an event of a finger the view does not take (see multipleTouchEnabled).
    bool IsDeliveredToView(const ScriptedTouchEvent& event);

    std::vector<ScriptedTouchEvent> m_Events;
    std::vector<Finger> m_Down;
    std::vector<int> m_Ignored;
    const PlatformView* m_View;
    size_t m_Next = 0;
};
