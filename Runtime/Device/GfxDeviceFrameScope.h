#pragma once

class GfxDevice;

// Work done outside the player loop's frame (a script's render, a probe capture, a shader
// warm-up) needs an open device frame; the scope opens one when none is open and closes only a
// frame it opened itself.
class GfxDeviceFrameScope
{
public:
    explicit GfxDeviceFrameScope(GfxDevice& device);
    ~GfxDeviceFrameScope();
    GfxDeviceFrameScope(const GfxDeviceFrameScope&) = delete;
    GfxDeviceFrameScope& operator=(const GfxDeviceFrameScope&) = delete;

    // False when the frame this scope opened left the device unusable; that frame is closed already.
    bool IsValid() const { return m_Valid; }

private:
    GfxDevice& m_Device;
    bool m_Began = false;
    bool m_Valid = true;
};
