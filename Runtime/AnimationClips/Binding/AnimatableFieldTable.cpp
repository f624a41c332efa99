/*
 * Builds, searches and frees the sorted table that maps a field path's hash to the field's offset
 * and type. BuildAnimatableFieldTable runs the object's own transfer into a temporary type tree,
 * and CollectAnimatableFields walks that tree and keeps the floats, bools and engine references it
 * can place. The results are sorted and copied into a single block behind the header. Find relies
 * on that sort order, and DestroyAnimatableFieldTable releases header and fields together.
 */
#include "Runtime/AnimationClips/Binding/AnimatableFieldTable.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuildTransfer.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <cstring>

namespace
{
// Serves both as the CRC-32 start value and as the sign that a node has no parent name before it.
constexpr uint32_t kTopLevelState = 0xFFFFFFFFu;
// Set on offsets that count from the managed object. An offset of -1 has this bit too, so -1 must
// be ruled out before the bit is tested.
constexpr uint32_t kManagedOffsetBit = 0x80000000u;
constexpr uint32_t kMetaNotAnimatable = 0x800000u;
constexpr uint32_t kMetaByteIsBool = 0x100u;
constexpr int32_t kTypeKindClass = 18;

// Gives 0 for a node that a float curve cannot drive. A UInt8 counts as a bool only with the
// kMetaByteIsBool flag; without it the byte is taken for a number and skipped.
int32_t AnimatableFieldType(const TypeTreeIterator& node)
{
    const uint32_t meta = node.Node().m_MetaFlag;
    if (meta & kMetaNotAnimatable)
        return 0;
    const char* type = node.Type();
    if (std::strcmp(type, "float") == 0)
        return GenericBoundCurve::kFloatField;
    if (std::strcmp(type, "bool") == 0 || (std::strcmp(type, "UInt8") == 0 && (meta & kMetaByteIsBool)))
        return GenericBoundCurve::kBoolField;
    return 0;
}

// A top-level field of the managed object: its offset there (-1 when the class has no such field)
// and, for a field holding an engine object, that object's class id (else -1).
int32_t ManagedField(ScriptingObjectPtr managedObject, const char* name, int32_t& managedOffset)
{
    ScriptingClassPtr klass = ScriptingObjectGetClass(managedObject);
    ScriptingFieldPtr field = klass != nullptr ? ScriptingClassGetFieldByName(klass, name) : nullptr;
    if (field == nullptr)
        return -1;
    // Stored before the type is examined, so the caller gets the offset of a float or bool field
    // even though the result is -1.
    managedOffset = int32_t(ScriptingFieldGetOffset(field));
    ScriptingTypePtr type = ScriptingFieldGetType(field);
    if (type == nullptr || ScriptingTypeGetKind(type) != kTypeKindClass)
        return -1;
    const int classID = ClassIDFromManagedClass(ScriptingClassFromType(type));
    return (classID == -1 || classID == 0 || classID == MonoBehaviour::kClassID || managedOffset == -1) ? -1 : classID;
}

// Visits the node, then its children. The running CRC is passed by value, so each sibling
// continues from the parent's path: field "b" inside "a" is hashed as "a.b", and the unfinished
// state, not the finished hash, goes down.
void CollectAnimatableFields(const TypeTreeIterator& node, ScriptingObjectPtr managedObject, uint32_t parentState,
    dynamic_array<AnimatableField>& fields)
{
    const char* name = node.Name();
    uint32_t state = parentState;
    if (parentState != kTopLevelState)
        state = UpdateCRC32(state, ".", 1);
    state = UpdateCRC32(state, name, std::strlen(name));
    const uint32_t hash = CRCDone(state);

    const int32_t offset = node.ByteOffset();
    const int32_t type = AnimatableFieldType(node);
    if (managedObject == nullptr)
    {
        // Class tables take native fields only.
        if (offset != -1 && (uint32_t(offset) & kManagedOffsetBit) == 0 && type != 0)
            fields.push_back({hash, offset, type, -1});
    }
    else if (parentState == kTopLevelState || (offset != -1 && (uint32_t(offset) & kManagedOffsetBit) != 0))
    {
        // Script fields are transferred through copies, so a top-level one is found by name in the
        // managed class when the tree holds no offset inside the managed object for it.
        int32_t fieldOffset = -1;
        // Nested nodes are not looked up by name, since the name would be searched in the outer
        // class; they need a marked offset from the tree.
        const int32_t classID = parentState == kTopLevelState ? ManagedField(managedObject, name, fieldOffset) : -1;
        // An offset of 0x80000010 becomes 16. Without the test against -1, a missing offset would
        // turn into 0x7FFFFFFF.
        const int32_t managedOffset = offset != -1 && (uint32_t(offset) & kManagedOffsetBit) != 0
            ? int32_t(uint32_t(offset) & ~kManagedOffsetBit)
            : fieldOffset;
        if (type != 0 && managedOffset != -1)
            fields.push_back({hash, managedOffset, type, -1});
        else if (type == 0 && classID != -1)
            fields.push_back({hash, fieldOffset, GenericBoundCurve::kObjectReferenceField, classID});
    }
    // Children are visited even when the node itself was not recorded, because a struct has no
    // curve type but its members may.
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        CollectAnimatableFields(child, managedObject, state, fields);
}
} // namespace

