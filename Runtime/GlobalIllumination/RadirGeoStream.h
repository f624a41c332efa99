#pragma once

#include "Platform/GIKit/GeoTypes.h"

#include <cstddef>
#include <cstdint>

class FileAccessor;

// The stream the kit's readers read GI files through: absolute positions over a borrowed,
// already opened accessor, with one 4096-byte window. Small reads within one aligned block are
// served from the window (one file read per block); larger or straddling reads go to the file.
// Writes gather contiguous runs in the same window.
//
// Threads: one thread at a time.
class RadirGeoStream : public Geo::IGeoStream
{
public:
    static constexpr uint64_t kWindowSize = 4096;

    explicit RadirGeoStream(FileAccessor& file);
    // Writes what is still pending, so a written run is not lost with the stream.
    ~RadirGeoStream() override;

    size_t Write(const void* source, size_t elementSize, size_t count) override;
    size_t Read(void* destination, size_t elementSize, size_t count) override;
    uint64_t GetPosition() const override { return m_Position; }
    bool SetPosition(uint64_t position) override;
    bool IsSwapped() const override { return m_Swapped; }
    bool IsOk() const override { return m_Ok; }

    bool Flush();

private:
    // False (and not ok) when size x count does not fit in 64 bits.
    bool TotalBytes(size_t elementSize, size_t count, uint64_t& total);
    bool InWindow(uint64_t total) const;
    bool FitsWriteWindow(uint64_t total) const;

    FileAccessor& m_File;
    bool m_Ok = true;
    bool m_Swapped = false;
    uint64_t m_Position = 0;
    uint64_t m_WindowStart = 0;
    uint64_t m_WindowLength = 0;
    // Reading and writing share the window; a stream does one or the other.
    bool m_Writing = false;
    unsigned char m_Window[kWindowSize];
};
