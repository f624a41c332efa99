#include "Classes/Video/CameraCapture.h"

#include "Classes/RadirAppController.h"
#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/Media/CaptureDevice.h"
#include "Platform/Media/CaptureSession.h"
#include "Platform/Media/CaptureVideoDataOutput.h"
#include "Platform/Media/PixelBuffer.h"
#include "Runtime/Platform/iOS/CameraFrameRecord.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int kCaptureKindCamera = 1;
constexpr int kCaptureDeniedOrRestricted = 2;

struct CapturePreset
{
    const char* preset;
    int width;
};

const CapturePreset (&PresetTable())[4]
{
    static const CapturePreset s_Presets[4] = {
        {kCaptureSessionPreset352x288, 352},
        {kCaptureSessionPreset640x480, 640},
        {kCaptureSessionPreset1280x720, 1280},
        {kCaptureSessionPreset1920x1080, 1920},
    };
    return s_Presets;
}
} // namespace

CameraCaptureController::~CameraCaptureController()
{
    Stop();
}

bool CameraCaptureController::InitCapture(CaptureDevice* device, int width, int height, float fps)
{
    if (GetCaptureAuthorizationStatus(kCaptureKindCamera) == kCaptureDeniedOrRestricted)
        return false;
    _captureDevice = device;
    _captureInput = CaptureDeviceInput::Create(device);
    _captureOutput = std::make_shared<CaptureVideoDataOutput>();
    if (_captureInput == nullptr || _captureOutput == nullptr)
    {
        _captureDevice = nullptr;
        _captureOutput.reset();
        return false;
    }
    _captureOutput->SetAlwaysDiscardsLateVideoFrames(true);
    if (_captureDevice->LockForConfiguration())
    {
        ConfigureFrameRate(fps);
        _captureDevice->UnlockForConfiguration();
    }
    _captureOutput->SetSampleBufferDelegateOnMainQueue(
        [this](SampleBuffer* sample) { CaptureOutputDidOutputSampleBuffer(sample); });
    _captureOutput->SetVideoPixelFormat(PixelBuffer::kPixelFormat32BGRA);

    _captureSession = std::make_unique<CaptureSession>();
    _captureSession->AddInput(_captureInput);
    _captureSession->AddOutput(_captureOutput);
    _captureSession->SetSessionPreset(PickPresetFromWidth(width, height));

    // Set up again without a stop: the old sampling state goes first, or its cache is lost.
    ReleaseVideoSampling(&_cmVideoSampling);
    InitVideoSampling(&_cmVideoSampling);
    _width = 0;
    _height = 0;
    return true;
}

void CameraCaptureController::ConfigureFrameRate(float fps)
{
    if (const FrameRateRange* range = PickFrameRateRange(fps))
    {
        if (_captureDevice->RespondsToFrameDurationSelectors())
        {
            _captureDevice->SetActiveVideoMinFrameDuration(range->minFrameDuration);
            _captureDevice->SetActiveVideoMaxFrameDuration(range->maxFrameDuration);
        }
        return;
    }
    // A rate no timescale can hold gives an invalid duration, which leaves the output alone.
    const int32_t timescale = fps >= 1.0f && fps < 1.0e6f ? int32_t(fps) : 0;
    _captureOutput->SetMinFrameDuration(MakeMediaTime(1, timescale));
}

void CameraCaptureController::Start()
{
    if (_captureSession != nullptr)
        _captureSession->StartRunning();
}

void CameraCaptureController::Pause()
{
    if (_captureSession != nullptr)
        _captureSession->StopRunning();
}

void CameraCaptureController::Stop()
{
    if (_captureSession != nullptr)
    {
        _captureSession->StopRunning();
        _captureSession->RemoveInput(_captureInput.get());
        _captureSession->RemoveOutput(_captureOutput.get());
    }
    // Frames still queued for the main thread find no delegate and are dropped.
    if (_captureOutput != nullptr)
        _captureOutput->SetSampleBufferDelegateOnMainQueue(nullptr);
    _captureDevice = nullptr;
    _captureInput.reset();
    _captureOutput.reset();
    _captureSession.reset();
    ReleaseVideoSampling(&_cmVideoSampling);
}

std::string CameraCaptureController::PickPresetFromWidth(int width, int /*height*/) const
{
    int bestIndex = -1;
    int bestWidth = -10000;
    for (int i = 0; i < 4; ++i)
    {
        const CapturePreset& candidate = PresetTable()[i];
        if (std::abs(width - candidate.width) < std::abs(width - bestWidth)
            && (_captureSession == nullptr || _captureSession->CanSetSessionPreset(candidate.preset)))
        {
            bestIndex = i;
            bestWidth = candidate.width;
        }
    }
    if (bestIndex < 0)
    {
        SystemLog("Cannot pick capture preset\n");
        return kCaptureSessionPresetHigh;
    }
    return PresetTable()[bestIndex].preset;
}

const FrameRateRange* CameraCaptureController::PickFrameRateRange(float rate) const
{
    if (_captureDevice == nullptr || !_captureDevice->RespondsToActiveFormat())
        return nullptr;
    const CaptureDeviceFormat* format = _captureDevice->ActiveFormat();
    if (format == nullptr)
        return nullptr;
    const FrameRateRange* best = nullptr;
    double bestDistance = 0.0;
    for (const FrameRateRange& range : format->videoSupportedFrameRateRanges)
    {
        const double clamped = rate > range.maxFrameRate ? range.maxFrameRate
            : rate > range.minFrameRate                  ? double(rate)
                                                         : range.minFrameRate;
        const double distance = std::fabs(double(rate) - clamped);
        if (best == nullptr || distance < bestDistance)
        {
            best = &range;
            bestDistance = distance;
        }
    }
    if (best == nullptr)
        SystemLog("Cannot pick frame rate range\n");
    return best;
}

void CameraCaptureController::CaptureOutputDidOutputSampleBuffer(SampleBuffer* sample)
{
    size_t width = 0;
    size_t height = 0;
    const uintptr_t texture = SampleVideoFrame(&_cmVideoSampling, sample, &width, &height);
    _width = width;
    _height = height;
    // ReceiveCameraFrame takes no null record: without the engine's record the frame is dropped.
    if (_userData != nullptr)
        ReceiveCameraFrame(texture, _userData);
}
