/*
 * Keeps the global screen manager pointer and the base behaviour that platform subclasses inherit
 * or override. Resolution changes are deferred: RequestResolution stores values, and
 * ApplyPendingRequest later completes them with the current ones and passes them to
 * SetResolutionNow. In the request fields -1 means "not requested".
 */
#include "Runtime/Texturing/ScreenManager.h"

#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Texturing/LowerResBlitTexture.h"

namespace
{
ScreenManager* s_ScreenManager = nullptr;
}

ScreenManager* GetScreenManagerPtr()
{
    return s_ScreenManager;
}

// Needs an installed manager; use GetScreenManagerPtr where it may still be null.
ScreenManager& GetScreenManager()
{
    return *s_ScreenManager;
}

void SetScreenManager(ScreenManager* manager)
{
    s_ScreenManager = manager;
}

void ScreenManager::RequestResolution(int width, int height, int fullscreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreen = fullscreen;
    m_RequestedRefreshRate = refreshRate;
}

// With 1280 requested as width and the rest at -1, a 1920x1080 window yields 1280x1080, still
// windowed. A requested fullscreen value counts as fullscreen only if it is 1.
void ScreenManager::FillRequest(int& width, int& height, bool& fullscreen, int& refreshRate) const
{
    width = m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth();
    height = m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight();
    fullscreen = m_RequestedFullscreen != -1 ? m_RequestedFullscreen == 1 : IsFullscreen();
    refreshRate = m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : GetCurrentResolution().refreshRate;
}

bool ScreenManager::ApplyPendingRequest()
{
    if (m_RequestedWidth == -1 && m_RequestedHeight == -1 && m_RequestedFullscreen == -1
        && m_RequestedRefreshRate == -1)
        return false;
    int width, height, refreshRate;
    bool fullscreen;
    FillRequest(width, height, fullscreen, refreshRate);
    SetResolutionNow(width, height, fullscreen, refreshRate);
    // Clearing all four ends the request. The true below means that one was pending;
    // SetResolutionNow's own result is not passed on.
    m_RequestedWidth = m_RequestedHeight = m_RequestedFullscreen = m_RequestedRefreshRate = -1;
    return true;
}

bool ScreenManager::SetResolutionNow(int, int, bool, int)
{
    return false;
}

ScreenResolution ScreenManager::GetCurrentResolution() const
{
    return GetCurrentResolutionFromSize(GetWidth(), GetHeight());
}

ScreenResolution ScreenManager::GetCurrentResolutionFromSize(int width, int height) const
{
    return {width, height, 0};
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    // Stored first, so an override of CursorMayBeShown that reads the flag sees the new value.
    m_CursorInsideWindow = inside;
    SetCursorVisible(CursorMayBeShown() && GetCursorLockState() != 1);
}

void ScreenManager::ReRequestCurrentResolution()
{
    int width, height, refreshRate;
    bool fullscreen;
    FillRequest(width, height, fullscreen, refreshRate);
    // Fullscreen is now 0 or 1, never -1, so the base version leaves a request pending even if
    // none was before.
    RequestResolution(width, height, fullscreen ? 1 : 0, refreshRate);
}

void ScreenManager::EnableOrientations(int bits, bool enable)
{
    m_AllowedOrientations = enable ? (m_AllowedOrientations | bits) : (m_AllowedOrientations & ~bits);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetCursorLock(false);
}

void ScreenManager::ApplyPlayerOrientationSettings(
    bool portrait, bool portraitUpsideDown, bool landscapeRight, bool landscapeLeft)
{
    EnableOrientations(kAllowPortrait, portrait);
    EnableOrientations(kAllowPortraitUpsideDown, portraitUpsideDown);
    EnableOrientations(kAllowLandscapeRight, landscapeRight);
    EnableOrientations(kAllowLandscapeLeft, landscapeLeft);
}

void ScreenManager::ApplyDefaultOrientation(int setting)
{
    // The setting's order differs from the enum's: setting 2 requests kLandscapeRight (4) and
    // setting 3 requests kLandscapeLeft (3).
    static constexpr int kRequested[4] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft};
    if (setting >= 0 && setting < 4)
        RequestOrientation(kRequested[setting]);
}

void ScreenManager::OnPlayerPause()
{
    // The flags are written directly, so pausing does not call SetCursorLock; OnPlayerQuit
    // releases the lock itself.
    m_CursorInsideWindow = false;
    m_AllowCursorLock = false;
}

void ScreenManager::OnPlayerQuit()
{
    OnPlayerPause();
    SetCursorVisible(true);
    SetCursorLock(false);
}

LowerResBlitTexture& ScreenManager::GetLowerResBlitTexture()
{
    // Keeping an id instead of a pointer lets the lookup give null after the texture is destroyed,
    // which leads to a new one below.
    if (auto* texture = static_cast<LowerResBlitTexture*>(Object::IDToPointer(m_LowerResBlitTexture)))
        return *texture;
    LowerResBlitTexture* texture = LowerResBlitTexture::Create();
    m_LowerResBlitTexture = texture->GetInstanceID();
    return *texture;
}
