/*
 * Keeps one answer per media type for the whole process: slot 1 for audio, slot 0 for any other
 * value.
 */
#include "Platform/Media/CaptureAuthorization.h"

namespace
{
CaptureAuthorization s_Authorization[2] = {kCaptureAuthorizationAuthorized, kCaptureAuthorizationAuthorized};
}

CaptureAuthorization GetCaptureAuthorization(CaptureMediaType type)
{
    return s_Authorization[type == kCaptureMediaAudio ? 1 : 0];
}

void SetCaptureAuthorization(CaptureMediaType type, CaptureAuthorization status)
{
    s_Authorization[type == kCaptureMediaAudio ? 1 : 0] = status;
}
