// libFuzzer entry over the media stand-in's frame files, which come from outside (a downloaded
// video is kept as one): the input is the file, opened as an asset's frames and read whole by an
// asset reader, over its duration and over a range at another timescale. Built by radir_fuzz_target
// and run by scripts/fuzz, seeded with Fuzz/Corpus (files FrameFile::Write wrote). A damaged file
// must be refused or read within its bytes, never read past them.
#include "Platform/Media/AssetReader.h"
#include "Platform/Media/AssetReaderTrackOutput.h"
#include "Platform/Media/FrameFile.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/SampleBuffer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace
{
const std::string& FramePath()
{
    static const std::string path
        = (std::filesystem::temp_directory_path() / ("radir-frame-fuzz-" + std::to_string(getpid()) + ".rvf"))
              .string();
    [[maybe_unused]] static const int cleanup = std::atexit([] { std::filesystem::remove(FramePath()); });
    return path;
}

// Every frame the reader gives within the range; their buffers are as large as the header says.
void ReadAll(std::unique_ptr<FrameFile> frames, MediaTime start, MediaTime duration)
{
    const FrameFileHeader header = frames->Header();
    AssetTrack track {1, true, double(header.width), double(header.height), {}};
    AssetReader reader(std::move(frames));
    reader.SetTimeRange(start, duration);
    auto output = std::make_shared<AssetReaderTrackOutput>(&track, PixelBuffer::kPixelFormat32BGRA);
    reader.AddOutput(output);
    if (!reader.StartReading())
        std::abort();
    while (SampleBuffer* sample = output->CopyNextSampleBuffer())
    {
        const PixelBuffer* pixels = sample->ImageBuffer();
        if (pixels == nullptr || uint32_t(pixels->Width()) != header.width || uint32_t(pixels->Height()) != header.height)
            std::abort();
        MediaTimeSeconds(sample->PresentationTime());
        sample->Release();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FramePath();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::unique_ptr<FrameFile> frames = FrameFile::Open(path);
    if (frames == nullptr)
        return 0;
    const MediaTime duration = frames->Duration();
    ReadAll(std::move(frames), MediaTimeZero(), duration);
    // Half the duration on, at the timescale most movies have: times compare across timescales.
    if (std::unique_ptr<FrameFile> again = FrameFile::Open(path))
        ReadAll(std::move(again), MakeMediaTime(duration.value / 2, duration.timescale), MakeMediaTime(1, 600));
    return 0;
}
