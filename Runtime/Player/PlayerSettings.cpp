/*
 * Holds the player's project-wide settings, moves them through serialization and answers a few
 * questions derived from them. Loading goes through the Transfer template, CheckConsistency brings
 * two of the values into range, and OnAfterLoad puts the default cursor into effect. Facts about
 * the graphics device come through a table of hooks, and a missing hook counts as "no". Other code
 * reaches the single instance through the game manager slot.
 */
#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/CursorState.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>

RADIR_IMPLEMENT_OBJECT_CLASS(PlayerSettings)
RADIR_IMPLEMENT_RUN_TRANSFER(PlayerSettings)

namespace
{
// Replaced as a whole by SetPlayerSettingsGraphicsHooks, so a function left null in the new table
// is gone even if the old one had it.
PlayerSettingsGraphicsHooks gGraphicsHooks;

// Without the hook the device counts as not created, which keeps OnAfterLoad from setting a cursor
// too early.
bool IsGraphicsDeviceCreated()
{
    return gGraphicsHooks.isDeviceCreated != nullptr && gGraphicsHooks.isDeviceCreated();
}
} // namespace

void SetPlayerSettingsGraphicsHooks(const PlayerSettingsGraphicsHooks& hooks)
{
    gGraphicsHooks = hooks;
}

const PlayerSettingsGraphicsHooks& GetPlayerSettingsGraphicsHooks()
{
    return gGraphicsHooks;
}

// The strings are the serialized names and differ from the member names, so a member can be
// renamed freely but its string cannot. The closing Align belongs to the layout of this struct,
// which is why the caller adds none after it.
template<class TransferFunction> void AspectRatios::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(ratio4x3, "4:3");
    transfer.Transfer(ratio5x4, "5:4");
    transfer.Transfer(ratio16x10, "16:10");
    transfer.Transfer(ratio16x9, "16:9");
    transfer.Transfer(others, "Others");
    transfer.Align();
}

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

PlayerSettings::~PlayerSettings() = default;

// Maps field names found in older data, given first, to the names Transfer uses now, given second.
// Data that stores "iPhoneBundleVersion", for example, is read into bundleVersion. The second name
// has to match the string in Transfer exactly, or the old value is lost on reading.
void PlayerSettings::InitializeClass()
{
    TypeTreeReadTransfer::RegisterFieldRename(kClassName, "defaultWebScreenWidth", "defaultScreenWidthWeb");
    TypeTreeReadTransfer::RegisterFieldRename(kClassName, "defaultWebScreenHeight", "defaultScreenHeightWeb");
    TypeTreeReadTransfer::RegisterFieldRename(kClassName, "iPhoneBundleIdentifier", "bundleIdentifier");
    TypeTreeReadTransfer::RegisterFieldRename(kClassName, "iPhoneBundleVersion", "bundleVersion");
    TypeTreeReadTransfer::RegisterFieldRename(kClassName, "enableHWStatistics", "submitAnalytics");
}

// Applies the cursor if the settings object already exists at this point. Unlike OnAfterLoad it
// does not ask whether the graphics device has been created.
void PlayerSettings::PostInitializeClass()
{
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->ApplyDefaultCursor();
}

void PlayerSettings::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    // Only load modes 1 and 2 touch the cursor, and only once the device exists. In any other case
    // the settings load normally and the current cursor stays as it is.
    if ((int(mode) == 1 || int(mode) == 2) && IsGraphicsDeviceCreated())
        ApplyDefaultCursor();
}

void PlayerSettings::ApplyDefaultCursor() const
{
    // The reference is resolved at the time of the call, so a cursor changed in the settings shows
    // up only after this method runs again.
    CursorState::SetDefaultCursor(DereferencePPtr(defaultCursor.GetInstanceID()), cursorHotspot);
}

// Forces stored numbers into the range the code knows instead of rejecting the data: a rendering
// path of 7 becomes 3 and -1 becomes 0, while a color space of 2 becomes 1.
void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 3);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

void PlayerSettings::Reset()
{
    Super::Reset();
    // The cast limits the assignment to the PlayerSettingsOptions base, so those options return to
    // their defaults in one step while the object's identity and manager state are left to
    // Super::Reset. An option added to that struct is covered without a change here.
    static_cast<PlayerSettingsOptions&>(*this) = PlayerSettingsOptions {};
}

// Gives the color space to use, not the one stored: a setting of 1 yields 0 when the device lacks
// sRGB support or the hook is missing. The stored value stays, so the answer can change once the
// hooks are installed.
int PlayerSettings::GetDesiredColorSpace() const
{
    const bool sRGB = gGraphicsHooks.supportsSRGB != nullptr && gGraphicsHooks.supportsSRGB();
    return sRGB ? m_ActiveColorSpace : 0;
}

// Orientation 2 is landscape right and 3 is landscape left. Any other number outside 0 to 3 logs
// an error against this object and counts as not allowed.
bool PlayerSettings::GetAutorotationAllowed(int orientation) const
{
    switch (orientation)
    {
    case 0:
        return allowedAutorotateToPortrait;
    case 1:
        return allowedAutorotateToPortraitUpsideDown;
    case 2:
        return allowedAutorotateToLandscapeRight;
    case 3:
        return allowedAutorotateToLandscapeLeft;
    default:
        RADIR_LOG_ERROR_OBJECT("orientation out of range", GetInstanceID());
        return false;
    }
}

