#pragma once

#include "Platform/NetworkTransport/BitStream.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/LegacyNetwork/NetworkViewID.h"

#include <cstdint>
#include <string>
#include <vector>

// Moves values between a bit stream and the engine in either direction with one code path: a
// serializer makes the same calls when sending and receiving, and the mode decides.
//
// With records it delta-compresses. Each value is compared with the value at the same place of
// the previous state's record; an unchanged one costs a single 0 bit, a changed one a 1 bit and
// its encoding. The new record receives, value by value, what the other side will hold: for an
// unchanged value the previous one, so that slow drift is sent once it passes the tolerance.
//
// Record widths: bool and char 1, short 2, int and float 4, view id 12, string 4 + its bytes.
// Encodings: bool 1 bit, char 8 bits, short/int/float the stream's typed (network order) writes,
// view id its bit form, string the text compressor (at most 4096 characters).
class StatePacker
{
public:
    static constexpr uint32_t kMaxStringLength = 4096;

    StatePacker(transport::BitStream& stream, std::vector<uint8_t>* newRecord, const uint8_t* previousRecord,
        int32_t previousSize, bool reading);
    StatePacker(transport::BitStream& stream, bool reading);

    // A bool always costs its one bit: there is no changed bit for it.
    void Serialize(bool& value);
    void Serialize(char& value);
    void Serialize(int16_t& value);
    void Serialize(int32_t& value);
    void Serialize(uint32_t& value);
    void Serialize(float& value, float maxDelta);
    void Serialize(Vector3f& value, float maxDelta);
    void Serialize(Quaternionf& value, float maxDelta);
    void Serialize(NetworkViewID& value);
    void Serialize(std::string& value);
    // The bytes as they are; without records only.
    void Serialize(uint8_t* bytes, uint32_t length);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    bool HasChanged() const { return m_Changed; }
    bool IsReadOK() const { return m_ReadOK; }
    transport::BitStream& GetStream() { return m_Stream; }
    int32_t GetNewPosition() const { return m_NewPosition; }

private:
    template<typename T, typename Same, typename Encode, typename Decode>
    void SerializeValue(T& value, Same same, Encode encode, Decode decode);
    template<typename T> T TakePrevious();
    std::string TakePreviousString();
    void Append(const void* data, size_t length);
    bool HasRecord() const { return m_NewRecord != nullptr; }

    transport::BitStream& m_Stream;
    int32_t m_PreviousPosition = 0;
    const uint8_t* m_PreviousRecord = nullptr;
    int32_t m_PreviousSize = 0;
    std::vector<uint8_t>* m_NewRecord = nullptr;
    int32_t m_NewPosition = 0;
    bool m_Changed = false;
    bool m_Reading = false;
    bool m_ReadOK = true;
};
