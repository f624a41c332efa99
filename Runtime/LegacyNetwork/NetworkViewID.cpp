/*
 * Turns a view id into display text and into the variable-length bit form used in messages. Write
 * takes the short form when the fields fit and the long one otherwise, and Read tells the forms
 * apart by their leading bits, so the two must change together.
 */
#include "Runtime/LegacyNetwork/NetworkViewID.h"

#include <cstdio>

//   0 0 prefix:4  id:10    scene id, short       (16 bits)
//   0 1 id:14               allocated id, short   (16 bits)
//   1 0 0 prefix:15 id:14   scene id, long        (32 bits)
//   1 0 1 id:29             allocated id, long    (32 bits)
//   1 1 type                reserved: no fields, read only
std::string NetworkViewID::ToString() const
{
    char text[128];
    if (m_Type == kSceneID)
        std::snprintf(text, sizeof(text), "SceneID: %u Level Prefix: %u", m_ID, m_LevelPrefix);
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %u", m_ID);
    return text;
}

bool NetworkViewID::Write(transport::BitStream& stream) const
{
    if (m_Type == kSceneID)
    {
        // Both fields must fit: id 1000 with prefix 3 goes out in 16 bits, but with prefix 16 it
        // needs the long form.
        if (m_ID <= 1023 && m_LevelPrefix <= 15)
        {
            stream.WriteValueBits(0, 2);
            stream.WriteValueBits(m_LevelPrefix, 4);
            stream.WriteValueBits(m_ID, 10);
            return true;
        }
        if (m_ID <= 16383 && m_LevelPrefix <= 32767)
        {
            // Value 4 in three bits is 1 0 0, which Read takes as long, not reserved, scene.
            stream.WriteValueBits(4, 3);
            stream.WriteValueBits(m_LevelPrefix, 15);
            stream.WriteValueBits(m_ID, 14);
            return true;
        }
        return false;
    }
    if (m_ID <= 16383)
    {
        stream.WriteValueBits(1, 2);
        stream.WriteValueBits(m_ID, 14);
        return true;
    }
    if (m_ID < (1u << 29))
    {
        stream.WriteValueBits(5, 3);
        stream.WriteValueBits(m_ID, 29);
        return true;
    }
    return false;
}

bool NetworkViewID::Read(transport::BitStream& stream)
{
    *this = Unassigned();
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool longForm = false;
    bool reserved = false;
    stream.ReadBit(longForm);
    if (longForm)
    {
        stream.ReadBit(reserved);
        // Two bits are gone by now, so 30 more complete a 32-bit form; the reserved one must have
        // 62 more.
        if (stream.GetNumberOfUnreadBits() < (reserved ? 62u : 30u))
            return false;
    }
    bool allocated = false;
    stream.ReadBit(allocated);
    m_Type = allocated ? kAllocatedID : kSceneID;
    if (reserved)
        return true;
    if (allocated)
        return stream.ReadValueBits(m_ID, longForm ? 29 : 14);
    // The prefix comes before the id, in the order Write puts them.
    return stream.ReadValueBits(m_LevelPrefix, longForm ? 15 : 4) && stream.ReadValueBits(m_ID, longForm ? 14 : 10);
}
