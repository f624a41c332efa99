/*
 * Reads the named files one at a time and appends their bytes to a single chunked LZ4 block,
 * recording a node for each. The writer has to be opened, given its block, fed and finalized in
 * that order, and the first step to fail ends the packing with false.
 */
#include "Tools/SampleDataBuilder/SampleDataArchive.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/Archive/ArchiveWriter.h"
#include "Runtime/Serialization/Archive/CompressionType.h"
#include "Runtime/Serialization/Files/FileOperations.h"

namespace
{
// Small enough that a node read decodes little it does not need.
constexpr uint64_t kBlockSize = 128 * 1024;
constexpr uint32_t kCompressionLevel = 5;
} // namespace

bool PackSampleDataArchive(
    const std::string& folder, std::span<const char* const> names, const std::string& archivePath)
{
    ArchiveWriter writer;
    if (!writer.Open(archivePath.c_str(), true, false))
        return false;
    if (!writer.BeginChunkedBlock(kCompressionLz4, kCompressionLevel, kBlockSize))
        return false;

    // Counts the bytes as read from the files, before compression. Files of 100 and 50 bytes get
    // offsets 0 and 100.
    uint64_t offset = 0;
    for (const char* name : names)
    {
        const std::string path = folder + "/" + name;
        CoreString bytes;
        if (!ReadFileToString(bytes, path.c_str()))
        {
            RADIR_LOG_ERROR(FormatString("Sample data: could not read '%s' for the archive.", path.c_str()).c_str());
            return false;
        }
        if (!writer.AddData(bytes.data(), bytes.size())
            || !writer.AddNode(name, kArchiveNodeSerializedFile, offset, bytes.size()))
            return false;
        offset += bytes.size();
    }
    // Finalize needs somewhere to put the checksum; the value is not used here.
    uint32_t crc = 0;
    return writer.Finalize(crc);
}
