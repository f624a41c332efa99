#pragma once

#include "Platform/Media/MediaAsset.h"

#include <memory>

class AssetReaderTrackOutput;
class FrameFile;

enum AssetReaderStatus
{
    kAssetReaderStatusUnknown = 0,
    kAssetReaderStatusReading = 1,
    kAssetReaderStatusCompleted = 2,
    kAssetReaderStatusFailed = 3,
    kAssetReaderStatusCancelled = 4,
};

// Reads a file asset's frames in presentation order for one output, within a time range. Made
// shared (std::make_shared). Main thread only.
class AssetReader
{
public:
    // Null, with the error, for an asset whose frames cannot be opened.
    static std::shared_ptr<AssetReader> Create(const std::shared_ptr<MediaAsset>& asset, MediaError* error);
    explicit AssetReader(std::unique_ptr<FrameFile> frames);
    ~AssetReader();

    void SetTimeRange(MediaTime start, MediaTime duration);
    bool CanAddOutput(const AssetReaderTrackOutput* output) const;
    void AddOutput(std::shared_ptr<AssetReaderTrackOutput> output);
    bool StartReading();
    void CancelReading();
    AssetReaderStatus Status() const { return m_Status; }
    const MediaError& Error() const { return m_Error; }

    // The output's next frame within the range; null at the end, which completes the reading.
    class SampleBuffer* NextFrame();

    // Tests: the next Create fails as a damaged file does.
    static void SetNextCreateFailure(bool fail);

private:
    std::unique_ptr<FrameFile> m_Frames;
    std::shared_ptr<AssetReaderTrackOutput> m_Output;
    MediaTime m_Start = MediaTimeZero();
    MediaTime m_Duration = MediaTimeInvalid();
    MediaError m_Error;
    AssetReaderStatus m_Status = kAssetReaderStatusUnknown;
    uint32_t m_Next = 0;
};
