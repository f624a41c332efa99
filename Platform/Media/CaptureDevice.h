#pragma once

#include "Platform/Media/MediaTime.h"

#include <string>
#include <vector>

// A range of frame rates a capture format supports, with its frame durations (the minimum
// duration belongs to the maximum rate).
struct FrameRateRange
{
    double minFrameRate;
    double maxFrameRate;
    MediaTime minFrameDuration;
    MediaTime maxFrameDuration;
};
FrameRateRange MakeFrameRateRange(double minRate, double maxRate);

struct CaptureDeviceFormat
{
    std::vector<FrameRateRange> videoSupportedFrameRateRanges;
};

// A camera as a test describes it: the session presets it can take, its active format, which
// optional selectors it answers and whether it can be locked for configuration. Main thread.
class CaptureDevice
{
public:
    explicit CaptureDevice(std::string uniqueID);

    const std::string& UniqueID() const { return m_UniqueID; }

    // Empty: every preset.
    void SetSupportedPresets(std::vector<std::string> presets) { m_Presets = std::move(presets); }
    bool SupportsPreset(const std::string& preset) const;

    bool RespondsToActiveFormat() const { return m_RespondsToActiveFormat; }
    void SetRespondsToActiveFormat(bool responds) { m_RespondsToActiveFormat = responds; }
    // Null when the device has none.
    const CaptureDeviceFormat* ActiveFormat() const { return m_HasActiveFormat ? &m_ActiveFormat : nullptr; }
    void SetActiveFormat(CaptureDeviceFormat format);
    void ClearActiveFormat() { m_HasActiveFormat = false; }

    bool LockForConfiguration();
    void UnlockForConfiguration() { m_Locked = false; }
    bool IsLocked() const { return m_Locked; }
    void SetLockable(bool lockable) { m_Lockable = lockable; }

    bool RespondsToFrameDurationSelectors() const { return m_RespondsToFrameDurations; }
    void SetRespondsToFrameDurationSelectors(bool responds) { m_RespondsToFrameDurations = responds; }
    // Only while locked; otherwise ignored, as the system raises on it.
    void SetActiveVideoMinFrameDuration(MediaTime duration);
    void SetActiveVideoMaxFrameDuration(MediaTime duration);
    MediaTime ActiveVideoMinFrameDuration() const { return m_MinFrameDuration; }
    MediaTime ActiveVideoMaxFrameDuration() const { return m_MaxFrameDuration; }

    // Whether an input can be made for the device (a camera in use elsewhere cannot).
    bool IsAvailable() const { return m_Available; }
    void SetAvailable(bool available) { m_Available = available; }

private:
    std::string m_UniqueID;
    std::vector<std::string> m_Presets;
    CaptureDeviceFormat m_ActiveFormat;
    MediaTime m_MinFrameDuration = MediaTimeInvalid();
    MediaTime m_MaxFrameDuration = MediaTimeInvalid();
    bool m_HasActiveFormat = false;
    bool m_RespondsToActiveFormat = true;
    bool m_RespondsToFrameDurations = true;
    bool m_Lockable = true;
    bool m_Locked = false;
    bool m_Available = true;
};
