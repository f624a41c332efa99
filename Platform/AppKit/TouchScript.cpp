#include "Platform/AppKit/TouchScript.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace
{
int TouchPhaseFromName(const std::string& name)
{
    static const char* const kNames[] = {"began", "moved", "stationary", "ended", "cancelled"};
    for (int phase = 0; phase < 5; ++phase)
    {
        if (name == kNames[phase])
            return phase;
    }
    return -1;
}
} // namespace

bool ParseTouchScript(const std::string& text, std::vector<ScriptedTouchEvent>& events, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    double lastTime = 0.0;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line);
        ScriptedTouchEvent event {};
        std::string phase, rest;
        if (!(fields >> event.time >> event.finger >> phase >> event.x >> event.y) || (fields >> rest))
        {
            error = "line " + std::to_string(number) + ": wants '<seconds> <finger> <phase> <x> <y>'";
            return false;
        }
        event.phase = TouchPhaseFromName(phase);
        if (event.phase < 0)
        {
            error = "line " + std::to_string(number) + ": unknown phase '" + phase + "'";
            return false;
        }
        if (event.time < lastTime || event.time != event.time)
        {
            error = "line " + std::to_string(number) + ": time goes back";
            return false;
        }
        lastTime = event.time;
        events.push_back(event);
    }
    return true;
}

TouchScriptPlayer::TouchScriptPlayer(std::vector<ScriptedTouchEvent> events, const PlatformView* view)
    : m_Events(std::move(events))
    , m_View(view)
{
}

bool TouchScriptPlayer::IsDeliveredToView(const ScriptedTouchEvent& event)
{
    auto ignored = std::find(m_Ignored.begin(), m_Ignored.end(), event.finger);
    const bool ends = event.phase == kTouchPhaseEnded || event.phase == kTouchPhaseCancelled;
    if (ignored != m_Ignored.end())
    {
        if (ends)
            m_Ignored.erase(ignored);
        return false;
    }
    if (m_View == nullptr || m_View->multipleTouchEnabled || event.phase != kTouchPhaseBegan)
        return true;
    for (const Finger& down : m_Down)
    {
        if (down.id != event.finger)
        {
            m_Ignored.push_back(event.finger);
            return false;
        }
    }
    return true;
}

bool TouchScriptPlayer::NextDue(double now, std::vector<PlatformTouchRef>& touches, std::vector<PlatformTouchRef>& allTouches)
{
    touches.clear();
    allTouches.clear();
    const ScriptedTouchEvent* due = nullptr;
    while (due == nullptr)
    {
        if (Finished() || m_Events[m_Next].time > now)
            return false;
        due = &m_Events[m_Next++];
        if (!IsDeliveredToView(*due))
            due = nullptr;
    }
    const ScriptedTouchEvent& event = *due;
    Finger* finger = nullptr;
    for (Finger& down : m_Down)
    {
        if (down.id == event.finger)
            finger = &down;
    }
    if (finger == nullptr || event.phase == kTouchPhaseBegan)
    {
        if (finger == nullptr)
        {
            m_Down.push_back({event.finger, nullptr});
            finger = &m_Down.back();
        }
        // A new press is a new touch object, as the platform makes one per press.
        finger->touch = std::make_shared<PlatformTouch>();
        finger->touch->view = m_View;
        finger->touch->previousX = event.x;
        finger->touch->previousY = event.y;
    }
    else
    {
        finger->touch->previousX = finger->touch->x;
        finger->touch->previousY = finger->touch->y;
    }
    PlatformTouch& touch = *finger->touch;
    touch.phase = event.phase;
    touch.timestamp = event.time;
    touch.x = event.x;
    touch.y = event.y;
    touches.push_back(finger->touch);
    for (const Finger& down : m_Down)
        allTouches.push_back(down.touch);
    if (event.phase == kTouchPhaseEnded || event.phase == kTouchPhaseCancelled)
    {
        for (size_t i = 0; i < m_Down.size(); ++i)
        {
            if (m_Down[i].id == event.finger)
            {
                m_Down.erase(m_Down.begin() + long(i));
                break;
            }
        }
    }
    return true;
}
