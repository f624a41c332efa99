#pragma once

#include "Runtime/ObjectModel/InstanceID.h"

class LowerResBlitTexture;

#include <vector>

// A screen resolution as the platform reports it.
struct ScreenResolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

// The engine's view of the screen: size, density, resolution requests, orientation, cursor and
// sleep timeout. The engine knows only this base; the host installs its platform subclass, which
// answers from the display. Main thread.
class ScreenManager
{
public:
    enum Orientation
    {
        kPortrait = 1,
        kPortraitUpsideDown = 2,
        kLandscapeLeft = 3,
        kLandscapeRight = 4,
        kAutoRotation = 5,
    };
    enum OrientationBits
    {
        kAllowPortrait = 1,
        kAllowPortraitUpsideDown = 2,
        kAllowLandscapeLeft = 4,
        kAllowLandscapeRight = 8,
    };

    ScreenManager() = default;
    virtual ~ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    virtual void RequestResolution(int width, int height, int fullscreen, int refreshRate);
    // Applies a pending request; false when nothing was requested.
    virtual bool ApplyPendingRequest();
    virtual bool SetResolutionNow(int width, int height, bool fullscreen, int refreshRate);
    virtual void PrepareDisplayRendering(int /*display*/) { }
    virtual std::vector<ScreenResolution> GetSupportedResolutions() const { return {}; }
    virtual ScreenResolution GetCurrentResolution() const;
    virtual ScreenResolution GetCurrentResolutionFromSize(int width, int height) const;
    virtual bool CursorMayBeShown() const { return true; }
    virtual void SetCursorVisible(bool /*visible*/) { }
    virtual int GetCursorLockState() const { return 0; }
    virtual void SetCursorLock(bool /*locked*/) { }
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int /*timeout*/) { }
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void ReRequestCurrentResolution();
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullscreen() const { return m_Fullscreen; }
    virtual bool IsStereoOutput() const { return false; }
    virtual void RequestOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    virtual void EnableOrientations(int bits, bool enable);

    // Non-virtual.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    // The player settings' "allowedAutorotateTo..." flags as orientation bits.
    void ApplyPlayerOrientationSettings(bool portrait, bool portraitUpsideDown, bool landscapeRight,
        bool landscapeLeft);
    // The player settings' "defaultScreenOrientation" (0-3; 4, automatic rotation, requests nothing).
    void ApplyDefaultOrientation(int setting);
    // The player pausing clears the window and lock flags; quitting also shows the cursor.
    void OnPlayerPause();
    void OnPlayerQuit();
    // The texture through which the host presents a frame rendered at a lower resolution,
    // made on first use (and again after the engine destroyed it with the other objects).
    LowerResBlitTexture& GetLowerResBlitTexture();

    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    int GetAllowedOrientations() const { return m_AllowedOrientations; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }

protected:
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_RequestedFullscreen = -1;
    int m_RequestedRefreshRate = -1;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_Fullscreen = false;
    int m_AllowedOrientations = 0;
    int m_ScreenOrientation = kPortrait;
    int m_RequestedOrientation = 0;
    InstanceID m_LowerResBlitTexture = 0;

private:
    // Requested values with the current ones where -1.
    void FillRequest(int& width, int& height, bool& fullscreen, int& refreshRate) const;
};

// The one screen manager; null until the host installs its subclass. The caller keeps ownership.
ScreenManager* GetScreenManagerPtr();
ScreenManager& GetScreenManager();
void SetScreenManager(ScreenManager* manager);
