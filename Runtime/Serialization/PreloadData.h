#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

// The asset at path id 1 of every shared-assets file: what to load before the scene's objects,
// and the asset bundles those assets may come from.
class PreloadData : public NamedObject
{
    RADIR_OBJECT_CLASS(PreloadData, NamedObject, 150)

public:
    PreloadData(MemoryLabel label, ObjectCreationMode mode);
    ~PreloadData() override;

    bool IgnoreInReferenceCollection() const override { return true; }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Assets, "m_Assets");
        transfer.Transfer(m_Dependencies, "m_Dependencies");
    }

    void GetAssetInstanceIDs(dynamic_array<InstanceID>& instanceIDs) const;

    dynamic_array<PPtr<Object>> m_Assets = dynamic_array<PPtr<Object>>(kMemDynamicArray);
    dynamic_array<CoreString> m_Dependencies = dynamic_array<CoreString>(kMemDynamicArray);
};
