/*
 * Models a camera whose settings a test can read back, and derives frame durations from frame
 * rates. Frame durations change only between a successful LockForConfiguration and the unlock.
 */
#include "Platform/Media/CaptureDevice.h"

#include <algorithm>
#include <cmath>

FrameRateRange MakeFrameRateRange(double minRate, double maxRate)
{
    // Durations in 1/600 s, the timescale that holds the usual rates exactly.
    constexpr int32_t kTimescale = 600;
    // A rate of 30 gives 20/600 s and 15 gives 40/600 s. A rate of zero or less has no duration,
    // which also avoids the division by zero.
    const auto duration = [](double rate)
    { return rate > 0.0 ? MakeMediaTime(int64_t(std::lround(kTimescale / rate)), kTimescale) : MediaTimeInvalid(); };
    return FrameRateRange {minRate, maxRate, duration(maxRate), duration(minRate)};
}

CaptureDevice::CaptureDevice(std::string uniqueID)
    : m_UniqueID(std::move(uniqueID))
{
}

bool CaptureDevice::SupportsPreset(const std::string& preset) const
{
    return m_Presets.empty() || std::find(m_Presets.begin(), m_Presets.end(), preset) != m_Presets.end();
}

void CaptureDevice::SetActiveFormat(CaptureDeviceFormat format)
{
    m_ActiveFormat = std::move(format);
    m_HasActiveFormat = true;
}

bool CaptureDevice::LockForConfiguration()
{
    // Locks do not nest: one unlock ends them all, and a refused attempt also drops a lock already
    // held.
    m_Locked = m_Lockable;
    return m_Locked;
}

void CaptureDevice::SetActiveVideoMinFrameDuration(MediaTime duration)
{
    if (m_Locked)
        m_MinFrameDuration = duration;
}

void CaptureDevice::SetActiveVideoMaxFrameDuration(MediaTime duration)
{
    if (m_Locked)
        m_MaxFrameDuration = duration;
}
