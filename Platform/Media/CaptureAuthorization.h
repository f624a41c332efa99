#pragma once

// The user's answer to camera and microphone access, as the system reports it. This machine asks
// nobody: both are authorised unless a test sets another answer. Main thread only.
enum CaptureMediaType
{
    kCaptureMediaVideo = 1,
    kCaptureMediaAudio = 2,
};

enum CaptureAuthorization
{
    kCaptureAuthorizationNotDetermined = 0,
    kCaptureAuthorizationRestricted = 1,
    kCaptureAuthorizationDenied = 2,
    kCaptureAuthorizationAuthorized = 3,
};

CaptureAuthorization GetCaptureAuthorization(CaptureMediaType type);
void SetCaptureAuthorization(CaptureMediaType type, CaptureAuthorization status);
