/*
 * Holds the out-of-line part of PreloadData, chiefly the copying of its asset references into a
 * plain list of instance ids.
 */
#include "Runtime/Serialization/PreloadData.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(PreloadData)
RADIR_IMPLEMENT_RUN_TRANSFER(PreloadData)

PreloadData::PreloadData(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

PreloadData::~PreloadData() = default;

void PreloadData::GetAssetInstanceIDs(dynamic_array<InstanceID>& instanceIDs) const
{
    // The loop overwrites every slot; the caller's earlier contents are replaced, not extended.
    instanceIDs.resize_uninitialized(m_Assets.size());
    for (size_t i = 0; i < m_Assets.size(); ++i)
        instanceIDs[i] = m_Assets[i].GetInstanceID();
}