const AnimatableField* AnimatableFieldTable::Find(uint32_t attributeHash) const
{
    const AnimatableField* begin = fields;
    const AnimatableField* end = fields + count;
    // Hashes are compared unsigned, as in the sort. The result is the first entry not below the
    // hash, so equality still has to be checked.
    const AnimatableField* at = std::lower_bound(begin, end, attributeHash,
        [](const AnimatableField& field, uint32_t hash) { return field.attributeHash < hash; });
    return at != end && at->attributeHash == attributeHash ? at : nullptr;
}

AnimatableFieldTable* BuildAnimatableFieldTable(
    int32_t classID, ScriptingObjectPtr managedObject, ScriptingClassPtr scriptClass, Object& object)
{
    TypeTree tree(kMemTempAlloc);
    const ClassRegistryEntry* entry = Object::GetClassInfo(object.GetClassID());
    TypeTreeBuildTransfer transfer(tree, 0, &object, entry != nullptr ? entry->size : 0);
    // Script fields live in the managed object: the builder marks their offsets with bit 31.
    if (managedObject != nullptr && scriptClass != nullptr)
        transfer.SetSecondRange(managedObject, ScriptingClassGetInstanceSize(scriptClass));
    object.RunTransfer(transfer);

    dynamic_array<AnimatableField> fields(kMemTempAlloc);
    // Starting at the root's children keeps the root's name out of the hashed paths.
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        CollectAnimatableFields(child, managedObject, kTopLevelState, fields);
    std::sort(fields.begin(), fields.end(),
        [](const AnimatableField& a, const AnimatableField& b) { return a.attributeHash < b.attributeHash; });

    // Rounds the header up to a multiple of 16, so the fields start aligned in the block: 40 bytes
    // become 48, while 32 stay 32.
    const size_t header = (sizeof(AnimatableFieldTable) + 15) & ~size_t(15);
    void* block = MallocLabeled(
        header + fields.size() * sizeof(AnimatableField), 16, kMemAnimation, 0, __FILE_NAME__, __LINE__);
    AnimatableFieldTable* table = static_cast<AnimatableFieldTable*>(block);
    table->scriptClass = scriptClass;
    table->classID = classID;
    table->count = fields.size();
    table->fields = reinterpret_cast<AnimatableField*>(static_cast<uint8_t*>(block) + header);
    // An empty list may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!fields.empty())
        std::memcpy(table->fields, fields.data(), fields.size() * sizeof(AnimatableField));
    return table;
}

// Accepts null, which lets the cache pass class slots that were never filled.
void DestroyAnimatableFieldTable(AnimatableFieldTable* table)
{
    if (table != nullptr)
        FreeLabeled(table, kMemAnimation);
}
