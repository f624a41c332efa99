#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Serialization/PersistentManager/SerializedObjectIdentifier.h"

#include <functional>
#include <map>

// Gives every stored object that the engine has heard of its instance id: positive, even and
// never reused while the manager lives. Besides the two maps it can hold one preallocated block
// of ids for a whole file (scene loading), where path id p of that file is first + 2p and
// nothing is entered in the maps.
//
// Guarded by the persistent manager's main mutex; it has no lock of its own.
class InstanceIDRemapper
{
public:
    InstanceIDRemapper();

    // False (and {-1, 0}) for an id the remapper does not know.
    bool InstanceIDToIdentifier(InstanceID instanceID, SerializedObjectIdentifier& identifier) const;
    // Issues the next id for an identifier not seen before; file index -1 gives 0.
    InstanceID IdentifierToInstanceID(const SerializedObjectIdentifier& identifier);
    // Removes every id of the file and appends them to `removed` when given.
    void RemoveFile(int32_t serializedFileIndex, dynamic_array<InstanceID>* removed = nullptr);
    void Remove(InstanceID instanceID);
    // Binds the id to the identifier, dropping what either was bound to before (writing a file).
    void Assign(InstanceID instanceID, const SerializedObjectIdentifier& identifier);

    // Reserves [highest + 2, highest + 2 + 2 * highestPathID] for the file and returns its first
    // id; 0 when the block would leave the positive 32-bit range (the caller then maps ids one
    // by one).
    InstanceID PreallocateBlock(int32_t serializedFileIndex, int64_t highestPathID);
    void ClearBlock();
    bool HasBlock() const { return m_BlockFileIndex != -1; }

    InstanceID GetHighestInstanceID() const { return m_HighestInstanceID; }
    void RaiseHighestInstanceID(InstanceID atLeast);
    size_t GetMappedCount() const { return m_IDToIdentifier.size(); }

private:
    using IDToIdentifierMap = std::map<InstanceID, SerializedObjectIdentifier, std::less<InstanceID>,
        LabelledAllocator<std::pair<const InstanceID, SerializedObjectIdentifier>, kMemSerialization>>;
    using IdentifierToIDMap = std::map<SerializedObjectIdentifier, InstanceID, std::less<SerializedObjectIdentifier>,
        LabelledAllocator<std::pair<const SerializedObjectIdentifier, InstanceID>, kMemSerialization>>;

    IDToIdentifierMap m_IDToIdentifier;
    IdentifierToIDMap m_IdentifierToID;
    InstanceID m_HighestInstanceID = 0;
    InstanceID m_BlockFirst = 0;
    InstanceID m_BlockLast = 0;
    int32_t m_BlockFileIndex = -1;
};
