#include "Runtime/ProceduralMaterials/SubstanceLinking.h"

#include "Platform/ProceduralKit/SubstanceKitLinker.h"
#include "Platform/ProceduralKit/SubstanceKitRenderer.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterialData.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"
#include "Runtime/ProceduralMaterials/SubstanceHandleRecord.h"
#include "Runtime/ProceduralMaterials/SubstanceSystem.h"

#include <cstring>
#include <memory>

namespace
{
constexpr uint64_t kPackageHalf = 0xFFFFFFFF00000000ull;

uint64_t WithLinkedHalf(uint64_t uid, uint32_t linked)
{
    return (uid & kPackageHalf) | linked;
}

void Fail(ProceduralMaterialData& record, const CoreString& message)
{
    RADIR_LOG_ERROR_OBJECT(message.c_str(), record.materialInstanceID);
    record.m_Flags |= ProceduralMaterialData::kFlagUnusable;
}

// The kit format an output of engine texture format `format` is rendered in.
uint8_t SubstanceOutputKitFormat(int32_t format)
{
    switch (format)
    {
    case 10:
        return 1;
    case 12:
        return 17;
    case 32:
    case 33:
        return 7;
    case 34:
        return 11;
    default:
        return 0;
    }
}

void ClearPackageMarks(const std::vector<ProceduralMaterialData*>& records)
{
    for (ProceduralMaterialData* record : records)
    {
        if (record->packageData != nullptr)
        {
            record->packageData->assemblyPushed = false;
            record->packageData->prototypeNames.clear();
        }
    }
}

// Stored linked data of the stand-in kit carries its own length in its header.
size_t StoredLinkedDataSize(const void* data)
{
    uint32_t count = 0;
    std::memcpy(&count, data, sizeof(count));
    return kSubstanceKitHeaderSize + size_t(count) * sizeof(SubstanceKitOutputDesc);
}

SubstanceKitRenderer* CreateKitHandle(const void* data, size_t size)
{
    auto handle = std::make_unique<SubstanceKitRenderer>(GetSubstanceSystem()->GetKitContext());
    return handle->PushLinkedData(data, size) == kSubstanceKitOk ? handle.release() : nullptr;
}
} // namespace

uint32_t ShuffleOutputs(SubstanceKitLinker& linker, std::vector<TextureOutputDesc>& outputs)
{
    for (TextureOutputDesc& d : outputs)
    {
        const uint32_t u = uint32_t(d.substanceTextureUID);
        d.linkedUID = int32_t(u);
        linker.SetOutputFormatOverride(u, SubstanceOutputKitFormat(d.engineFormat));
        // The stand-in keeps the UID of an overridden output.
        d.substanceTextureUID = WithLinkedHalf(d.substanceTextureUID, linker.GetRemappedUID(u));
    }
    return kSubstanceKitOk;
}

void MarkRecordsUnusable(const std::vector<ProceduralMaterialData*>& records)
{
    for (ProceduralMaterialData* record : records)
        record->m_Flags |= ProceduralMaterialData::kFlagUnusable;
}

void PackSubstances(std::vector<ProceduralMaterialData*>& records)
{
    if (records.empty())
        return;
    SubstanceKitLinker linker;
    std::vector<ProceduralMaterialData*> ok;
    ok.reserve(records.size());
    for (ProceduralMaterialData* r : records)
    {
        if ((r->m_Flags & ProceduralMaterialData::kFlagUnusable) != 0 || r->m_LoadingBehavior == 3)
            continue;
        for (TextureOutputDesc& d : r->outputs)
            d.substanceTextureUID = WithLinkedHalf(d.substanceTextureUID, d.GetPackageUID());
        for (SubstanceInput& input : r->m_Inputs)
            input.linkedIdentifier = input.internalIdentifier;
        for (TextureOutputDesc& d : r->outputs)
            d.alphaSourceUID = WithLinkedHalf(d.alphaSourceUID, uint32_t(d.alphaSourceUID >> 32));
        SubstanceArchiveData* package = r->packageData;
        if (package == nullptr)
        {
            Fail(*r, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)");
            continue;
        }
        // A second material of one prototype needs its own copy of the graph.
        if (!package->assemblyPushed || package->prototypeNames.contains(r->m_PrototypeName))
        {
            if (linker.PushAssembly(package->assembly, uint32_t(package->assemblySize)) != kSubstanceKitOk)
            {
                Fail(*r, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)");
                package->prototypeNames.insert(r->m_PrototypeName);
                continue;
            }
            package->assemblyPushed = true;
        }
        package->prototypeNames.insert(r->m_PrototypeName);
        if (const uint32_t code = ShuffleOutputs(linker, r->outputs))
        {
            Fail(*r, FormatString("Failed to pack substance (ShuffleOutputs, %d)", int(code)));
            continue;
        }
        ok.push_back(r);
    }

    SubstanceHandleRecord* handle = ok.empty() ? nullptr : SubstanceHandleRecord::Create();
    if (!ok.empty() && handle == nullptr)
    {
        RADIR_LOG_ERROR("Could not allocate memory for Substance data (PackSubstances)");
        MarkRecordsUnusable(ok);
    }
    if (handle != nullptr)
    {
        handle->Retain();
        const bool single = ok.size() == 1 && (ok[0]->m_Flags & ProceduralMaterialData::kFlagReuseLinkedData) != 0;
        SubstanceArchive package(ok[0]->packageData);
        const CoreString& name = ok[0]->m_PrototypeName;
        bool linked = true;
        if (single && package.HasLinkedData(name))
        {
            handle->linkedData = package.GetLinkedData(name);
            handle->linkedDataSize = StoredLinkedDataSize(handle->linkedData);
            handle->dataNotOwned = true;
        }
        else
        {
            std::vector<uint8_t> data;
            if (linker.Link(data) != kSubstanceKitOk)
            {
                Fail(*ok[0], "Failed to pack substances (substanceLinkerHandleLink)");
                linked = false;
            }
            else if (single && package.SaveLinkedData(name, data.data(), data.size()))
            {
                handle->linkedData = package.GetLinkedData(name);
                handle->linkedDataSize = data.size();
                handle->dataNotOwned = true;
            }
            else
            {
                if (single)
                    RADIR_LOG_WARNING(FormatString("Failed to save SBSBIN data for material %s", name.c_str()).c_str());
                if (!handle->CopyLinkedData(data.data(), data.size()))
                {
                    RADIR_LOG_ERROR("Could not allocate memory for Substance linked data");
                    linked = false;
                }
            }
        }
        ClearPackageMarks(records);
        if (linked)
            handle->kitHandle = CreateKitHandle(handle->linkedData, handle->linkedDataSize);
        if (linked && handle->kitHandle == nullptr)
            Fail(*ok[0], "Failed to pack substances (substanceHandleInit)");
        if (!linked || handle->kitHandle == nullptr)
            MarkRecordsUnusable(ok);
        else
        {
            for (ProceduralMaterialData* r : ok)
            {
                r->SetHandleRecord(handle);
                handle->m_InFlightCount.fetch_add(1, std::memory_order_seq_cst);
                r->m_Flags |= ProceduralMaterialData::kFlagAwaitingFirstHandOver;
            }
        }
        handle->Release();
    }
    ClearPackageMarks(records);
}
