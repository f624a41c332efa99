/*
 * Links a batch of material records into one block of kit data and hands the surviving records one
 * shared handle record. PackSubstances adds each record's graph, output formats and constants to
 * one linker, selects outputs, links, creates the kit handle and matches the inputs to it. The
 * steps share s_CurrentRecord, which routes the linker's renames to the record being added, and
 * marks on the package data that hold for one batch. A record that fails alone is flagged and
 * dropped while the others go on; a failure in a shared step flags all survivors.
 */
#include "Runtime/ProceduralMaterials/SubstanceLinking.h"

#include "Platform/ProceduralKit/SubstanceKitLinker.h"
#include "Platform/ProceduralKit/SubstanceKitRenderer.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterialData.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"
#include "Runtime/ProceduralMaterials/SubstanceHandleRecord.h"
#include "Runtime/ProceduralMaterials/SubstanceSystem.h"

#include <memory>

namespace
{
constexpr uint64_t kPackageHalf = 0xFFFFFFFF00000000ull;
constexpr int32_t kEngineFormatAlphaFirst = 5;

// The record being linked, for the kit's remap callback; worker only.
ProceduralMaterialData* s_CurrentRecord = nullptr;

// A 64-bit UID keeps the package's own identifier in the upper half and the linked one in the
// lower. For example, 0x0000000700000007 with linked 9 becomes 0x0000000700000009, and the 7 can
// still be matched.
uint64_t WithLinkedHalf(uint64_t uid, uint32_t linked)
{
    return (uid & kPackageHalf) | linked;
}

uint32_t PackageHalf(uint64_t uid)
{
    return uint32_t(uid >> 32);
}

void Fail(ProceduralMaterialData& record, const CoreString& message)
{
    // The flag outlasts the batch: PackSubstances skips a flagged record when it is passed in
    // again.
    RADIR_LOG_ERROR_OBJECT(message.c_str(), record.materialInstanceID);
    record.m_Flags |= ProceduralMaterialData::kFlagUnusable;
}

void FailAll(const std::vector<ProceduralMaterialData*>& records, const char* message, int32_t objectID)
{
    RADIR_LOG_ERROR_OBJECT(message, objectID);
    MarkRecordsUnusable(records);
}

bool IsConstantName(const SubstanceInput& input)
{
    return input.name == "$outputsize" || input.name == "$randomseed";
}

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

// The marks say what the current linker has been given. Each batch has its own linker, so marks
// left behind would make the next batch skip a graph it needs.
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

SubstanceKitRenderer* CreateKitHandle(const void* data, size_t size)
{
    // The unique_ptr deletes the handle when the push fails; only a handle that accepted the data
    // passes to the caller.
    auto handle = std::make_unique<SubstanceKitRenderer>(GetSubstanceSystem()->GetKitContext());
    return handle->PushLinkedData(data, size) == kSubstanceKitOk ? handle.release() : nullptr;
}

// Inputs stored without identifiers learn them from a link of the package alone. False when that
// link fails.
bool LookUpInputIdentifiers(ProceduralMaterialData& r)
{
    // A separate linker keeps this lookup out of the batch link, and without a remap callback it
    // renames nothing in the record.
    SubstanceKitLinker linker;
    std::vector<uint8_t> linked;
    const SubstanceArchiveData* package = r.packageData;
    if (package == nullptr || linker.PushAssembly(package->assembly, uint32_t(package->assemblySize)) != 0
        || linker.Link(linked) != 0)
    {
        Fail(r, "Failed to initialize substance linker");
        return false;
    }
    if (SubstanceKitRenderer* handle = CreateKitHandle(linked.data(), linked.size()))
    {
        for (SubstanceInput& input : r.m_Inputs)
        {
            uint32_t identifier = 0;
            // internalIndex must still be the index in the package linked alone here;
            // HandOutHandle later overwrites it with the index in the batch's handle.
            if (handle->GetInputIdentifier(input.internalIndex, identifier) == 0)
                input.internalIdentifier = identifier;
        }
        delete handle;
    }
    return true;
}

// One record's part of the batch link; false (and the record unusable) on a failure.
bool AddRecordToLink(SubstanceKitLinker& linker, ProceduralMaterialData& r)
{
    // An earlier link may have left its own value in the lower half, so it is reset to the
    // package's identifier before this link renames anything.
    for (TextureOutputDesc& d : r.outputs)
        d.substanceTextureUID = WithLinkedHalf(d.substanceTextureUID, PackageHalf(d.substanceTextureUID));
    if (!r.m_Inputs.empty() && r.m_Inputs[0].internalIdentifier == 0 && !LookUpInputIdentifiers(r))
        return false;
    // Inputs that the remap callback does not rename keep their package identifier as the linked
    // one.
    for (SubstanceInput& input : r.m_Inputs)
        input.linkedIdentifier = input.internalIdentifier;
    for (TextureOutputDesc& d : r.outputs)
        d.alphaSourceUID = WithLinkedHalf(d.alphaSourceUID, PackageHalf(d.alphaSourceUID));

    // A second material of one prototype needs its own copy of the graph.
    SubstanceArchiveData* package = r.packageData;
    // With records of prototypes A, B and A from one package, the first A pushes the graph, B
    // shares that push and the second A pushes again. The test must come before the insert below,
    // or each record would find its own name. A null package also gets here with push set, and
    // fails in the block below.
    const bool push
        = package == nullptr || !package->assemblyPushed || package->prototypeNames.contains(r.m_PrototypeName);
    if (package != nullptr)
        package->prototypeNames.insert(r.m_PrototypeName);
    if (push)
    {
        if (package == nullptr || linker.PushAssembly(package->assembly, uint32_t(package->assemblySize)) != 0)
        {
            Fail(r, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)");
            return false;
        }
        package->assemblyPushed = true;
    }
    std::vector<SubstanceInput*> inputs;
    for (SubstanceInput& input : r.m_Inputs)
        inputs.push_back(&input);
    // The outputs are overridden only after the push, since the UIDs passed on are the ones the
    // remap callback may have just updated.
    if (const uint32_t code = ShuffleOutputs(linker, r.outputs, inputs))
    {
        Fail(r, FormatString("Failed to pack substance (ShuffleOutputs, %d)", int(code)));
        return false;
    }
    if ((r.m_Flags & ProceduralMaterialData::kFlagConstantSizeAndSeed) != 0)
    {
        for (const SubstanceInput& input : r.m_Inputs)
        {
            if (!IsConstantName(input))
                continue;
            // The kit takes whole numbers here, so the stored floats are cut toward zero: 10.9
            // becomes 10.
            const int32_t values[4] = {int32_t(input.value.scalar[0]), int32_t(input.value.scalar[1]),
                int32_t(input.value.scalar[2]), int32_t(input.value.scalar[3])};
            if (linker.SetConstantInput(input.linkedIdentifier, values) != 0)
                break;
        }
    }
    return true;
}

// The link of the surviving records into `handle`'s linked data; false on a failure (logged).
bool LinkInto(SubstanceKitLinker& linker, SubstanceHandleRecord& handle, const std::vector<ProceduralMaterialData*>& ok)
{
    // Linked data can be kept under a prototype name only when it holds that one record; a batch
    // of several would store the other materials' graphs with it. The list must not be empty, as
    // its first record is read at once.
    const bool single = ok.size() == 1 && (ok[0]->m_Flags & ProceduralMaterialData::kFlagReuseLinkedData) != 0;
    const CoreString& name = ok[0]->m_PrototypeName;
    // This temporary wrapper holds a reference to the package data until the function returns.
    SubstanceArchive package(ok[0]->packageData);
    if (single && package.GetData() != nullptr && package.HasLinkedData(name))
    {
        handle.linkedData = package.GetLinkedData(name);
        handle.linkedDataSize = package.GetLinkedDataSize(name);
        // The package data owns these bytes, so the handle record must not free them on its last
        // release.
        handle.dataNotOwned = true;
        return true;
    }
    std::vector<uint8_t> data;
    if (linker.Link(data) != 0)
    {
        FailAll(ok, "Failed to pack substances (substanceLinkerHandleLink)", ok[0]->materialInstanceID);
        return false;
    }
    if (single && package.GetData() != nullptr)
    {
        if (package.SaveLinkedData(name, data.data(), data.size()))
        {
            handle.linkedData = package.GetLinkedData(name);
            handle.linkedDataSize = data.size();
            handle.dataNotOwned = true;
            return true;
        }
        RADIR_LOG_WARNING(FormatString("Failed to save SBSBIN data for material %s", name.c_str()).c_str());
    }
    // Reached for batches, for records without the reuse flag and when the save above failed; the
    // handle record then owns a private copy, because the local vector ends with this function.
    if (!handle.CopyLinkedData(data.data(), data.size()))
    {
        FailAll(ok, "Could not allocate memory for Substance linked data", 0);
        return false;
    }
    return true;
}

// Gives the handle record to each record whose inputs all exist in the kit handle.
void HandOutHandle(SubstanceHandleRecord& handle, const std::vector<ProceduralMaterialData*>& ok)
{
    for (ProceduralMaterialData* r : ok)
    {
        bool missing = false;
        const bool constants = (r->m_Flags & ProceduralMaterialData::kFlagConstantSizeAndSeed) != 0;
        for (SubstanceInput& input : r->m_Inputs)
        {
            input.internalIndex = uint32_t(-1);
            uint32_t identifier = 0;
            // The handle has no lookup by identifier, so the indices are tried from 0 until it
            // reports one it does not have.
            for (uint32_t index = 0; handle.kitHandle->GetInputIdentifier(index, identifier) == 0; ++index)
            {
                if (identifier == input.linkedIdentifier)
                {
                    input.internalIndex = index;
                    break;
                }
            }
            // Inputs fixed as constants may be absent from the linked data, so for records with
            // that flag the output size and random seed may keep the index 0xFFFFFFFF.
            if (input.internalIndex == uint32_t(-1) && !(constants && IsConstantName(input)))
                missing = true;
        }
        if (missing)
        {
            // Only this record is refused; the others in the batch still get the handle.
            Fail(*r, "Failed to pack substances (SubstanceInputDesc)");
            continue;
        }
        r->SetHandleRecord(&handle);
        handle.m_InFlightCount.fetch_add(1, std::memory_order_seq_cst);
        r->m_Flags |= ProceduralMaterialData::kFlagAwaitingFirstHandOver;
    }
}
} // namespace

