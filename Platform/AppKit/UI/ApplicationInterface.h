#pragma once

#include <cstdint>

// The application-wide state of the interface the system keeps: the status bar, whether view
// changes animate, the animation transactions and rotation attempts. Main thread only.

// Orientation of the status bar (platform interface orientation, 1 at launch).
int GetStatusBarOrientation();
void SetStatusBarOrientation(int orientation);
// Height of the status bar in points: 20 on this machine's screen.
double GetStatusBarHeight();
// Whether the application hides the status bar (shown at launch).
bool IsStatusBarHidden();
void SetStatusBarHidden(bool hidden);

bool AreViewAnimationsEnabled();
void SetViewAnimationsEnabled(bool enabled);

// Animation transactions group view changes; nesting is counted.
void BeginAnimationTransaction();
void CommitAnimationTransaction();
int AnimationTransactionDepth();

// Asks the system to turn the interface to the device's orientation; the stand-in has no device
// to follow and only counts the requests.
void AttemptRotationToDeviceOrientation();
int RotationAttemptCount();

// The number on the application's icon; 0 shows none.
int64_t GetApplicationIconBadgeNumber();
void SetApplicationIconBadgeNumber(int64_t number);

// Back to the state at launch (tests).
void ResetApplicationInterface();

// The application's own notifications, posted with the delegate as object after the delegate's
// callback of the same event.
inline constexpr const char* kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* kApplicationSignificantTimeChangeNotification = "UIApplicationSignificantTimeChangeNotification";
inline constexpr const char* kApplicationWillChangeStatusBarFrameNotification =
    "UIApplicationWillChangeStatusBarFrameNotification";
inline constexpr const char* kApplicationWillChangeStatusBarOrientationNotification =
    "UIApplicationWillChangeStatusBarOrientationNotification";
