/*
 * Connects capture inputs to outputs: a frame given to a running session goes to each output in
 * the order they were added. The session shares ownership of both, but an input only points at its
 * device, which must outlive it. Inputs also decide which presets can be set.
 */
#include "Platform/Media/CaptureSession.h"

#include "Platform/Media/CaptureDevice.h"
#include "Platform/Media/CaptureVideoDataOutput.h"

#include <algorithm>

// The header's extern declarations give these constants external linkage; const alone would keep
// them local to this file.
const char* const kCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";
const char* const kCaptureSessionPreset352x288 = "AVCaptureSessionPreset352x288";
const char* const kCaptureSessionPreset640x480 = "AVCaptureSessionPreset640x480";
const char* const kCaptureSessionPreset1280x720 = "AVCaptureSessionPreset1280x720";
const char* const kCaptureSessionPreset1920x1080 = "AVCaptureSessionPreset1920x1080";

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::Create(CaptureDevice* device)
{
    if (device == nullptr || !device->IsAvailable())
        return nullptr;
    return std::make_shared<CaptureDeviceInput>(device);
}

void CaptureSession::AddInput(std::shared_ptr<CaptureDeviceInput> input)
{
    if (input != nullptr)
        m_Inputs.push_back(std::move(input));
}

void CaptureSession::RemoveInput(const CaptureDeviceInput* input)
{
    // Matches by address and removes every entry for that input, so one added twice goes entirely;
    // an unknown or null pointer removes nothing.
    std::erase_if(m_Inputs, [input](const auto& kept) { return kept.get() == input; });
}

void CaptureSession::AddOutput(std::shared_ptr<CaptureVideoDataOutput> output)
{
    if (output != nullptr)
        m_Outputs.push_back(std::move(output));
}

void CaptureSession::RemoveOutput(const CaptureVideoDataOutput* output)
{
    std::erase_if(m_Outputs, [output](const auto& kept) { return kept.get() == output; });
}

bool CaptureSession::CanSetSessionPreset(const std::string& preset) const
{
    // Compares the text, not the pointer.
    if (preset == kCaptureSessionPresetHigh)
        return true;
    // With no inputs this is true for any string.
    return std::all_of(m_Inputs.begin(), m_Inputs.end(),
        [&preset](const auto& input) { return input->Device()->SupportsPreset(preset); });
}

void CaptureSession::SetSessionPreset(const std::string& preset)
{
    // An unsupported preset leaves the current one in place.
    if (CanSetSessionPreset(preset))
        m_Preset = preset;
}

void CaptureSession::DeliverFrame(SampleBuffer* sample)
{
    if (!m_Running)
        return;
    for (const auto& output : m_Outputs)
        output->Output(sample);
}
