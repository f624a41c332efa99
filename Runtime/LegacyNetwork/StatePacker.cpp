/*
 * Moves an object's state through a bit stream in either direction, leaving out values that match
 * the previous state when records are in use. Fixed-size types other than bool end in
 * SerializeValue, which takes a comparison, an encoder and a decoder; bool, text and raw bytes
 * have their own paths. With a new record, a call takes the old value at the previous position,
 * moves its bits, then appends the agreed value at the new position, so both sides must make the
 * same calls in the same order. A failed read clears m_ReadOK, and no later success sets it again.
 */
#include "Runtime/LegacyNetwork/StatePacker.h"

#include "Platform/NetworkTransport/StringCompressor.h"

#include <cmath>
#include <cstring>
#include <vector>

using transport::BitStream;

namespace
{
bool ReadTyped(BitStream& stream, char& value)
{
    return stream.ReadBytes(&value, 1);
}

bool ReadTyped(BitStream& stream, int16_t& value)
{
    uint16_t bits;
    if (!stream.ReadInt16(bits))
        return false;
    value = static_cast<int16_t>(bits);
    return true;
}

bool ReadTyped(BitStream& stream, int32_t& value)
{
    uint32_t bits;
    if (!stream.ReadInt32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool ReadString(BitStream& stream, std::string& value)
{
    std::vector<char> buffer(StatePacker::kMaxStringLength);
    if (!transport::StringCompressor::Instance().DecodeString(buffer.data(), StatePacker::kMaxStringLength, stream))
        return false;
    value.assign(buffer.data());
    return true;
}
} // namespace

// A null previousRecord counts as size 0, so previous values read as zero or empty: in a first
// state an int of 0 costs one 0 bit, an int of 7 a 1 bit and its encoding. Both record buffers are
// borrowed and have to outlive the packer's use.
StatePacker::StatePacker(BitStream& stream, std::vector<uint8_t>* newRecord, const uint8_t* previousRecord,
    int32_t previousSize, bool reading)
    : m_Stream(stream)
    , m_PreviousRecord(previousRecord)
    , m_PreviousSize(previousRecord ? previousSize : 0)
    , m_NewRecord(newRecord)
    , m_Reading(reading)
{
}

// m_NewRecord stays null, which is what HasRecord tests. Values then travel without changed bits,
// so the other side must run without records too.
StatePacker::StatePacker(BitStream& stream, bool reading)
    : m_Stream(stream)
    , m_Reading(reading)
{
}

template<typename T> T StatePacker::TakePrevious()
{
    T previous {};
    // A record too short for the value yields a default T, yet the position still moves on: with 6
    // bytes and position 4 an int needs 8, so it and whatever follows get defaults. memcpy is used
    // because the bytes needn't be aligned.
    if (m_PreviousPosition >= 0 && m_PreviousPosition + static_cast<int32_t>(sizeof(T)) <= m_PreviousSize)
        std::memcpy(&previous, m_PreviousRecord + m_PreviousPosition, sizeof(T));
    m_PreviousPosition += static_cast<int32_t>(sizeof(T));
    return previous;
}

std::string StatePacker::TakePreviousString()
{
    if (m_PreviousPosition < 0 || m_PreviousPosition + 4 > m_PreviousSize)
        return std::string();
    uint32_t length;
    std::memcpy(&length, m_PreviousRecord + m_PreviousPosition, 4);
    // Computed in 64 bits, so a length near the 32-bit limit can't wrap round to a small end. A
    // text that would run past the record comes back empty and the position goes to the record's
    // end, leaving defaults for later values.
    const int64_t end = static_cast<int64_t>(m_PreviousPosition) + 4 + length;
    std::string previous;
    if (end <= m_PreviousSize)
        previous.assign(reinterpret_cast<const char*>(m_PreviousRecord + m_PreviousPosition + 4), length);
    m_PreviousPosition = end <= m_PreviousSize ? static_cast<int32_t>(end) : m_PreviousSize;
    return previous;
}

void StatePacker::Append(const void* data, size_t length)
{
    // Grows the record only when needed. A vector that came in longer keeps its old tail, and
    // GetNewPosition tells how many bytes were written.
    const size_t end = static_cast<size_t>(m_NewPosition) + length;
    if (end > m_NewRecord->size())
        m_NewRecord->resize(end);
    if (length > 0)
        std::memcpy(m_NewRecord->data() + m_NewPosition, data, length);
    m_NewPosition = static_cast<int32_t>(end);
}

template<typename T, typename Same, typename Encode, typename Decode>
void StatePacker::SerializeValue(T& value, Same same, Encode encode, Decode decode)
{
    if (!HasRecord())
    {
        // decode stands before the && so that the value is still read after an earlier failure and
        // the stream moves on.
        if (m_Reading)
            m_ReadOK = decode(value) && m_ReadOK;
        else
        {
            encode(value);
            m_Changed = true;
        }
        return;
    }
    const T previous = TakePrevious<T>();
    if (!m_Reading)
    {
        if (same(value, previous))
        {
            // The record gets the previous value, not the current one. With maxDelta 0.1 and 1.0
            // recorded, 1.06 is skipped and 1.0 kept; a later 1.12 differs by 0.12 and is sent.
            m_Stream.Write0();
            Append(&previous, sizeof(T));
            return;
        }
        m_Stream.Write1();
        encode(value);
        Append(&value, sizeof(T));
        m_Changed = true;
        return;
    }
    bool changed = false;
    T result = previous;
    if (!m_Stream.ReadBit(changed))
        m_ReadOK = false;
    else if (changed)
    {
        // Decoded aside, so a failed read leaves the previous value as the result, and that is
        // what gets appended.
        T read {};
        if (decode(read))
            result = read;
        else
            m_ReadOK = false;
    }
    value = result;
    Append(&value, sizeof(T));
}

void StatePacker::Serialize(bool& value)
{
    // Taken even when reading, where it isn't compared, because the values after it rely on the
    // previous position having moved by 1.
    uint8_t previous = 0;
    if (HasRecord())
        previous = TakePrevious<uint8_t>();
    if (!m_Reading)
    {
        const uint8_t normalized = value ? 1 : 0;
        m_Stream.WriteBit(value);
        if (HasRecord())
        {
            Append(&normalized, 1);
            m_Changed = m_Changed || normalized != (previous != 0 ? 1 : 0);
        }
        else
            m_Changed = true;
        return;
    }
    bool bit = value;
    if (m_Stream.ReadBit(bit))
        value = bit;
    else
        m_ReadOK = false;
    if (HasRecord())
    {
        const uint8_t stored = value ? 1 : 0;
        Append(&stored, 1);
    }
}

void StatePacker::Serialize(char& value)
{
    SerializeValue(
        value, [](char a, char b) { return a == b; }, [&](char v) { m_Stream.WriteBytes(&v, 1); },
        [&](char& v) { return ReadTyped(m_Stream, v); });
}

void StatePacker::Serialize(int16_t& value)
{
    SerializeValue(
        value, [](int16_t a, int16_t b) { return a == b; },
        [&](int16_t v) { m_Stream.WriteInt16(static_cast<uint16_t>(v)); },
        [&](int16_t& v) { return ReadTyped(m_Stream, v); });
}

void StatePacker::Serialize(int32_t& value)
{
    SerializeValue(
        value, [](int32_t a, int32_t b) { return a == b; },
        [&](int32_t v) { m_Stream.WriteInt32(static_cast<uint32_t>(v)); },
        [&](int32_t& v) { return ReadTyped(m_Stream, v); });
}

void StatePacker::Serialize(uint32_t& value)
{
    int32_t signedValue = static_cast<int32_t>(value);
    Serialize(signedValue);
    value = static_cast<uint32_t>(signedValue);
}

void StatePacker::Serialize(float& value, float maxDelta)
{
    // A NaN makes the comparison false, so it is sent each time whatever the tolerance.
    SerializeValue(
        value, [maxDelta](float a, float b) { return std::fabs(a - b) <= maxDelta; },
        [&](float v) { m_Stream.WriteFloat(v); }, [&](float& v) { return m_Stream.ReadFloat(v); });
}

// Each axis has its own changed bit and tolerance check: with records, a move along x alone costs
// three bits plus one float.
void StatePacker::Serialize(Vector3f& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
}

void StatePacker::Serialize(Quaternionf& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
    Serialize(value.w, maxDelta);
}

void StatePacker::Serialize(NetworkViewID& value)
{
    SerializeValue(
        value, [](const NetworkViewID& a, const NetworkViewID& b) { return a == b; },
        [&](const NetworkViewID& v) { v.Write(m_Stream); }, [&](NetworkViewID& v) { return v.Read(m_Stream); });
}

void StatePacker::Serialize(std::string& value)
{
    auto encode = [&](const std::string& v)
    { transport::StringCompressor::Instance().EncodeString(v, kMaxStringLength, m_Stream); };
    if (!HasRecord())
    {
        if (!m_Reading)
        {
            encode(value);
            m_Changed = true;
        }
        else if (!ReadString(m_Stream, value))
        {
            value.clear();
            m_ReadOK = false;
        }
        return;
    }
    const std::string previous = TakePreviousString();
    std::string result = previous;
    if (!m_Reading)
    {
        const bool same = value == previous;
        m_Stream.WriteBit(!same);
        if (!same)
        {
            encode(value);
            result = value;
            m_Changed = true;
        }
    }
    else
    {
        bool changed = false;
        if (!m_Stream.ReadBit(changed))
            m_ReadOK = false;
        else if (changed && !ReadString(m_Stream, result))
        {
            result = previous;
            m_ReadOK = false;
        }
        value = result;
    }
    // The record holds what the receiver holds; a text longer than the limit is cut on the wire.
    if (result.size() >= kMaxStringLength)
        result.resize(kMaxStringLength - 1);
    const uint32_t length = static_cast<uint32_t>(result.size());
    Append(&length, 4);
    Append(result.data(), length);
}

void StatePacker::Serialize(uint8_t* bytes, uint32_t length)
{
    if (!m_Reading)
    {
        m_Stream.WriteBytes(bytes, length);
        m_Changed = true;
    }
    else if (!m_Stream.ReadBytes(bytes, length))
        m_ReadOK = false;
}
