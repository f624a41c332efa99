#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

class Texture2D;

// The texture classes live in the texturing layer above this library: a reference to one is
// stored under the name its type tree carries.
template<> inline const char* TypeNameOf<PPtr<Texture2D>>()
{
    return "PPtr<Texture2D>";
}

// The screen shapes a build accepts. In memory "Others" comes first; files store it last.
struct AspectRatios
{
    bool others = true;
    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;

    static const char* GetTypeString() { return "AspectRatios"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The options that Reset restores, one member per stored field, named after it. Most exist only
// to keep the stored format of other platforms complete; the comments mark the ones read here.
struct PlayerSettingsOptions
{
    bool androidProfiler = false;
    int32_t defaultScreenOrientation = 4; // 4 automatic rotation, else the fixed orientation
    int32_t targetDevice = 2;
    bool useOnDemandResources = false;
    int32_t accelerometerFrequency = 60; // read by the host
    PPtr<Texture2D> defaultCursor;
    Vector2f cursorHotspot;
    bool reservedFlag = false;
    PPtr<Texture2D> m_VirtualRealitySplashScreen;
    int32_t defaultScreenWidth = 1024;
    int32_t defaultScreenHeight = 768;
    int32_t defaultScreenWidthWeb = 960;
    int32_t defaultScreenHeightWeb = 600;
    int32_t m_RenderingPath = 1;
    int32_t m_MobileRenderingPath = 1; // the cameras' rendering path
    int32_t m_ActiveColorSpace = 0; // 0 gamma, 1 linear
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_Stereoscopic3D = false;
    int32_t iosShowActivityIndicatorOnLoading = -1;
    int32_t androidShowActivityIndicatorOnLoading = -1;
    int32_t iosAppInBackgroundBehavior = 0; // read by the host
    int32_t displayResolutionDialog = 1;
    bool iosAllowHTTPDownload = true;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true; // read by the host
    bool use32BitDisplayBuffer = true;
    bool disableDepthAndStencilBuffers = false; // read by the host
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false; // read by the audio code
    bool prepareIOSForRecording = false; // read by the audio code
    bool submitAnalytics = true; // gates the hardware-statistics report
    bool usePlayerLog = true;
    bool bakeCollisionMeshes = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool useMacAppStoreValidation = false;
    bool gpuSkinning = false; // read by the skinning code
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    bool allowFullscreenSwitch = true;
    int32_t macFullscreenMode = 2;
    int32_t d3d9FullscreenMode = 1;
    int32_t d3d11FullscreenMode = 1;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    bool xboxEnablePIXSampling = false;
    bool n3dsDisableStereoscopicView = false;
    bool n3dsEnableSharedListOpt = true;
    bool n3dsEnableVSync = false;
    bool uiUse16BitDepthBuffer = false;
    bool ignoreAlphaClear = false;
    int32_t xboxOneResolution = 0;
    int32_t videoMemoryForVertexBuffers = 0;
    int32_t psp2PowerMode = 0;
    bool psp2AcquireBGM = true;
    int32_t wiiUTVResolution = 0;
    int32_t wiiUGamePadMSAA = 1;
    bool wiiUSupportsNunchuk = false;
    bool wiiUSupportsClassicController = false;
    bool wiiUSupportsBalanceBoard = false;
    bool wiiUSupportsMotionPlus = false;
    bool wiiUSupportsProController = false;
    bool wiiUAllowScreenCapture = true;
    int32_t wiiUControllerCount = 0;
    CoreString bundleIdentifier {"com.Company.ProductName"}; // reported by the hardware statistics
    CoreString bundleVersion {"1.0"};
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;
    bool xboxOneDisableKinectGpuReservation = false;
    bool virtualRealitySupported = false;
    bool cloudEnabled = false;
};

// What the settings ask of the graphics layer, which installs it once it exists; a missing
// function answers "no device" or "no sRGB support".
struct PlayerSettingsGraphicsHooks
{
    bool (*isDeviceCreated)() = nullptr;
    bool (*supportsSRGB)() = nullptr;
};
void SetPlayerSettingsGraphicsHooks(const PlayerSettingsGraphicsHooks& hooks);
const PlayerSettingsGraphicsHooks& GetPlayerSettingsGraphicsHooks();

// The project's player options (global manager slot 0). Loaded first of all managers and
// read-only afterwards; main thread.
class PlayerSettings : public GlobalGameManager, public PlayerSettingsOptions
{
    RADIR_OBJECT_CLASS(PlayerSettings, GlobalGameManager, 129)

public:
    static constexpr int kClassVersion = 1;

    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);
    ~PlayerSettings() override;

    // Class callbacks: former field names; the default cursor once graphics are up.
    static void InitializeClass();
    static void PostInitializeClass();

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetAfterAdd() override { }

    // "m_ActiveColorSpace" where the device can show it, else gamma (0).
    int GetDesiredColorSpace() const;
    // Orientation 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape left.
    bool GetAutorotationAllowed(int orientation) const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    bool GetSubmitAnalytics() const { return submitAnalytics; }
    void ApplyDefaultCursor() const;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

    CoreString companyName;
    CoreString productName;
    PPtr<Texture2D> ps3SplashScreen;
    AspectRatios m_SupportedAspectRatios;
    dynamic_array<PPtr<Object>> preloadedAssets
        = dynamic_array<PPtr<Object>>(kMemManager); // kept referenced by the manager
    CoreString cloudProjectId; // reported by the hardware statistics
    CoreString projectName;
    CoreString organizationId;
};

PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();
