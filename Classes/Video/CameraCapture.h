#pragma once

#include "Classes/Video/CMVideoSampling.h"

#include <cstdint>
#include <memory>
#include <string>

class CaptureDevice;
class CaptureDeviceInput;
class CaptureSession;
class CaptureVideoDataOutput;
class SampleBuffer;
struct CameraFrameRecord;
struct FrameRateRange;

// One camera's capture session: the preset nearest a requested width, the frame-rate range
// nearest a requested rate, and every frame as a texture handed to the engine's camera record.
// Frames arrive on the main queue; everything runs on the main thread.
class CameraCaptureController
{
public:
    CameraCaptureController() = default;
    ~CameraCaptureController();
    CameraCaptureController(const CameraCaptureController&) = delete;
    CameraCaptureController& operator=(const CameraCaptureController&) = delete;

    // Sets the session up without starting it; false when camera access is denied or the
    // device gives no input.
    bool InitCapture(CaptureDevice* device, int width, int height, float fps);
    void Start();
    void Pause();
    // Everything goes; InitCapture may set the controller up again.
    void Stop();

    // Only the width counts: the nearest preset the session takes, ties to the smaller.
    std::string PickPresetFromWidth(int width, int height) const;
    // The first range nearest the rate; null without an active format or ranges.
    const FrameRateRange* PickFrameRateRange(float rate) const;
    void CaptureOutputDidOutputSampleBuffer(SampleBuffer* sample);

    // The engine's record for this camera; frames are dropped while there is none.
    void SetUserData(CameraFrameRecord* userData) { _userData = userData; }
    CaptureDevice* GetCaptureDevice() const { return _captureDevice; }
    CaptureSession* GetCaptureSession() const { return _captureSession.get(); }
    CaptureDeviceInput* GetCaptureInput() const { return _captureInput.get(); }
    CaptureVideoDataOutput* GetCaptureOutput() const { return _captureOutput.get(); }
    uint64_t Width() const { return _width; }
    uint64_t Height() const { return _height; }

private:
    void ConfigureFrameRate(float fps);

    CaptureDevice* _captureDevice = nullptr;
    std::unique_ptr<CaptureSession> _captureSession;
    std::shared_ptr<CaptureDeviceInput> _captureInput;
    std::shared_ptr<CaptureVideoDataOutput> _captureOutput;
    CMVideoSampling _cmVideoSampling {};
    CameraFrameRecord* _userData = nullptr;
    uint64_t _width = 0;
    uint64_t _height = 0;
};
