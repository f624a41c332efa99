/*
 * Passes each request for a frame on to the attached reader, and gives null while none is
 * attached.
 */
#include "Platform/Media/AssetReaderTrackOutput.h"

#include "Platform/Media/AssetReader.h"

AssetReaderTrackOutput::AssetReaderTrackOutput(const AssetTrack* track, uint32_t pixelFormat)
    : m_Track(track)
    , m_PixelFormat(pixelFormat)
{
}

SampleBuffer* AssetReaderTrackOutput::CopyNextSampleBuffer()
{
    return m_Reader != nullptr ? m_Reader->NextFrame() : nullptr;
}
