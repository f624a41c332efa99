#pragma once

#include <memory>
#include <string>
#include <vector>

class CaptureDevice;
class CaptureVideoDataOutput;
class SampleBuffer;

extern const char* const kCaptureSessionPresetHigh;
extern const char* const kCaptureSessionPreset352x288;
extern const char* const kCaptureSessionPreset640x480;
extern const char* const kCaptureSessionPreset1280x720;
extern const char* const kCaptureSessionPreset1920x1080;

// A camera's input to a session; none for an unavailable device.
class CaptureDeviceInput
{
public:
    static std::shared_ptr<CaptureDeviceInput> Create(CaptureDevice* device);
    CaptureDevice* Device() const { return m_Device; }
    explicit CaptureDeviceInput(CaptureDevice* device)
        : m_Device(device)
    {
    }

private:
    CaptureDevice* m_Device;
};

// A capture session: inputs, outputs, a preset and the running state. Tests feed frames with
// DeliverFrame; a running session hands each to its outputs. Main thread.
class CaptureSession
{
public:
    bool CanAddInput(const CaptureDeviceInput* input) const { return input != nullptr; }
    void AddInput(std::shared_ptr<CaptureDeviceInput> input);
    void RemoveInput(const CaptureDeviceInput* input);
    bool CanAddOutput(const CaptureVideoDataOutput* output) const { return output != nullptr; }
    void AddOutput(std::shared_ptr<CaptureVideoDataOutput> output);
    void RemoveOutput(const CaptureVideoDataOutput* output);
    size_t InputCount() const { return m_Inputs.size(); }
    size_t OutputCount() const { return m_Outputs.size(); }

    // A preset every input's device supports; the high preset always.
    bool CanSetSessionPreset(const std::string& preset) const;
    void SetSessionPreset(const std::string& preset);
    const std::string& SessionPreset() const { return m_Preset; }

    void StartRunning() { m_Running = true; }
    void StopRunning() { m_Running = false; }
    bool IsRunning() const { return m_Running; }

    // Tests: a camera frame; dropped unless running.
    void DeliverFrame(SampleBuffer* sample);

private:
    std::vector<std::shared_ptr<CaptureDeviceInput>> m_Inputs;
    std::vector<std::shared_ptr<CaptureVideoDataOutput>> m_Outputs;
    std::string m_Preset = kCaptureSessionPresetHigh;
    bool m_Running = false;
};