// One template describes the layout for every transfer type, so reading and writing cannot drift
// apart. The order of the calls and the places of the Align calls are part of the stored format:
// moving, adding or dropping one shifts the fields after it for a transfer that goes by position.
template<class TransferFunction> void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Set before the fields of this class, so the transfer knows the version when it reaches them.
    transfer.SetVersion(kClassVersion);

    transfer.Transfer(androidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(useOnDemandResources, "useOnDemandResources");
    transfer.Align();
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    transfer.Transfer(defaultCursor, "defaultCursor");
    // The hotspot travels through a proxy built on cursorHotspot. Nothing is copied back
    // afterwards, so a read reaches the member through the proxy itself.
    Vector2fTransferProxy hotspot {cursorHotspot};
    transfer.Transfer(hotspot, "cursorHotspot", 0x200000);
    transfer.Transfer(reservedFlag, "m_ReservedFlag");
    transfer.Align();
    transfer.Transfer(m_VirtualRealitySplashScreen, "m_VirtualRealitySplashScreen");

    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    transfer.Align();

    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(iosAppInBackgroundBehavior, "iosAppInBackgroundBehavior");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(iosAllowHTTPDownload, "iosAllowHTTPDownload");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(disableDepthAndStencilBuffers, "disableDepthAndStencilBuffers");
    transfer.Align();

    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // This name and the next contain spaces, unlike their members. They are the stored names, so
    // tidying them would break the match with existing data.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(submitAnalytics, "submitAnalytics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(bakeCollisionMeshes, "bakeCollisionMeshes");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    transfer.Transfer(useMacAppStoreValidation, "useMacAppStoreValidation");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    transfer.Transfer(allowFullscreenSwitch, "allowFullscreenSwitch");
    transfer.Align();

    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11FullscreenMode, "d3d11FullscreenMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Align();
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(xboxEnablePIXSampling, "xboxEnablePIXSampling");
    transfer.Align();
    transfer.Transfer(n3dsDisableStereoscopicView, "n3dsDisableStereoscopicView");
    transfer.Transfer(n3dsEnableSharedListOpt, "n3dsEnableSharedListOpt");
    transfer.Transfer(n3dsEnableVSync, "n3dsEnableVSync");
    transfer.Transfer(uiUse16BitDepthBuffer, "uiUse16BitDepthBuffer");
    transfer.Transfer(ignoreAlphaClear, "ignoreAlphaClear");
    transfer.Align();

    transfer.Transfer(xboxOneResolution, "xboxOneResolution");
    transfer.Transfer(ps3SplashScreen, "ps3SplashScreen");
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    transfer.Transfer(psp2PowerMode, "psp2PowerMode");
    transfer.Transfer(psp2AcquireBGM, "psp2AcquireBGM");
    transfer.Align();
    transfer.Transfer(wiiUTVResolution, "wiiUTVResolution");
    transfer.Transfer(wiiUGamePadMSAA, "wiiUGamePadMSAA");
    transfer.Transfer(wiiUSupportsNunchuk, "wiiUSupportsNunchuk");
    transfer.Transfer(wiiUSupportsClassicController, "wiiUSupportsClassicController");
    transfer.Transfer(wiiUSupportsBalanceBoard, "wiiUSupportsBalanceBoard");
    transfer.Transfer(wiiUSupportsMotionPlus, "wiiUSupportsMotionPlus");
    transfer.Transfer(wiiUSupportsProController, "wiiUSupportsProController");
    transfer.Transfer(wiiUAllowScreenCapture, "wiiUAllowScreenCapture");
    transfer.Align();
    transfer.Transfer(wiiUControllerCount, "wiiUControllerCount");

    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    // This name and bundleVersion are targets of the renames in InitializeClass, as are
    // submitAnalytics and the two web screen sizes. Changing one means changing both places.
    transfer.Transfer(bundleIdentifier, "bundleIdentifier");
    transfer.Transfer(bundleVersion, "bundleVersion");
    transfer.Transfer(preloadedAssets, "preloadedAssets");
    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Transfer(xboxOneDisableKinectGpuReservation, "xboxOneDisableKinectGpuReservation");
    transfer.Align();
    transfer.Transfer(virtualRealitySupported, "virtualRealitySupported");
    transfer.Align();
    transfer.Transfer(cloudProjectId, "cloudProjectId");
    transfer.Transfer(projectName, "projectName");
    transfer.Transfer(organizationId, "organizationId");
    transfer.Transfer(cloudEnabled, "cloudEnabled");
}

// Dereferences the slot without a test, so it may be called only once the settings manager exists.
// Code that can run earlier, as PostInitializeClass does, takes the pointer version and checks it.
// The static_cast relies on this slot holding a PlayerSettings.
PlayerSettings& GetPlayerSettings()
{
    return *static_cast<PlayerSettings*>(GetGameManager(kPlayerSettingsSlot));
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetGameManagerPtr(kPlayerSettingsSlot));
}
