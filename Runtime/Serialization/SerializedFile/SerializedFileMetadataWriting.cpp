/*
 * Writes a file's tables as one metadata block, section by section in the order the parse reads
 * them, each section under the same version tests. WriteMetadata drives one MetadataWriter through
 * all of them; the helpers above it write path ids, hashes and type records. A change to a version
 * test or a field's width has to be made in the parse as well, since neither side stores section
 * lengths.
 */
#include "Runtime/Serialization/SerializedFile/MetadataWriter.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

#include <cstring>

// The exact counterpart of SerializedFileMetadata.cpp: what it writes, the parse reads back into
// equal tables.
namespace
{
void WritePathID(MetadataWriter& writer, int version, int64_t pathID)
{
    if (version < 14)
    {
        // Only the low 32 bits are kept, so an id comes back equal only if it fits an int32_t.
        writer.Write(int32_t(pathID));
        return;
    }
    writer.AlignFromBegin();
    writer.Write(pathID);
}

void WriteHash(MetadataWriter& writer, const Hash128& hash)
{
    uint32_t words[4];
    std::memcpy(words, &hash, sizeof(words));
    writer.WriteWords(words);
}

void WriteTypes(MetadataWriter& writer, const SerializedFile& file, int version)
{
    const SerializedFile::TypeRecordMap& records = file.GetTypeRecords();
    if (version >= 13)
    {
        writer.Write(uint8_t(file.HasTypeTrees() ? 1 : 0));
        writer.Write(int32_t(records.size()));
        // The map yields ascending class ids, so script types, whose ids are negative, come first.
        for (const auto& [classID, record] : records)
        {
            writer.Write(classID);
            if (classID < 0)
                WriteHash(writer, record.scriptID);
            WriteHash(writer, record.typeHash);
            if (file.HasTypeTrees())
            {
                // A record without a tree is written as a lone root, so the block stays readable.
                const TypeTree empty;
                (record.tree != nullptr ? *record.tree : empty).Write(writer, version);
            }
        }
        return;
    }

    // Before 13 a file carries trees for all its types or lists none.
    if (!file.HasTypeTrees())
    {
        // The zero count is what makes ReadTypes clear its tree flag; there is no flag byte before
        // 13.
        writer.Write(int32_t(0));
        return;
    }
    writer.Write(int32_t(records.size()));
    for (const auto& [classID, record] : records)
    {
        writer.Write(classID);
        const TypeTree empty;
        (record.tree != nullptr ? *record.tree : empty).Write(writer, version);
    }
}
} // namespace

void SerializedFile::WriteMetadata(
    dynamic_array<uint8_t>& output, int version, uint32_t dataOffset, bool bigEndian) const
{
    MetadataWriter writer(output, bigEndian);
    if (version >= 7)
        writer.WriteText(m_VersionText.c_str());
    if (version >= 8)
        writer.Write(m_TargetPlatform);
    WriteTypes(writer, *this, version);
    if (version >= 7 && version <= 13)
        writer.Write(int32_t(0));

    writer.Write(int32_t(m_Objects.size()));
    for (const ObjectInfo& info : m_Objects)
    {
        WritePathID(writer, version, info.pathID);
        // Undoes the addition in ReadObjects: 4196 with an offset of 4096 is stored as 100.
        // ReadHeader parses versions below 9 with offset 0.
        writer.Write(uint32_t(info.byteStart - dataOffset));
        // The field types set the stored widths, as Write takes its size from the argument.
        writer.Write(info.byteSize);
        writer.Write(info.typeID);
        writer.Write(info.classID);
        // Both arms are int16_t, so two bytes go out in every version.
        writer.Write(version < 11 ? int16_t(0) : info.scriptTypeIndex);
        if (version >= 15)
            writer.Write(info.stripped);
    }

    if (version >= 11)
    {
        writer.Write(int32_t(m_ScriptTypes.size()));
        for (const ScriptTypeRef& reference : m_ScriptTypes)
        {
            writer.Write(reference.localSerializedFileIndex);
            WritePathID(writer, version, reference.pathID);
        }
    }

    writer.Write(int32_t(m_Externals.size()));
    for (size_t i = 0; i < m_Externals.size(); ++i)
    {
        const ExternalRef& external = m_Externals[i];
        if (version >= 6)
            writer.WriteText("");
        if (version >= 5)
        {
            writer.WriteWords(external.guid);
            writer.Write(external.type);
        }
        writer.WriteText(external.path.c_str());
    }
    if (version >= 5)
        writer.WriteText("");
}
