/*
 * Provides one sample value and two encodings of it for the stream transfer tests.
 * StreamSample::Transfer fixes the field order and padding, Filled() the values, and
 * BigEndianSample() spells out the same 104 bytes by hand in big-endian order. The three have to
 * change together, or the swapped-read tests compare different data.
 */
#pragma once

#include "Runtime/Serialization/Transfer/StreamingInfo.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <cstring>
#include <vector>

// One field of each shape the streamed kinds handle.
struct StreamSample
{
    int32_t number = 0;
    float ratio = 0;
    bool flag = false;
    CoreString text;
    dynamic_array<int16_t> values;
    dynamic_array<CoreString> words;
    PPtr<Object> reference;
    double precise = 0;
    StreamingInfo info;

    static const char* GetTypeString() { return "StreamSample"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(number, "m_Number");
        transfer.Transfer(ratio, "m_Ratio");
        transfer.Transfer(flag, "m_Flag");
        // The flag takes one byte, so three bytes of padding bring the text's length to offset 12.
        transfer.Align();
        transfer.Transfer(text, "m_Text");
        transfer.Align();
        transfer.Transfer(values, "m_Values");
        transfer.Align();
        transfer.Transfer(words, "m_Words");
        transfer.Transfer(reference, "m_Reference");
        transfer.Transfer(precise, "m_Precise");
        transfer.Transfer(info, "m_Info");
    }

    static StreamSample Filled()
    {
        StreamSample sample;
        sample.number = -123456;
        sample.ratio = 2.5f;
        sample.flag = true;
        sample.text = "hello";
        sample.values = {1, -2, 300};
        sample.words = {CoreString("a"), CoreString("bcdef")};
        sample.reference.SetInstanceID(42);
        // A third has no exact binary form, so its mantissa is filled to the last bit and a lost
        // or misplaced byte changes the value.
        sample.precise = 1.0 / 3.0;
        sample.info.offset = 7;
        sample.info.size = 99;
        sample.info.path = "archive:/x";
        return sample;
    }
    friend bool operator==(const StreamSample& a, const StreamSample& b)
    {
        return a.number == b.number && a.ratio == b.ratio && a.flag == b.flag && a.text == b.text
            && a.values == b.values && a.words == b.words && a.reference == b.reference && a.precise == b.precise
            && a.info.offset == b.info.offset && a.info.size == b.info.size && a.info.path == b.info.path;
    }
};

// Appends values in big-endian order, padding like the engine's streams.
class BigEndianBytes
{
public:
    // Pushes the value's bytes from last to first, which yields big-endian order on a
    // little-endian host. The type decides the width, hence the explicit casts at the calls.
    template<class T> BigEndianBytes& Put(T value)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        for (size_t i = sizeof(T); i-- > 0;)
            bytes.push_back(raw[i]);
        return *this;
    }
    BigEndianBytes& Text(const char* text)
    {
        Put(int32_t(std::strlen(text)));
        bytes.insert(bytes.end(), text, text + std::strlen(text));
        return Align();
    }
    // Pads relative to the start of the vector, so a sample has to begin at offset 0.
    BigEndianBytes& Align()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> BigEndianSample()
{
    BigEndianBytes out;
    out.Put(int32_t(-123456)).Put(2.5f).Put(uint8_t(1)).Align().Text("hello");
    out.Put(int32_t(3)).Put(int16_t(1)).Put(int16_t(-2)).Put(int16_t(300)).Align();
    out.Put(int32_t(2)).Text("a").Text("bcdef");
    // A reference is the instance id followed by eight zero bytes, 12 in all.
    out.Put(int32_t(42)).Put(int64_t(0)).Put(1.0 / 3.0);
    out.Put(uint32_t(7)).Put(uint32_t(99)).Text("archive:/x");
    return out.bytes;
}