// Called by the linker when it renames something. Kind 0 is matched against the upper half of the
// output UIDs, which linking leaves alone, and kind 1 against internalIdentifier, so the match
// does not depend on earlier renames. With no current record the call does nothing.
void RemapLinkedUID(uint32_t kind, uint32_t, uint32_t oldUID, uint32_t newUID)
{
    ProceduralMaterialData* r = s_CurrentRecord;
    if (r == nullptr)
        return;
    if (kind == 0)
    {
        // The scan does not stop at a match, since one output can also be the alpha source of
        // others.
        for (TextureOutputDesc& d : r->outputs)
        {
            if (PackageHalf(d.substanceTextureUID) == oldUID)
                d.substanceTextureUID = WithLinkedHalf(d.substanceTextureUID, newUID);
            if (PackageHalf(d.alphaSourceUID) == oldUID)
                d.alphaSourceUID = WithLinkedHalf(d.alphaSourceUID, newUID);
        }
    }
    else if (kind == 1)
    {
        for (SubstanceInput& input : r->m_Inputs)
        {
            if (input.internalIdentifier == oldUID)
            {
                input.linkedIdentifier = newUID;
                break;
            }
        }
    }
}

// Sets each output's kit format and channel layout, and records the new UID the linker returns. It
// stops at the first error and returns the kit's code, leaving the outputs before it already
// changed; 0 means all were done.
uint32_t ShuffleOutputs(
    SubstanceKitLinker& linker, std::vector<TextureOutputDesc>& outputs, std::vector<SubstanceInput*>& inputs)
{
    for (TextureOutputDesc& d : outputs)
    {
        const int32_t u = int32_t(uint32_t(d.substanceTextureUID));
        // The UID from before the override is kept, because PackSubstances selects outputs by it
        // after the lower half of substanceTextureUID has moved on.
        d.linkedUID = u;
        SubstanceChannelShuffle::Channel rgba[4] = {{u, 0, 0, 0}, {u, 1, 0, 0}, {u, 2, 0, 0}, {u, 3, 0, 0}};
        int32_t use = 0;
        if (d.usageMode == 3)
        {
            // The first three channels all read source channel 1 with the limits 1 and 0, and the
            // last reads channel 0 with 0 and 1.
            rgba[0] = rgba[1] = rgba[2] = {u, 1, 1.0f, 0.0f};
            rgba[3] = {u, 0, 0.0f, 1.0f};
            use = 1;
        }
        else if (d.usageMode == 4)
        {
            rgba[0] = {u, 0, 0.0f, 1.0f};
            rgba[1] = {u, 1, 1.0f, 0.0f};
            rgba[2] = {u, 2, 0.0f, 1.0f};
            rgba[3] = {u, 3, 0.0f, 1.0f};
            use = 1;
        }
        else
        {
            const uint32_t alphaLinked = uint32_t(d.alphaSourceUID);
            // Alpha comes from another output only if one is set and has a linked UID; otherwise
            // the output supplies its own. A grayscale source is read from channel 0, others from
            // channel 3.
            rgba[3] = {d.alphaSource != 0 && alphaLinked != 0 ? int32_t(alphaLinked) : u,
                d.alphaSourceIsGrayscale ? 0 : 3, 0, 0};
            if (d.alphaSourceIsInverted)
            {
                // The use field covers all four channels, so the colour channels need the plain
                // range 0 to 1 once alpha gets its reversed one.
                for (int c = 0; c < 3; ++c)
                    rgba[c].low = 0.0f, rgba[c].high = 1.0f;
                rgba[3].low = 1.0f;
                rgba[3].high = 0.0f;
                use = 1;
            }
        }
        SubstanceChannelShuffle shuffle {};
        const bool alphaFirst = d.engineFormat == kEngineFormatAlphaFirst;
        // For the alpha-first format the index (c + 3) % 4 gives 3, 0, 1, 2, so alpha moves to the
        // front and the colours follow in order.
        for (int c = 0; c < 4; ++c)
            shuffle.channels[c] = alphaFirst ? rgba[(c + 3) % 4] : rgba[c];
        shuffle.use = use;
        uint32_t newUID = 0;
        if (const uint32_t code = linker.OverrideOutputFormat(
                uint32_t(u), newUID, SubstanceOutputKitFormat(d.engineFormat), d.mipmaps, 2, &shuffle))
            return code;
        d.substanceTextureUID = WithLinkedHalf(d.substanceTextureUID, newUID);
        if (d.alphaSource != 0)
        {
            // An input that alters the alpha source also alters this output, whose pixels now
            // contain that alpha; its identifier joins the set so that the dependency is known.
            for (SubstanceInput* input : inputs)
            {
                if (input->alteredTexturesUID.contains(PackageHalf(d.alphaSourceUID)))
                    input->alteredTexturesUID.insert(PackageHalf(d.substanceTextureUID));
            }
        }
    }
    return 0;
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
    linker.SetRemapCallback(&RemapLinkedUID);
    std::vector<ProceduralMaterialData*> ok;
    ok.reserve(records.size());
    for (ProceduralMaterialData* r : records)
    {
        // Such records are passed over without a message and take no part in the link.
        if ((r->m_Flags & ProceduralMaterialData::kFlagUnusable) != 0 || r->m_LoadingBehavior == 3)
            continue;
        s_CurrentRecord = r;
        if (AddRecordToLink(linker, *r))
            ok.push_back(r);
    }
    // Renames reported after this point belong to no single record, and the callback ignores them.
    s_CurrentRecord = nullptr;
    if (!ok.empty() && linker.SelectOutputs(2, 0) != 0)
    {
        FailAll(ok, "Failed to pack substances (substanceLinkerHandleSelectOutputs)", 0);
        ok.clear();
    }
    // Going backwards keeps erasing simple: if record 1 of 3 fails, only record 2 moves, and it
    // has already been handled. The break after the erase keeps one record from being erased
    // twice.
    for (size_t i = ok.size(); i-- > 0;)
    {
        for (const TextureOutputDesc& d : ok[i]->outputs)
        {
            if (const uint32_t code = linker.SelectOutputs(1, uint32_t(d.linkedUID)))
            {
                Fail(*ok[i], FormatString("Failed to pack substance (Substance_Linker_Select_Select, %d)", int(code)));
                ok.erase(ok.begin() + ptrdiff_t(i));
                break;
            }
        }
    }
    SubstanceHandleRecord* handle = ok.empty() ? nullptr : SubstanceHandleRecord::Create();
    if (!ok.empty() && handle == nullptr)
        FailAll(ok, "Could not allocate memory for Substance data (PackSubstances)", 0);
    if (handle != nullptr)
    {
        // The count starts at 0; this hold keeps the record alive through linking and lets the
        // Release below free it if nobody else holds it.
        handle->Retain();
        const bool linked = LinkInto(linker, *handle, ok);
        ClearPackageMarks(records);
        if (linked)
        {
            // Built from the handle record's own pointer, so this works the same for a private
            // copy and for data owned by the package.
            handle->kitHandle = CreateKitHandle(handle->linkedData, handle->linkedDataSize);
            if (handle->kitHandle == nullptr)
                FailAll(ok, "Failed to pack substances (substanceHandleInit)", ok[0]->materialInstanceID);
            else
                HandOutHandle(*handle, ok);
        }
        // A handle record that no record took goes at once.
        handle->Release();
    }
    // Covers the paths that never got a handle record, where the marks set while adding records
    // would otherwise remain.
    ClearPackageMarks(records);
}
