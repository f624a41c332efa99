/*
 * Walks the frames of an opened frame file from the first one on and hands out those inside a time
 * range. The status gates the order of calls: an output can be attached only before StartReading,
 * and NextFrame yields frames only while reading. The reader shares ownership of its output, while
 * the output pulls frames through a plain pointer back.
 */
#include "Platform/Media/AssetReader.h"

#include "Platform/Media/AssetReaderTrackOutput.h"
#include "Platform/Media/FrameFile.h"
#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/SampleBuffer.h"

namespace
{
bool s_NextCreateFails = false;
}

std::shared_ptr<AssetReader> AssetReader::Create(const std::shared_ptr<MediaAsset>& asset, MediaError* error)
{
    // Taken and cleared before anything else, so a forced failure hits exactly one call, even one
    // with a null asset.
    const bool forced = s_NextCreateFails;
    s_NextCreateFails = false;
    std::unique_ptr<FrameFile> frames = forced || asset == nullptr ? nullptr : asset->OpenFrames();
    if (frames == nullptr)
    {
        if (error != nullptr)
            *error = MediaError {"Cannot Open", "The frames of the asset cannot be read."};
        return nullptr;
    }
    return std::make_shared<AssetReader>(std::move(frames));
}

AssetReader::AssetReader(std::unique_ptr<FrameFile> frames)
    : m_Frames(std::move(frames))
{
}

AssetReader::~AssetReader()
{
    // The output may outlive the reader; with its pointer cleared, CopyNextSampleBuffer returns
    // null instead of reaching a destroyed object.
    if (m_Output != nullptr)
        m_Output->AttachReader(nullptr);
}

void AssetReader::SetNextCreateFailure(bool fail)
{
    s_NextCreateFails = fail;
}

void AssetReader::SetTimeRange(MediaTime start, MediaTime duration)
{
    m_Start = start;
    m_Duration = duration;
}

bool AssetReader::CanAddOutput(const AssetReaderTrackOutput* output) const
{
    return output != nullptr && m_Output == nullptr && m_Status == kAssetReaderStatusUnknown
        && output->Track() != nullptr && output->Track()->video
        && output->PixelFormat() == PixelBuffer::kPixelFormat32BGRA;
}

void AssetReader::AddOutput(std::shared_ptr<AssetReaderTrackOutput> output)
{
    if (!CanAddOutput(output.get()))
        return;
    m_Output = std::move(output);
    m_Output->AttachReader(this);
}

bool AssetReader::StartReading()
{
    if (m_Status != kAssetReaderStatusUnknown || m_Output == nullptr)
    {
        m_Error = MediaError {"Operation Stopped", "The reader has no output or was started before."};
        m_Status = kAssetReaderStatusFailed;
        return false;
    }
    m_Status = kAssetReaderStatusReading;
    return true;
}

void AssetReader::CancelReading()
{
    // A completed or failed reader keeps its status. Cancelling before the start also bars
    // StartReading, which needs the unknown status.
    if (m_Status == kAssetReaderStatusReading || m_Status == kAssetReaderStatusUnknown)
        m_Status = kAssetReaderStatusCancelled;
}

SampleBuffer* AssetReader::NextFrame()
{
    if (m_Status != kAssetReaderStatusReading)
        return nullptr;
    while (m_Next < m_Frames->Header().frameCount)
    {
        SampleBuffer* sample = m_Frames->ReadFrame(m_Next++);
        if (sample == nullptr)
            break;
        const MediaTime time = sample->PresentationTime();
        const bool beforeStart = CompareMediaTime(time, m_Start) < 0;
        // The end is exclusive: with start 1 s and duration 2 s, a frame at 1 s is kept and one at
        // 3 s is past the end. An invalid duration, the default, sets no end.
        const bool pastEnd = IsMediaTimeValid(m_Duration)
            && MediaTimeSeconds(time) >= MediaTimeSeconds(m_Start) + MediaTimeSeconds(m_Duration);
        if (!beforeStart && !pastEnd)
            return sample;
        // Frames outside the range are released here, as the caller never sees them. Early ones
        // are skipped; the first late one ends the loop, since later frames come later still.
        sample->Release();
        if (pastEnd)
            break;
    }
    m_Status = kAssetReaderStatusCompleted;
    return nullptr;
}
