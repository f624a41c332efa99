#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <cstdint>

// Bytes stored outside an object's own data, in a resource file beside it: [offset, offset + size)
// of the file at source.
class StreamedResource
{
public:
    static const char* GetTypeString() { return "StreamedResource"; }

    // m_Source (string, aligned), m_Offset and m_Size (UInt64): 20 bytes when the source is empty.
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Source, "m_Source", kMetaHideInEditor);
        transfer.Align();
        transfer.Transfer(m_Offset, "m_Offset", kMetaHideInEditor);
        transfer.Transfer(m_Size, "m_Size", kMetaHideInEditor);
    }

    friend bool operator==(const StreamedResource& a, const StreamedResource& b)
    {
        return a.m_Offset == b.m_Offset && a.m_Size == b.m_Size && a.m_Source == b.m_Source;
    }

    CoreString m_Source;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;
};
