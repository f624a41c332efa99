#pragma once

#include <cstddef>
#include <cstdint>

// One field of a serialized layout; the same 24 bytes in memory and in files.
struct TypeTreeNode
{
    int16_t m_Version;
    uint8_t m_Level;
    uint8_t m_IsArray;
    uint32_t m_TypeStrOffset;
    uint32_t m_NameStrOffset;
    int32_t m_ByteSize;
    int32_t m_Index;
    uint32_t m_MetaFlag;
};
static_assert(sizeof(TypeTreeNode) == 24);
static_assert(offsetof(TypeTreeNode, m_TypeStrOffset) == 4 && offsetof(TypeTreeNode, m_MetaFlag) == 20);
