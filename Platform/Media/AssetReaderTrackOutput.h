#pragma once

#include <cstdint>

class AssetReader;
class SampleBuffer;
struct AssetTrack;

// One track's frames out of an asset reader, as 32-bit BGRA sample buffers.
class AssetReaderTrackOutput
{
public:
    AssetReaderTrackOutput(const AssetTrack* track, uint32_t pixelFormat);

    const AssetTrack* Track() const { return m_Track; }
    uint32_t PixelFormat() const { return m_PixelFormat; }
    void SetAlwaysCopiesSampleData(bool copies) { m_AlwaysCopiesSampleData = copies; }
    bool AlwaysCopiesSampleData() const { return m_AlwaysCopiesSampleData; }

    // A new sample buffer the caller releases; null when the reader is not reading or at the end.
    SampleBuffer* CopyNextSampleBuffer();
    void AttachReader(AssetReader* reader) { m_Reader = reader; }

private:
    const AssetTrack* m_Track;
    AssetReader* m_Reader = nullptr;
    uint32_t m_PixelFormat;
    bool m_AlwaysCopiesSampleData = true;
};
