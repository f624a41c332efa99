/*
 * Fills the file's tables from the metadata block in one forward pass over a single cursor. The
 * sections carry no lengths of their own, so each reader must consume exactly what its version
 * stores or everything after it is misread. Counts are checked against the bytes left before an
 * array is sized by them, and a failed cursor ends the parse with false. The version text is read
 * first but judged only after the types and objects, because the check depends on both.
 */
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/SerializedFile/MetadataCursor.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

#include <cstring>

// The metadata block, section by section (versions in which a section is present):
//
//   version text (7+) | target platform (8+) | types | 4 skipped bytes (7..13)
//   | objects | script types (11+) | externals | user text (5+)
//
// Every multi-byte value is in the file's byte order; hashes and GUIDs are four 32-bit words.
namespace
{
// CheckVersionText spells this out again in its message, so the two change together.
constexpr const char* kExpectedVersionText = "5.3.4p5";

// The fewest bytes one entry of each table takes, by format: a count that the rest of the block
// cannot hold fails before anything is sized by it.
size_t MinimumObjectBytes(int version)
{
    // Gives 20 bytes before version 14, 24 in 14 and 25 from 15 on. Padding in front of a 64-bit
    // path id is left out, which keeps this a lower bound.
    if (version >= 14)
        return 8 + 4 + 4 + 4 + 2 + 2 + (version >= 15 ? 1 : 0);
    return 4 + 4 + 4 + 4 + 2 + 2;
}

size_t MinimumExternalBytes(int version)
{
    // 22 bytes from version 6, 21 in version 5: each text counts as its NUL alone.
    if (version >= 6)
        return 1 + 16 + 4 + 1;
    if (version == 5)
        return 16 + 4 + 1;
    return 1;
}

// Sets the cursor failed when count entries of minimumBytes cannot fit what is left.
bool CountFits(MetadataCursor& cursor, int32_t count, size_t minimumBytes)
{
    // The product is taken in 64 bits so that it cannot wrap. A count of 1000 at 25 bytes needs
    // 25000, and fails when 20000 remain. Negative counts pass here, and the callers take them as
    // zero.
    if (count > 0 && uint64_t(count) * minimumBytes > cursor.Remaining())
        cursor.Fail();
    return !cursor.Failed();
}

// Before format 14 a 32-bit id, sign-extended; from 14 a 64-bit id at a multiple of four from the
// block start.
int64_t ReadPathID(int version, MetadataCursor& cursor)
{
    if (version < 14)
        return cursor.Read<int32_t>();
    // WritePathID pads at the same place; without this step the id and all that follows would be
    // read shifted.
    cursor.AlignFromBegin();
    return cursor.Read<int64_t>();
}

// The cursor puts each word into host order before the copy, so the hash has the same bytes in
// memory whichever order the file uses.
void ReadHash(MetadataCursor& cursor, Hash128& hash)
{
    uint32_t words[4];
    cursor.ReadWords(words);
    std::memcpy(&hash, words, sizeof(hash));
}
} // namespace

bool SerializedFile::ReadMetadata(
    int version, uint32_t dataOffset, const uint8_t* block, size_t length, uint32_t dataEnd)
{
    return ParseMetadata<false>(version, dataOffset, block, length, dataEnd);
}

bool SerializedFile::ReadMetadataSwapped(
    int version, uint32_t dataOffset, const uint8_t* block, size_t length, uint32_t dataEnd)
{
    return ParseMetadata<true>(version, dataOffset, block, length, dataEnd);
}

template<bool kSwap>
bool SerializedFile::ParseMetadata(
    int version, uint32_t dataOffset, const uint8_t* block, size_t length, uint32_t dataEnd)
{
    MetadataCursor cursor(block, block + length, kSwap);

    if (version >= 7)
        cursor.ReadText(m_VersionText);

    if (version >= 8)
    {
        m_TargetPlatform = cursor.Read<int32_t>();
        // Checked before the comparison, so a block that ends early fails without a message about
        // the wrong platform.
        if (cursor.Failed())
            return false;
        if (m_TargetPlatform != kSupportedTargetPlatform)
        {
            RADIR_LOG_ERROR(FormatString("The file can not be loaded because it was created for another build target "
                                         "that is not compatible with this platform.\nPlease make sure to build "
                                         "AssetBundles using the build target platform that it is used by.\nFile's "
                                         "Build target is: %d\n",
                m_TargetPlatform)
                                .c_str());
            return false;
        }
    }

    if (!ReadTypes(cursor, version))
        return false;
    if (version >= 7 && version <= 13)
        cursor.Skip(4);
    if (!ReadObjects(cursor, version, dataOffset, dataEnd))
        return false;
    if (!CheckVersionText())
        return false;
    if (version >= 11 && !ReadScriptTypes(cursor, version))
        return false;
    if (!ReadExternals(cursor, version))
        return false;
    if (version >= 5)
    {
        CoreString userText;
        cursor.ReadText(userText);
    }
    return !cursor.Failed();
}

