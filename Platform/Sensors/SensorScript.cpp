/*
 * Turns the text of a sensor script into timed events and plays them into the motion hardware and
 * the controller list. ParseSensorScript checks each line, including which controllers are
 * connected at that point, and playback relies on those checks. SensorScriptPlayer first sets up
 * the sensors its events need, then Play applies the events in order as their time comes. The
 * script's controller numbers are keys of the player's own map, not positions in the global list.
 */
#include "Platform/Sensors/SensorScript.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <sstream>

namespace
{
// ParseMotion stores the index of the name and ApplyMotion casts it to MotionField, so the order
// must match that enum.
constexpr const char* kMotionFieldNames[] = {"rotation", "gravity", "user-acceleration", "attitude"};
// The index of a name becomes the subscript into a controller's buttons, so the order must match
// GamepadButton. The assertion below catches a missing name, not a swapped pair.
constexpr const char* kButtonNames[]
    = {"a", "b", "x", "y", "left-shoulder", "right-shoulder", "left-trigger", "right-trigger"};
static_assert(std::size(kButtonNames) == size_t(GamepadButton::kCount));

template<size_t N> int IndexOfName(const char* const (&names)[N], const std::string& name)
{
    for (size_t i = 0; i < N; ++i)
    {
        if (name == names[i])
            return int(i);
    }
    return -1;
}

// Whole-token numbers only: "1.5x", "nan" and "inf" are refused.
bool ParseNumber(const std::string& token, double& value)
{
    const char* end = token.data() + token.size();
    const std::from_chars_result result = std::from_chars(token.data(), end, value);
    // from_chars stops at the first character it cannot use, so comparing with `end` is what
    // refuses "1.5x". It does accept "nan" and "inf"; isfinite refuses those.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool ParseInteger(const std::string& token, int& value)
{
    const char* end = token.data() + token.size();
    const std::from_chars_result result = std::from_chars(token.data(), end, value);
    // A number too large for int fails through `ec`, and "3.0" fails because parsing stops at the
    // point.
    return result.ec == std::errc() && result.ptr == end;
}

// One line's words and the reason it is refused.
class LineReader
{
public:
    explicit LineReader(const std::string& line)
    {
        // Splitting at white space drops runs of blanks and a trailing carriage return.
        std::istringstream words(line);
        for (std::string word; words >> word;)
            m_Words.push_back(word);
    }

    size_t Count() const { return m_Words.size(); }
    // The index is not checked; callers look at Count first.
    const std::string& Word(size_t index) const { return m_Words[index]; }

    // The `count` numbers from word `first` on, each within [low, high]; and nothing after them.
    bool Numbers(size_t first, size_t count, double low, double high, double* values, std::string& reason) const
    {
        // The exact count refuses missing and extra words alike: for "5 gyroscope 1 2 3", `first`
        // is 2 and `count` is 3, so the line must have five words. The message quotes word `first`
        // - 1, so that word must exist.
        if (m_Words.size() != first + count)
        {
            reason = "wants " + std::to_string(count) + " numbers after '" + m_Words[first - 1] + "'";
            return false;
        }
        for (size_t i = 0; i < count; ++i)
        {
            if (!ParseNumber(m_Words[first + i], values[i]))
            {
                reason = "'" + m_Words[first + i] + "' is not a number";
                return false;
            }
            // Both ends are allowed, so a thumbstick may be exactly -1 or 1.
            if (values[i] < low || values[i] > high)
            {
                std::ostringstream range;
                range << "'" << m_Words[first + i] << "' is outside " << low << " to " << high;
                reason = range.str();
                return false;
            }
        }
        return true;
    }

private:
    std::vector<std::string> m_Words;
};

// A wide limit for sensor numbers that have no range of their own, so that Numbers can serve them
// too.
constexpr double kAnyValue = 1e30;

// The motion field and its numbers from word `at` on (a vector, or the attitude's four).
bool ParseMotion(const LineReader& line, size_t at, ScriptedSensorEvent& event, std::string& reason)
{
    // The count is tested before Word is called. An unknown name gives -1 and shares the refusal
    // of a missing one.
    if (line.Count() <= at || (event.element = IndexOfName(kMotionFieldNames, line.Word(at))) < 0)
    {
        reason = "wants rotation, gravity, user-acceleration or attitude after 'motion'";
        return false;
    }
    const size_t count = event.element == int(MotionField::kAttitude) ? 4 : 3;
    return line.Numbers(at + 1, count, -kAnyValue, kAnyValue, event.values, reason);
}

// What the parser remembers of a connected controller, to refuse later lines about elements it
// lacks.
struct ControllerState
{
    bool extended;
    bool withMotion;
};

// Handles a line whose second word is "controller". `connected` holds the state as of this line:
// connect adds an entry, disconnect erases it and the other events need it present, so lines must
// be parsed in script order. A number may be connected again after its disconnect.
bool ParseControllerLine(
    const LineReader& line, std::map<int, ControllerState>& connected, ScriptedSensorEvent& event, std::string& reason)
{
    if (line.Count() < 4 || !ParseInteger(line.Word(2), event.controller))
    {
        reason = "wants 'controller <number> <what>'";
        return false;
    }
    const std::string& what = line.Word(3);
    const auto found = connected.find(event.controller);
    if (what == "connect")
    {
        event.kind = SensorEventKind::kConnect;
        const bool profile = line.Count() >= 5 && (line.Word(4) == "gamepad" || line.Word(4) == "extended");
        const bool motion = line.Count() == 6 && line.Word(5) == "motion";
        // Five words mean no motion, and a sixth must be "motion": "1 controller 0 connect
        // extended motion" passes, while a seventh word leaves `motion` false and is refused.
        if (!profile || (line.Count() != 5 && !motion))
        {
            reason = "wants 'connect gamepad|extended [motion]'";
            return false;
        }
        if (found != connected.end())
        {
            reason = "controller " + line.Word(2) + " is already connected";
            return false;
        }
        event.element = line.Word(4) == "extended" ? 1 : 0;
        event.withMotion = motion;
        connected[event.controller] = {event.element == 1, motion};
        return true;
    }
    if (found == connected.end())
    {
        reason = "controller " + line.Word(2) + " is not connected";
        return false;
    }
    const ControllerState state = found->second;
    if (what == "disconnect" || what == "pause")
    {
        event.kind = what == "pause" ? SensorEventKind::kPause : SensorEventKind::kDisconnect;
        if (line.Count() != 4)
        {
            reason = "wants nothing after '" + what + "'";
            return false;
        }
        if (event.kind == SensorEventKind::kDisconnect)
            connected.erase(found);
        return true;
    }
    if (what == "thumbstick")
    {
        event.kind = SensorEventKind::kThumbstick;
        // 0 is left and 1 is right, as Apply reads them; a missing or unknown side gives -1.
        event.element = line.Count() > 4 ? (line.Word(4) == "left" ? 0 : line.Word(4) == "right" ? 1 : -1) : -1;
        if (event.element < 0)
        {
            reason = "wants left or right after 'thumbstick'";
            return false;
        }
        if (!state.extended)
        {
            reason = "controller " + line.Word(2) + " is a gamepad, which has no thumbsticks";
            return false;
        }
        return line.Numbers(5, 2, -1.0, 1.0, event.values, reason);
    }
    if (what == "dpad")
    {
        event.kind = SensorEventKind::kDpad;
        return line.Numbers(4, 2, -1.0, 1.0, event.values, reason);
    }
    if (what == "button")
    {
        event.kind = SensorEventKind::kButton;
        if (line.Count() < 5 || (event.element = IndexOfName(kButtonNames, line.Word(4))) < 0)
        {
            reason = "wants a button of a, b, x, y, left-shoulder, right-shoulder, left-trigger, right-trigger";
            return false;
        }
        const bool trigger
            = event.element == int(GamepadButton::kLeftTrigger) || event.element == int(GamepadButton::kRightTrigger);
        // Triggers need the extended profile; the other six buttons work on both.
        if (trigger && !state.extended)
        {
            reason = "controller " + line.Word(2) + " is a gamepad, which has no triggers";
            return false;
        }
        return line.Numbers(5, 1, 0.0, 1.0, event.values, reason);
    }
    if (what == "motion")
    {
        event.kind = SensorEventKind::kControllerMotion;
        if (!state.withMotion)
        {
            reason = "controller " + line.Word(2) + " was connected without motion";
            return false;
        }
        return ParseMotion(line, 4, event, reason);
    }
    reason = "unknown controller event '" + what + "'";
    return false;
}

bool ParseLine(
    const LineReader& line, std::map<int, ControllerState>& connected, ScriptedSensorEvent& event, std::string& reason)
{
    // ParseNumber has already refused "nan", so the comparison with 0 is enough to catch the
    // remaining bad times.
    if (line.Count() < 2 || !ParseNumber(line.Word(0), event.time) || event.time < 0.0)
    {
        reason = "wants '<seconds> <sensor or controller> ...', the seconds a number of 0 or more";
        return false;
    }
    const std::string& source = line.Word(1);
    if (source == "accelerometer" || source == "gyroscope")
    {
        event.kind = source == "gyroscope" ? SensorEventKind::kGyroscope : SensorEventKind::kAccelerometer;
        return line.Numbers(2, 3, -kAnyValue, kAnyValue, event.values, reason);
    }
    if (source == "motion")
    {
        event.kind = SensorEventKind::kMotion;
        return ParseMotion(line, 2, event, reason);
    }
    if (source == "controller")
        return ParseControllerLine(line, connected, event, reason);
    reason = "unknown sensor '" + source + "'";
    return false;
}

MotionVector VectorOf(const double* values)
{
    return {values[0], values[1], values[2]};
}

// Sets one field and leaves the rest, so a full motion state builds up over several events.
void ApplyMotion(const ScriptedSensorEvent& event, DeviceMotion& motion)
{
    switch (MotionField(event.element))
    {
    case MotionField::kRotation:
        motion.rotationRate = VectorOf(event.values);
        break;
    case MotionField::kGravity:
        motion.gravity = VectorOf(event.values);
        break;
    case MotionField::kUserAcceleration:
        motion.userAcceleration = VectorOf(event.values);
        break;
    case MotionField::kAttitude:
        // The script gives the attitude in the order x, y, z, w.
        motion.attitude = {event.values[0], event.values[1], event.values[2], event.values[3]};
        break;
    }
}
} // namespace

// Stops at the first refused line. Events are appended to `events` as they are parsed, so after a
// false return it still holds those from the lines before.
bool ParseSensorScript(const std::string& text, std::vector<ScriptedSensorEvent>& events, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    double lastTime = 0.0;
    std::map<int, ControllerState> connected;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // Blank lines and # comments are skipped but still counted, so the number in an error
        // matches the text. The "\r" lets an empty line with a Windows ending count as blank.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        ScriptedSensorEvent event {};
        std::string reason;
        // Equal times pass and keep their script order; 2.0 after 2.5 is refused. Play needs this
        // order, since it stops at the first event that is not yet due.
        if (ParseLine(LineReader(line), connected, event, reason) && event.time < lastTime)
            reason = "time goes back";
        // The reason, not ParseLine's result, decides the refusal, so each path that returns false
        // must set one.
        if (!reason.empty())
        {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        lastTime = event.time;
        events.push_back(event);
    }
    return true;
}

// One event of a kind is enough for its sensor to exist from the start. A controller's motion has
// its own kind and does not count as device motion.
SensorHardware SensorHardwareOf(const std::vector<ScriptedSensorEvent>& events)
{
    SensorHardware hardware;
    for (const ScriptedSensorEvent& event : events)
    {
        hardware.accelerometer = hardware.accelerometer || event.kind == SensorEventKind::kAccelerometer;
        hardware.gyroscope = hardware.gyroscope || event.kind == SensorEventKind::kGyroscope;
        hardware.deviceMotion = hardware.deviceMotion || event.kind == SensorEventKind::kMotion;
    }
    return hardware;
}

SensorScriptPlayer::SensorScriptPlayer(std::vector<ScriptedSensorEvent> events)
    : m_Events(std::move(events))
{
    const SensorHardware hardware = SensorHardwareOf(m_Events);
    // Must come before playback, because samples and readings for an absent sensor are dropped.
    SetMotionHardware(hardware.accelerometer, hardware.gyroscope, hardware.deviceMotion);
}

// Catches up on all events due by `now`: with events at 0, 0.5 and 2, Play(1) applies the first
// two and leaves the third for a later call.
void SensorScriptPlayer::Play(double now)
{
    while (!Finished() && m_Events[m_Next].time <= now)
        Apply(m_Events[m_Next++]);
}

void SensorScriptPlayer::Apply(const ScriptedSensorEvent& event)
{
    // Looked up for all kinds, though the sensor events and connect do not use it.
    GameController* controller = nullptr;
    if (const auto found = m_Controllers.find(event.controller); found != m_Controllers.end())
        controller = found->second.get();
    switch (event.kind)
    {
    case SensorEventKind::kAccelerometer:
        // The sample carries its scripted time, even when Play runs later than that.
        MotionManager::DeliverAccelerometerSample({VectorOf(event.values), event.time});
        return;
    case SensorEventKind::kGyroscope:
        SetGyroReading({VectorOf(event.values)});
        return;
    case SensorEventKind::kMotion:
        // SetDeviceMotionReading takes a whole reading, so m_Motion gathers the fields: a gravity
        // event keeps the rotation rate set before it.
        ApplyMotion(event, m_Motion);
        SetDeviceMotionReading(m_Motion);
        return;
    case SensorEventKind::kConnect:
        // The reference kept under the script's number is how later events reach this controller.
        m_Controllers[event.controller] = ConnectGameController(event.element == 1, event.withMotion);
        return;
    default:
        break;
    }
    // The parse checked that the controller is connected.
    if (controller == nullptr)
        return;
    switch (event.kind)
    {
    case SensorEventKind::kDisconnect:
        // Leaves the global list first, while the map entry still holds the reference that
        // identifies the controller.
        DisconnectGameController(m_Controllers[event.controller]);
        m_Controllers.erase(event.controller);
        break;
    case SensorEventKind::kThumbstick:
        (event.element == 0 ? controller->leftThumbstickX : controller->rightThumbstickX) = float(event.values[0]);
        (event.element == 0 ? controller->leftThumbstickY : controller->rightThumbstickY) = float(event.values[1]);
        break;
    case SensorEventKind::kDpad:
        controller->dpadX = float(event.values[0]);
        controller->dpadY = float(event.values[1]);
        break;
    case SensorEventKind::kButton:
        controller->buttons[event.element] = float(event.values[0]);
        break;
    case SensorEventKind::kPause:
        // The paused handler runs here, inside Play, before the next event is applied.
        PressGameControllerPause(m_Controllers[event.controller]);
        break;
    case SensorEventKind::kControllerMotion:
        // Each controller gathers its own motion fields, apart from the device's m_Motion.
        ApplyMotion(event, controller->motion);
        break;
    default:
        break;
    }
}
