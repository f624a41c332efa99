#pragma once

#include <span>
#include <string>

// Packs the named files of the folder, in the order given, into one "RadirFS" archive at the
// archive path: LZ4 blocks, block info after the header, each file a serialized-file node named
// as in the folder. False, with the reason in the engine log, when a file cannot be read or the
// archive cannot be written. Needs the engine's file system.
bool PackSampleDataArchive(
    const std::string& folder, std::span<const char* const> names, const std::string& archivePath);
