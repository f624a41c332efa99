/*
 * Builds block files byte by byte and plays them back to the readers as a stream. Bytes appends
 * fields in call order, so the chain of calls in each file function is the layout of that file.
 * Words are written in the host's byte order, which agrees with MemoryStream reporting IsSwapped
 * as false.
 */
#pragma once

#include "Platform/GIKit/GIKitBlocks.h"
#include "Platform/GIKit/GeoTypes.h"

#include <cstring>
#include <string>
#include <vector>

// Block files in the kit stand-in's layout, for tests of the readers on both sides of the kit.
namespace gikit_test
{
// Each call returns the same object by reference, so the string at the end of a chain is copied
// out before the temporary is destroyed.
struct Bytes
{
    std::string data;

    Bytes& Word(uint32_t value)
    {
        data.append(reinterpret_cast<const char*>(&value), 4);
        return *this;
    }
    Bytes& Raw(const void* bytes, size_t length)
    {
        data.append(static_cast<const char*>(bytes), length);
        return *this;
    }
    Bytes& Fill(size_t length, char value)
    {
        data.append(length, value);
        return *this;
    }
    Bytes& Header(uint32_t version, Geo::GeoGuid id = {1, 2})
    {
        return Word(Enlighten::kBlockTag).Word(version).Raw(&id, sizeof(id));
    }
    // Sections given as (bit index, length): filled with the index as the byte value.
    Bytes& Sections(const std::vector<std::pair<int, uint32_t>>& sections)
    {
        // The list {{1, 5}, {2, 7}} gives mask 6, then the word 5 with "11111" and the word 7 with
        // "2222222". Payloads follow list order and the mask carries none, so list the bits in
        // ascending order.
        uint32_t mask = 0;
        for (const auto& [bit, length] : sections)
            mask |= 1u << bit;
        Word(mask);
        for (const auto& [bit, length] : sections)
            Word(length).Fill(length, char('0' + bit));
        return *this;
    }
};

inline std::string InputWorkspaceFile(uint32_t points, uint32_t version = Enlighten::kInputWorkspaceVersion)
{
    return Bytes().Header(version).Word(points).Fill(points * Enlighten::kInputPointBytes, 'p').Sections({{0, 8}}).data;
}
inline std::string SystemCoreFile(uint32_t width, uint32_t height)
{
    return Bytes().Header(Enlighten::kRadSystemCoreVersion).Word(width).Word(height).Sections({{1, 5}, {2, 7}}).data;
}
inline std::string ProbeSetCoreFile(uint32_t probes)
{
    return Bytes().Header(Enlighten::kRadProbeSetCoreVersion).Word(probes).Sections({{0, 3}}).data;
}
// The table of 4 bytes per cluster comes last, with no sections behind it, so shortening the file
// shortens the table.
inline std::string MaterialDataFile(uint32_t clusters)
{
    return Bytes().Header(Enlighten::kClusterAlbedoVersion).Word(clusters).Fill(clusters * 4, 'c').data;
}
inline std::string VisibilityFile(uint32_t length)
{
    return Bytes().Word(length).Fill(length, 'v').data;
}
inline std::string RGBXFile(int32_t width, int32_t height)
{
    Bytes bytes;
    bytes.Word(uint32_t(width)).Word(uint32_t(height));
    // Each texel holds its own index under a full top byte: 3 x 2 gives 0xFF000000 to 0xFF000005,
    // 32 bytes with the two size words.
    for (int32_t i = 0; i < width * height; ++i)
        bytes.Word(0xFF000000u | uint32_t(i));
    return bytes.data;
}

// An in-memory stream that fails like a file does: a short read clears ok and keeps the position.
class MemoryStream : public Geo::IGeoStream
{
public:
    explicit MemoryStream(std::string data)
        : m_Data(std::move(data))
    {
    }
    size_t Write(const void*, size_t, size_t) override { return 0; }
    size_t Read(void* destination, size_t elementSize, size_t count) override
    {
        const uint64_t total = uint64_t(elementSize) * count;
        // An empty read returns 0 without clearing ok, even past the end.
        if (total == 0)
            return 0;
        // The position is compared first because SetPosition takes any value; at position 12 of 10
        // bytes the unsigned subtraction would wrap to a huge remainder.
        if (m_Position > m_Data.size() || total > m_Data.size() - m_Position)
        {
            // Nothing sets the flag back, so one short read marks the stream as failed for good.
            m_Ok = false;
            return 0;
        }
        std::memcpy(destination, m_Data.data() + m_Position, total);
        m_Position += total;
        return count;
    }
    uint64_t GetPosition() const override { return m_Position; }
    bool SetPosition(uint64_t position) override
    {
        m_Position = position;
        return true;
    }
    bool IsSwapped() const override { return false; }
    bool IsOk() const override { return m_Ok; }

private:
    std::string m_Data;
    uint64_t m_Position = 0;
    bool m_Ok = true;
};
} // namespace gikit_test