bool SerializedFile::ReadTypes(MetadataCursor& cursor, int version)
{
    if (version >= 13)
    {
        m_HasTypeTrees = cursor.Read<uint8_t>() != 0;
        // Not checked with CountFits: nothing is sized by this count, and the loop stops as soon
        // as the cursor fails. A negative count reads no records.
        const int32_t count = cursor.Read<int32_t>();
        for (int32_t i = 0; i < count && !cursor.Failed(); ++i)
        {
            const int32_t classID = cursor.Read<int32_t>();
            // A class id listed twice fills the same record again, so the later entry wins.
            if (cursor.Failed()
                || !ReadTypeRecord(GetOrCreateTypeRecord(classID), version, m_HasTypeTrees, classID, cursor))
                return false;
        }
        return !cursor.Failed();
    }

    const int32_t count = cursor.Read<int32_t>();
    // These versions store no flag, so a file that lists types is one that carries trees.
    m_HasTypeTrees = count > 0;
    for (int32_t i = 0; i < count && !cursor.Failed(); ++i)
    {
        const int32_t classID = cursor.Read<int32_t>();
        if (cursor.Failed())
            return false;
        // Read into a local owner first, so the record takes only a tree that was read to the end.
        TypeTreeOwner tree = NewStoredTypeTree();
        if (!tree->Read(cursor, version))
            return false;
        TypeRecord& record = GetOrCreateTypeRecord(classID);
        record.scriptID = Hash128();
        record.typeHash = Hash128();
        record.tree = std::move(tree);
    }
    return !cursor.Failed();
}

bool SerializedFile::ReadTypeRecord(
    TypeRecord& record, int version, bool hasTypeTrees, int32_t classID, MetadataCursor& cursor)
{
    record.scriptID = Hash128();
    // Negative ids are script types and alone carry a script hash; reading one for another id
    // would take the type hash's bytes.
    if (classID < 0)
        ReadHash(cursor, record.scriptID);
    ReadHash(cursor, record.typeHash);
    record.tree.reset();
    if (hasTypeTrees)
    {
        TypeTreeOwner tree = NewStoredTypeTree();
        if (!tree->Read(cursor, version))
            return false;
        record.tree = std::move(tree);
    }
    return !cursor.Failed();
}

bool SerializedFile::ReadObjects(MetadataCursor& cursor, int version, uint32_t dataOffset, uint32_t dataEnd)
{
    const int32_t count = cursor.Read<int32_t>();
    if (!CountFits(cursor, count, MinimumObjectBytes(version)))
        return false;
    m_Objects.clear();
    if (count > 0)
        m_Objects.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        ObjectInfo info;
        info.pathID = ReadPathID(version, cursor);
        const uint32_t storedStart = cursor.Read<uint32_t>();
        info.byteSize = cursor.Read<uint32_t>();
        info.typeID = cursor.Read<int32_t>();
        info.classID = cursor.Read<uint16_t>();
        // The two bytes are passed over and the index starts at none; ExtractScriptReferences sets
        // it later for behaviours.
        if (version < 11)
        {
            cursor.Skip(2);
            info.scriptTypeIndex = -1;
        }
        else
            info.scriptTypeIndex = cursor.Read<int16_t>();
        info.stripped = version >= 15 ? cursor.Read<uint8_t>() : 0;
        if (cursor.Failed())
            return false;

        // 32-bit positions, as the header stores them.
        info.byteStart = storedStart + dataOffset;
        // Summed in 64 bits: a start of 0xFFFFFFF0 with size 0x20 gives 0x100000010 and is
        // refused, where a 32-bit sum would wrap to 0x10.
        const uint64_t end = uint64_t(info.byteStart) + info.byteSize;
        if (end > UINT32_MAX || end > dataEnd)
            return false;
        m_Objects.push_back(info);
    }
    return true;
}

// Files without trees are read by the current layouts, so they must come from this engine version;
// a text "<anything>\n2" marks files whose layouts are known to match.
bool SerializedFile::CheckVersionText() const
{
    if (m_Objects.empty() || m_HasTypeTrees || (m_Options & kSkipVersionCheck))
        return true;
    const char* text = m_VersionText.c_str();
    // A line feed decides alone: the expected version followed by a line feed and 1 is refused,
    // since only the part after the first line feed is compared.
    const char* lineFeed = std::strchr(text, '\n');
    const bool matches
        = lineFeed != nullptr ? std::strcmp(lineFeed + 1, "2") == 0 : std::strcmp(text, kExpectedVersionText) == 0;
    if (matches)
        return true;
    RADIR_LOG_ERROR(FormatString("Invalid serialized file version. File: \"%s\". Expected version: 5.3.4p5. "
                                 "Actual version: %s.",
        GetPathName(), text)
                        .c_str());
    return false;
}

bool SerializedFile::ReadScriptTypes(MetadataCursor& cursor, int version)
{
    const int32_t count = cursor.Read<int32_t>();
    if (!CountFits(cursor, count, 4 + (version >= 14 ? 8 : 4)))
        return false;
    m_ScriptTypes.resize_initialized(count > 0 ? size_t(count) : 0);
    for (ScriptTypeRef& reference : m_ScriptTypes)
    {
        reference.localSerializedFileIndex = cursor.Read<int32_t>();
        reference.pathID = ReadPathID(version, cursor);
    }
    return !cursor.Failed();
}

bool SerializedFile::ReadExternals(MetadataCursor& cursor, int version)
{
    const int32_t count = cursor.Read<int32_t>();
    if (!CountFits(cursor, count, MinimumExternalBytes(version)))
        return false;
    m_Externals.resize(count > 0 ? size_t(count) : 0);
    for (size_t i = 0; i < m_Externals.size() && !cursor.Failed(); ++i)
    {
        ExternalRef& external = m_Externals[i];
        if (version >= 6)
        {
            // Read only to move past it; WriteMetadata stores an empty text here.
            CoreString discarded;
            cursor.ReadText(discarded);
        }
        if (version >= 5)
        {
            cursor.ReadWords(external.guid);
            external.type = cursor.Read<int32_t>();
        }
        cursor.ReadText(external.path);
    }
    return !cursor.Failed();
}
