/*
 * Runs procedural texture generation between the main thread and one worker, which exchange
 * commands that carry copied records or ids. Update collects results, hands the worker inbox over
 * as a batch when the worker is idle, and uploads finished outputs; RunWorkerBatch links and
 * generates, then posts results to the main inbox. Three atomic counters, for commands, outputs
 * and fences, tell IsProcessing whether work remains. The main inbox is guarded by an atomic lock,
 * but the worker inbox has none, so code that touches it must run on the main thread.
 */
#include "Runtime/ProceduralMaterials/SubstanceSystem.h"

#include "Platform/ProceduralKit/SubstanceKitRenderer.h"
#include "Platform/System/ProcessorCount.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/Image.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/ProceduralMaterials/SubstanceHandleRecord.h"
#include "Runtime/ProceduralMaterials/SubstanceLinking.h"
#include "Runtime/Serialization/Loading/ProceduralLoadingHooks.h"
#include "Runtime/Texturing/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

namespace
{
SubstanceSystem* s_SubstanceSystem = nullptr;

constexpr uint64_t kBudgetTable[] = {0x4000000ull, 0x8000000ull, 0x10000000ull, 0};

// Levels 0 to 2 give 64, 128 and 256 MiB and level 3 gives 0. Any other level gives 1, which
// SetMemoryBudget replaces with 64 MiB for an active handle and passes on unchanged for an idle
// one.
uint64_t BudgetForLevel(int32_t level)
{
    return level >= 0 && level <= 3 ? kBudgetTable[level] : 1;
}

// Predicate for WorkerInboxHolds; here `key` points to the id, so the id must outlive the search.
bool HasInstanceID(const ProceduralMaterialData& record, const void* key)
{
    return record.materialInstanceID == *static_cast<const int32_t*>(key);
}

// Unlike HasInstanceID, `key` is itself the handle record's address and is not dereferenced.
bool HasHandleRecord(const ProceduralMaterialData& record, const void* key)
{
    return record.handleRecord == key;
}

// Loading and the player loop reach the system through these only while it exists.
bool SubstancesProcessing()
{
    return s_SubstanceSystem != nullptr && s_SubstanceSystem->IsProcessing();
}

void UpdateSubstances(bool skipAnimation)
{
    if (s_SubstanceSystem != nullptr)
        s_SubstanceSystem->Update(skipAnimation);
}

void WaitForAllSubstances()
{
    if (s_SubstanceSystem != nullptr)
        s_SubstanceSystem->WaitForAll(nullptr);
}

void UpdateSubstancesForFrame()
{
    UpdateSubstances(false);
}

// Has static storage because InstallOutsideHooks hands out its address, which must stay valid for
// as long as the hooks are installed.
constexpr ProceduralLoadingHooks kLoadingHooks = {&SubstancesProcessing, &UpdateSubstances, &WaitForAllSubstances};

void InstallOutsideHooks(bool install)
{
    SetProceduralLoadingHooks(install ? &kLoadingHooks : nullptr);
    // Reads the whole set, changes one entry and writes it back, so services installed by other
    // code are preserved.
    PlayerLoopServices services = GetPlayerLoopServices();
    services.updateProceduralMaterials = install ? &UpdateSubstancesForFrame : nullptr;
    SetPlayerLoopServices(services);
}
} // namespace

SubstanceSystem* GetSubstanceSystem()
{
    return s_SubstanceSystem;
}

SubstanceSystem* GetSubstanceSystemPtr()
{
    return s_SubstanceSystem;
}

// Stores the pointer only; the previous system is not deleted.
void SetSubstanceSystem(SubstanceSystem* system)
{
    s_SubstanceSystem = system;
}

SubstanceSystem::SubstanceSystem()
    : m_KitContext(&SubstanceSystem::OnMalloc)
    , m_WorkerInbox(kMemSubstance)
    , m_WorkerBatch(kMemSubstance)
    , m_MainInbox(kMemSubstance)
{
    // Procedural materials exist only with a system, so their outside hooks live with it.
    Texture::SetProceduralReload(&ProceduralMaterial::ReloadAll);
    InstallOutsideHooks(true);
    // The cast is unchecked, so this hook must be called only for materials that really are a
    // ProceduralMaterial.
    Radir::Material::SetProceduralMaterialClone(
        [](Radir::Material& source) -> Radir::Material* { return static_cast<ProceduralMaterial&>(source).Clone(); });
}

// The hooks are removed first so that nothing outside calls into a half-destroyed system. The
// lists are then walked without locks, so the worker must no longer be running a batch.
SubstanceSystem::~SubstanceSystem()
{
    Texture::SetProceduralReload(nullptr);
    Radir::Material::SetProceduralMaterialClone(nullptr);
    InstallOutsideHooks(false);
    // Whatever never reached its end: records travel with their commands, outputs with the lists.
    for (dynamic_array<SubstanceCommand>* commands : {&m_WorkerInbox, &m_WorkerBatch, &m_MainInbox})
    {
        for (const SubstanceCommand& command : *commands)
        {
            // The command type decides what the payload pointer is: only these five carry a
            // record, while others hold ids or a kit handle. A new command type that owns a record
            // or a buffer needs a case here too.
            switch (command.type)
            {
            case kResetHandleBudget:
            case kGenerate:
            case kQueueForLink:
            case kApplyLinked:
            case kApplyRecord:
                DestroyRecord(static_cast<ProceduralMaterialData*>(command.payload.pointer));
                break;
            case kOutputReady:
                FreeSubstanceOutput(command.GetData<SubstanceOutputTexture>().buffer);
                break;
            default:
                break;
            }
        }
    }
    for (ProceduralMaterialData* record : m_ToLink)
        DestroyRecord(record);
    for (auto& [id, list] : m_ReadyOutputs)
    {
        for (ReadyOutput& output : list)
            FreeSubstanceOutput(output.second.buffer);
    }
    for (auto& [id, output] : m_GeneratedOutputs)
        FreeSubstanceOutput(output.buffer);
}

// Commands are read before outputs on purpose: executing kOutputReady raises the output count
// before its own command is uncounted, so work moving from one counter to the other is still seen.
bool SubstanceSystem::IsProcessing() const
{
    return m_PendingCommands.load() > 0 || m_PendingOutputs.load() > 0 || m_PendingFences.load() > 0;
}

void SubstanceSystem::AppendToWorker(const SubstanceCommand& command)
{
    m_PendingCommands.fetch_add(1, std::memory_order_seq_cst);
    m_WorkerInbox.push_back(command);
}

void SubstanceSystem::Update(bool skipAnimation)
{
    // However many links were requested since the last Update, one kLinkPending is added. It lands
    // behind their kQueueForLink commands, so three requested materials are linked as one batch.
    if (m_LinkRequests.exchange(0, std::memory_order_seq_cst) > 0)
        AppendToWorker(SubstanceCommand::WithPointer(kLinkPending, nullptr));

    int32_t free = 0;
    // Update does not block on this lock; if the worker is posting, the results wait for the next
    // Update. Commands run here with the lock held must not call PostToMain, which would wait for
    // a signal that only this thread sends.
    if (m_MainInboxLock.compare_exchange_strong(free, 1, std::memory_order_seq_cst))
    {
        ExecuteCommands(m_MainInbox);
        m_MainInboxLock.store(0, std::memory_order_seq_cst);
        int32_t waiting = 1;
        // Signals only a worker that has announced itself. If it announces just after this test,
        // the next Update takes the lock and signals it then.
        if (m_WorkerWaitingForLock.compare_exchange_strong(waiting, 0, std::memory_order_seq_cst))
            m_MainReplied.Signal();
    }

    // The batch changes hands only when the worker is idle, so at most one is in flight.
    int32_t idle = 0;
    if (!m_WorkerInbox.empty() && m_WorkerBusy.compare_exchange_strong(idle, 1, std::memory_order_seq_cst))
    {
        // The batch is empty at this point because RunWorkerBatch clears it before it resets the
        // busy flag, so the swap leaves an empty inbox for new commands.
        m_WorkerInbox.swap(m_WorkerBatch);
        m_WorkerWakeup.Signal();
    }

    ServeTextureInputRequest();
    // Animation is held back during WaitForAll, whose loop ends only once no work is pending.
    if (!m_InWait && !skipAnimation && IsPlayModeActive())
        UpdateAnimatedMaterials();
    HandOverReadyOutputs();
}

void SubstanceSystem::UpdateAnimatedMaterials()
{
    if (m_AnimatedMaterials.empty())
        return;
    const float time = float(GetTimeManager().GetCurTime());
    for (size_t i = 0; i < m_AnimatedMaterials.size();)
    {
        // The list holds ids rather than pointers, so a destroyed material shows up as null and is
        // dropped. The index stays put after an erase because the next id has moved into its
        // place.
        ProceduralMaterial* material = ProceduralMaterial::FromInstanceID(m_AnimatedMaterials[i]);
        if (material == nullptr)
        {
            m_AnimatedMaterials.erase(m_AnimatedMaterials.begin() + ptrdiff_t(i));
            continue;
        }
        material->UpdateAnimation(time);
        ++i;
    }
}

// Uploads finished outputs on the main thread, for a limited number of materials per call to bound
// the time spent. The limit counts materials, not textures: all outputs of one material are handed
// over together. Each one handled lowers the pending output count, whether its texture still
// exists or not.
void SubstanceSystem::HandOverReadyOutputs()
{
    const int n = std::min<int>(int(m_ReadyOutputs.size()), kMaxHandOversPerUpdate);
    std::vector<void*> uploaded;
    for (int step = 0; step < n; ++step)
    {
        auto entry = m_ReadyOutputs.begin();
        ProceduralMaterial* material = ProceduralMaterial::FromInstanceID(entry->first);
        if (material == nullptr)
        {
            for (ReadyOutput& output : entry->second)
                FreeSubstanceOutput(output.second.buffer);
            // The material is gone, so its whole list is freed and uncounted in one step;
            // otherwise IsProcessing would stay true.
            m_PendingOutputs.fetch_sub(int32_t(entry->second.size()), std::memory_order_seq_cst);
            m_ReadyOutputs.erase(entry);
            continue;
        }
        uploaded.clear();
        for (ReadyOutput& output : entry->second)
        {
            ProceduralTexture* texture = ProceduralTexture::FromInstanceID(output.first);
            if (texture != nullptr)
            {
                texture->UploadSubstanceTexture(output.second);
                uploaded.push_back(output.second.buffer);
            }
            else
                FreeSubstanceOutput(output.second.buffer);
            m_PendingOutputs.fetch_sub(1, std::memory_order_seq_cst);
        }
        ProceduralMaterialData& data = material->GetSubstanceData();
        // The flag makes the in-flight count of the shared handle record drop once per material,
        // at its first hand-over, and not again for later generations.
        if ((data.m_Flags & ProceduralMaterialData::kFlagAwaitingFirstHandOver) != 0)
        {
            data.m_Flags &= ~ProceduralMaterialData::kFlagAwaitingFirstHandOver;
            if (data.handleRecord != nullptr)
                data.handleRecord->m_InFlightCount.fetch_sub(1, std::memory_order_seq_cst);
        }
        material->SetPendingGenerationCount(material->GetPendingGenerationCount() - 1);
        // Freed only after every output of the material is uploaded.
        for (void* buffer : uploaded)
            FreeSubstanceOutput(buffer);
        m_ReadyOutputs.erase(entry);
    }
    if (n >= 1 && m_PendingOutputs.load() == 0)
    {
        // Once the last output is uploaded, the worker is made to wait for the graphics device.
        // The fence counter keeps IsProcessing true until kWaitFence has run. Without a device the
        // command is still sent, and then only lowers the counter.
        m_PendingFences.fetch_add(1, std::memory_order_seq_cst);
        const uint32_t fence = GetGfxDevice() != nullptr ? GetGfxDevice()->InsertCPUFence() : 0;
        AppendToWorker(SubstanceCommand::WithIDs(kWaitFence, int32_t(fence)));
    }
}

// The order matters: the batch has to be emptied before the flag is cleared, since Update may swap
// it as soon as the flag reads 0.
void SubstanceSystem::RunWorkerBatch()
{
    ExecuteCommands(m_WorkerBatch);
    m_WorkerBusy.store(0, std::memory_order_seq_cst);
}

void SubstanceSystem::ExecuteCommands(dynamic_array<SubstanceCommand>& commands)
{
    for (size_t i = 0; i < commands.size(); ++i)
    {
        Execute(commands[i]);
        // Lowered only after the command has run, so anything it queued is already counted and
        // IsProcessing sees no gap between the two.
        m_PendingCommands.fetch_sub(1, std::memory_order_seq_cst);
    }
    // Small arrays keep their storage for the next batch; a burst gives it back.
    if (commands.size() > kKeptCommandCapacity)
        commands.clear_dealloc();
    else
        commands.clear();
}

// One switch serves both threads; the inbox a command was put into decides where it runs. `record`
// is meaningful only in the cases whose payload is a record.
void SubstanceSystem::Execute(const SubstanceCommand& command)
{
    ProceduralMaterialData* record = static_cast<ProceduralMaterialData*>(command.payload.pointer);
    switch (command.type)
    {
    case kRegisterHandleUser:
        AddHandleUser(static_cast<SubstanceKitRenderer*>(command.payload.pointer), command.GetData<int32_t>());
        break;
    case kResetHandleBudget:
        ResetHandleBudget(record);
        break;
    case kReportError:
    {
        const ProceduralMaterial* material = ProceduralMaterial::FromInstanceID(command.payload.ids.a);
        const CoreString text = FormatString("%s Material(%s) Error Code (%u)", command.GetData<const char*>(),
            material != nullptr ? material->GetName() : "INVALID", uint32_t(command.payload.ids.b));
        RADIR_LOG_ERROR_OBJECT(text.c_str(), material != nullptr ? material->GetInstanceID() : 0);
        break;
    }
    case kLinkPending:
        LinkPendingMaterials();
        break;
    case kEnableGeneration:
        m_GenerationEnabled.store(1, std::memory_order_seq_cst);
        break;
    case kGenerate:
        GenerateRecord(record);
        break;
    // Arrives behind the kApplyLinked commands of the same batch, so the linked records have been
    // applied to their materials by the time the handle's images are released and its budget
    // reset.
    case kFinishLink:
        if (ProceduralMaterial* material = ProceduralMaterial::FromInstanceID(command.payload.ids.a))
            QueueSubstance(material, true);
        break;
    case kQueueForLink:
        m_ToLink.push_back(record);
        m_ToLinkCount.store(int32_t(m_ToLink.size()), std::memory_order_seq_cst);
        break;
    // After ApplyRecord the material has its kit handle, so QueueSubstance now takes the path that
    // queues a generation.
    case kApplyLinked:
        if (ProceduralMaterial* material = ApplyRecord(record))
            QueueSubstance(material, false);
        break;
    // Runs on the worker, when the batch that was in progress at the time of the request has
    // ended.
    case kReleaseKitHandle:
        delete static_cast<SubstanceKitRenderer*>(command.payload.pointer);
        break;
    case kApplyRecord:
        ApplyRecord(record);
        break;
    // Outputs are grouped by material id so that HandOverReadyOutputs can deliver them together.
    case kOutputReady:
        m_ReadyOutputs[command.payload.ids.a].emplace_back(
            command.payload.ids.b, command.GetData<SubstanceOutputTexture>());
        m_PendingOutputs.fetch_add(1, std::memory_order_seq_cst);
        break;
    case kWaitFence:
        if (GetGfxDevice() != nullptr)
            GetGfxDevice()->WaitOnCPUFence(uint32_t(command.payload.ids.a));
        m_PendingFences.fetch_sub(1, std::memory_order_seq_cst);
        break;
    // Without outputs there is no hand-over to lower the pending generation count, so it is
    // lowered here.
    case kNothingGenerated:
        if (ProceduralMaterial* material = ProceduralMaterial::FromInstanceID(command.payload.ids.a))
            material->SetPendingGenerationCount(material->GetPendingGenerationCount() - 1);
        break;
    default:
        break;
    }
}

// Looks only at commands not yet handed to the worker; one already in the running batch does not
// count, so a new request is still queued behind it. `type` must be a command that carries a
// record, because the payload is dereferenced.
bool SubstanceSystem::WorkerInboxHolds(
    int32_t type, bool (*matches)(const ProceduralMaterialData&, const void*), const void* key) const
{
    for (const SubstanceCommand& command : m_WorkerInbox)
    {
        if (command.type == type && matches(*static_cast<const ProceduralMaterialData*>(command.payload.pointer), key))
            return true;
    }
    return false;
}

// The worker gets its own copy, so the main thread can go on changing the material. Depending on
// the flag it is filled afresh from the material or copied from the material's current record.
ProceduralMaterialData* SubstanceSystem::CopyRecord(const ProceduralMaterial& material, bool fromMaterial)
{
    void* memory = RADIR_MALLOC_ALIGNED(kMemSubstance, sizeof(ProceduralMaterialData), alignof(ProceduralMaterialData));
    ProceduralMaterialData* record = new (memory) ProceduralMaterialData();
    if (fromMaterial)
        record->FillFromMaterial(material);
    else
        *record = material.GetSubstanceData();
    return record;
}

// Matches the raw allocation and placement new of CopyRecord: the destructor is called by hand and
// the memory goes back to the same label.
void SubstanceSystem::DestroyRecord(ProceduralMaterialData* record)
{
    if (record == nullptr)
        return;
    record->~ProceduralMaterialData();
    RADIR_FREE(kMemSubstance, record);
}

// Picks the next step from the material's state: unusable stops, no kit handle queues a link, and
// an existing handle queues a generation or, after a link, a budget reset. When a request merges
// into one already queued, the pending generation count drops by one, since a single hand-over
// will lower it only once.
void SubstanceSystem::QueueSubstance(ProceduralMaterial* material, bool afterLink)
{
    ProceduralMaterialData& data = material->GetSubstanceData();
    if ((data.m_Flags & ProceduralMaterialData::kFlagUnusable) != 0)
        return;
    material->CheckNotFrozen("QueueSubstance");
    if (data.GetKitHandle() != nullptr)
    {
        if (afterLink)
        {
            ReleaseHandleInputImages(data.GetKitHandle());
            // Materials of one batch share a handle record, so the search is by that record and a
            // single reset serves them all.
            if (!WorkerInboxHolds(kResetHandleBudget, HasHandleRecord, data.handleRecord))
                AppendToWorker(SubstanceCommand::WithPointer(kResetHandleBudget, CopyRecord(*material, true)));
            return;
        }
        const int32_t id = material->GetInstanceID();
        if (WorkerInboxHolds(kGenerate, HasInstanceID, &id))
        {
            material->SetPendingGenerationCount(material->GetPendingGenerationCount() - 1);
            return;
        }
        AppendToWorker(SubstanceCommand::WithPointer(kGenerate, CopyRecord(*material, false)));
        return;
    }
    const bool playing = IsPlayModeActive();
    // Has to be set before QueueLink copies the record. LinkPendingMaterials then posts
    // kApplyLinked, which leads on to a generation; without the flag, behaviour 0 or 5 ends with
    // kApplyRecord while playing.
    if (playing && (data.m_LoadingBehavior == 0 || data.m_LoadingBehavior == 5))
        data.m_Flags |= ProceduralMaterialData::kFlagLinkOnly;
    if (QueueLink(material) && !(playing && data.m_LoadingBehavior == 3))
        material->SetPendingGenerationCount(material->GetPendingGenerationCount() - 1);
}

// True means only that a link for this material was already waiting in the inbox. False covers
// both a newly queued link and a material that is unusable or already linked.
bool SubstanceSystem::QueueLink(ProceduralMaterial* material)
{
    const ProceduralMaterialData& data = material->GetSubstanceData();
    if ((data.m_Flags & ProceduralMaterialData::kFlagUnusable) != 0 || data.GetKitHandle() != nullptr)
        return false;
    const int32_t id = material->GetInstanceID();
    if (WorkerInboxHolds(kQueueForLink, HasInstanceID, &id))
        return true;
    AppendToWorker(SubstanceCommand::WithPointer(kQueueForLink, CopyRecord(*material, false)));
    m_LinkRequests.fetch_add(1, std::memory_order_seq_cst);
    return false;
}

// No command is made here: the value goes straight to the material on the calling thread, and
// unusable materials ignore it.
void SubstanceSystem::QueueInputValue(ProceduralMaterial* material, SubstanceInput* input, const SubstanceValue& value)
{
    if ((material->GetSubstanceData().m_Flags & ProceduralMaterialData::kFlagUnusable) == 0)
        material->ApplyInputValue(input, value);
}

void SubstanceSystem::AddAnimatedMaterial(ProceduralMaterial* material)
{
    if ((material->GetSubstanceData().m_Flags & ProceduralMaterialData::kFlagAnimated) == 0)
        return;
    const int32_t id = material->GetInstanceID();
    // Each id is kept once, so a material added twice is still updated once per Update.
    if (std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), id) == m_AnimatedMaterials.end())
        m_AnimatedMaterials.push_back(id);
}

void SubstanceSystem::RemoveAnimatedMaterial(int instanceID)
{
    const auto found = std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), instanceID);
    if (found != m_AnimatedMaterials.end())
        m_AnimatedMaterials.erase(found);
}

// Returns a copy, so the lock is not held while the caller works through the set. Asking for an
// unknown handle adds an empty entry for it.
std::set<int32_t> SubstanceSystem::GetHandleUsers(SubstanceKitRenderer* handle)
{
    std::lock_guard<std::mutex> lock(m_HandleUsersMutex);
    return m_HandleUsers[handle];
}

void SubstanceSystem::AddHandleUser(SubstanceKitRenderer* handle, int32_t materialID)
{
    std::lock_guard<std::mutex> lock(m_HandleUsersMutex);
    m_HandleUsers[handle].insert(materialID);
}

void SubstanceSystem::UnregisterMaterialFromHandle(SubstanceKitRenderer* handle, int materialID)
{
    std::lock_guard<std::mutex> lock(m_HandleUsersMutex);
    m_HandleUsers[handle].erase(materialID);
}

void SubstanceSystem::ReleaseHandleInputImages(SubstanceKitRenderer* handle)
{
    // A copy: freeing images may release the last reference of a record, which forgets handles.
    for (int32_t id : GetHandleUsers(handle))
    {
        if (ProceduralMaterial* material = ProceduralMaterial::FromInstanceID(id))
            material->GetSubstanceData().FreeInputImages();
    }
}

// Must run while the record still holds its kit handle, which is the key to erase. The exchange
// clears the budget holder only if it is this record, so ActivateHandleBudget does not later reach
// a record that is gone.
void SubstanceSystem::ForgetHandle(SubstanceHandleRecord* record)
{
    {
        std::lock_guard<std::mutex> lock(m_HandleUsersMutex);
        m_HandleUsers.erase(record->kitHandle);
    }
    SubstanceHandleRecord* expected = record;
    m_BudgetHolder.compare_exchange_strong(expected, nullptr, std::memory_order_seq_cst);
}

void SubstanceSystem::ReleaseHandle(SubstanceKitRenderer* handle)
{
    if (handle == nullptr)
        return;
    // While a batch is running the worker may be using the handle, so deletion is queued behind
    // it. On the worker itself, or when it is idle, the handle is deleted at once.
    if (Thread::CurrentThreadIsMainThread() && m_WorkerBusy.load() > 0)
        AppendToWorker(SubstanceCommand::WithPointer(kReleaseKitHandle, handle));
    else
        delete handle;
}

void SubstanceSystem::SetMemoryBudget(SubstanceHandleRecord* record, bool active)
{
    SubstanceHardwareResources resources {};
    // With 8 processors n is 4: usage 2 gives entries 0 to 3 the value 9 and the rest 1, usage 1
    // gives only entry 0 the value 9, and any other usage gives 9 to all 32. The max keeps n at 1
    // on a single processor.
    const int n = std::max(1, GetProcessorCount() / 2);
    for (int i = 0; i < 32; ++i)
    {
        const bool unused = (m_ProcessorUsage == 2 && i >= n) || (m_ProcessorUsage == 1 && i > 0);
        resources.processorUsage[i] = unused ? 1 : 9;
    }
    if (active)
    {
        const uint64_t budget = BudgetForLevel(record->activeBudgetLevel);
        resources.memoryBudget = budget == 1 ? kBudgetTable[0] : budget;
    }
    else
        resources.memoryBudget = BudgetForLevel(record->idleBudgetLevel);
    SubstanceKitRenderer* handle = record->kitHandle;
    if (handle == nullptr || handle->SetHardwareResources(&resources, sizeof(resources)) != 0)
        RADIR_LOG_ERROR("Failed to set substance memory budget");
    std::vector<SubstanceKitTexture> none;
    // The handle is run once after its resources were set. No one here wants any outputs it
    // returns, so they are freed below.
    if (handle == nullptr || handle->ComputeQueued(none, &FreeSubstanceOutput) != 0)
        RADIR_LOG_ERROR("Failed to update substance memory budget");
    for (SubstanceKitTexture& output : none)
        FreeSubstanceOutput(output.buffer);
}

// Keeps at most one handle on its active budget. If A holds it and B is activated, A goes to its
// idle budget first, then B is raised and recorded. Handles are compared rather than records, so a
// holder with the same handle is not lowered first.
void SubstanceSystem::ActivateHandleBudget(SubstanceHandleRecord* record)
{
    SubstanceHandleRecord* holder = m_BudgetHolder.exchange(nullptr, std::memory_order_seq_cst);
    if (holder != nullptr && holder->kitHandle != record->kitHandle)
        SetMemoryBudget(holder, false);
    SetMemoryBudget(record, true);
    m_BudgetHolder.store(record, std::memory_order_seq_cst);
}

// Only the pointer to `message` travels with the command, so the text must stay valid until the
// main thread has logged it; a string literal does.
void SubstanceSystem::ReportError(const char* message, int materialID, int code)
{
    SubstanceCommand command = SubstanceCommand::WithIDs(kReportError, materialID, code);
    command.SetData(message);
    PostToMain(command);
}

void SubstanceSystem::TakeCachedOutputs(const SubstanceOutputMap& outputs)
{
    // GenerateRecord passes this very map to Generate, so it can come back as the argument.
    // Otherwise the entries are copied with their buffer pointers, and the caller must leave
    // freeing them to the system.
    if (&outputs != &m_GeneratedOutputs)
        m_GeneratedOutputs = outputs;
}

// Uses the output allocator so that FreeSubstanceOutput can later release what the kit allocated.
// A failure is logged and still returned as null.
void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    void* memory = AllocateSubstanceOutput(size, alignment);
    if (memory == nullptr)
        RADIR_LOG_ERROR(FormatString("Could not allocate %d bytes in OnMalloc (SubstanceSystem)", int(size)).c_str());
    return memory;
}

// For the worker only: the signal it waits for comes from Update, so the main thread would wait
// for itself. After each wake-up the lock is tried again.
void SubstanceSystem::LockMainInbox()
{
    int32_t free = 0;
    while (!m_MainInboxLock.compare_exchange_strong(free, 1, std::memory_order_seq_cst))
    {
        // A failed exchange writes the current value, 1, into `free`. Without this reset the next
        // attempt would expect 1 and succeed on a lock that is still held.
        free = 0;
        m_WorkerWaitingForLock.store(1, std::memory_order_seq_cst);
        m_MainReplied.Wait();
    }
}

void SubstanceSystem::PostToMain(const SubstanceCommand& command)
{
    LockMainInbox();
    m_PendingCommands.fetch_add(1, std::memory_order_seq_cst);
    m_MainInbox.push_back(command);
    m_MainInboxLock.store(0, std::memory_order_seq_cst);
}

void SubstanceSystem::LinkPendingMaterials()
{
    if (m_ToLink.empty())
        return;
    PackSubstances(m_ToLink);
    const bool playing = IsPlayModeActive();
    bool finish = false;
    for (ProceduralMaterialData* record : m_ToLink)
    {
        const uint32_t flags = record->m_Flags;
        const int32_t behaviour = record->m_LoadingBehavior;
        const bool generatesNothing = behaviour == 0 || behaviour == 5;
        // While playing, behaviour 5 without the link-only flag gets kApplyRecord and stops there;
        // with the flag it gets kApplyLinked and goes on to generate. Unusable records are posted
        // as well, so that their material learns of the flag.
        if ((flags & ProceduralMaterialData::kFlagUnusable) != 0
            || ((flags & ProceduralMaterialData::kFlagLinkOnly) == 0 && playing && generatesNothing))
            PostToMain(SubstanceCommand::WithPointer(kApplyRecord, record));
        else
        {
            PostToMain(SubstanceCommand::WithPointer(kApplyLinked, record));
            finish = finish || !generatesNothing;
        }
    }
    if (finish)
        PostToMain(SubstanceCommand::WithIDs(kFinishLink, m_ToLink.back()->materialInstanceID));
    // Only the pointers are dropped; the records now belong to the posted commands.
    m_ToLink.clear();
    m_ToLinkCount.store(0, std::memory_order_seq_cst);
}

void SubstanceSystem::GenerateRecord(ProceduralMaterialData* record)
{
    if (m_GenerationEnabled.load() < 1)
    {
        DestroyRecord(record);
        return;
    }
    m_CurrentRecord = record;
    // A successful run hands its buffers to commands and clears the map, so what is left here
    // comes from a run that posted none.
    for (auto& [id, output] : m_GeneratedOutputs)
        FreeSubstanceOutput(output.buffer);
    m_GeneratedOutputs.clear();
    const bool generated = record->Generate(m_GeneratedOutputs);
    const int32_t materialID = record->materialInstanceID;
    // One lock spans the whole group, so the main thread sees the record and its outputs in the
    // same pass, record first. PostToMain cannot be used inside, because it takes this lock
    // itself.
    LockMainInbox();
    m_PendingCommands.fetch_add(1, std::memory_order_seq_cst);
    m_MainInbox.push_back(SubstanceCommand::WithPointer(kApplyRecord, record));
    if (generated)
    {
        for (const auto& [textureID, output] : m_GeneratedOutputs)
        {
            SubstanceCommand ready = SubstanceCommand::WithIDs(kOutputReady, materialID, textureID);
            ready.SetData(output);
            m_PendingCommands.fetch_add(1, std::memory_order_seq_cst);
            m_MainInbox.push_back(ready);
        }
        // The buffers now travel with the commands.
        m_GeneratedOutputs.clear();
    }
    else
    {
        m_PendingCommands.fetch_add(1, std::memory_order_seq_cst);
        m_MainInbox.push_back(SubstanceCommand::WithIDs(kNothingGenerated, materialID));
    }
    m_MainInboxLock.store(0, std::memory_order_seq_cst);
    m_CurrentRecord = nullptr;
}

// The copied record serves only to reach the shared handle record, and is destroyed here.
void SubstanceSystem::ResetHandleBudget(ProceduralMaterialData* record)
{
    if (record->handleRecord != nullptr)
        SetMemoryBudget(record->handleRecord, false);
    DestroyRecord(record);
}

// Consumes the record in every case. The result is null when the material no longer exists, so
// callers test it before they queue more work.
ProceduralMaterial* SubstanceSystem::ApplyRecord(ProceduralMaterialData* record)
{
    ProceduralMaterial* material = ProceduralMaterial::FromInstanceID(record->materialInstanceID);
    if (material != nullptr)
        material->ApplyGeneratedData(*record);
    DestroyRecord(record);
    return material;
}

// Blocks the worker until the main thread has filled `image`, which must stay alive until then.
// The fields are written before `pending` is set, since that store is what makes them visible to
// the main thread. Calling this on the main thread would wait for itself.
void SubstanceSystem::RequestTextureInput(int32_t materialID, int32_t textureID, Image& image)
{
    m_TextureInputRequest.materialID = materialID;
    m_TextureInputRequest.textureID = textureID;
    m_TextureInputRequest.image = &image;
    m_TextureInputRequest.pending.store(1, std::memory_order_seq_cst);
    m_MainReplied.Wait();
}

// Clearing `pending` by exchange serves each request once. Both ways out after that signal the
// worker, which would otherwise stay blocked.
void SubstanceSystem::ServeTextureInputRequest()
{
    int32_t pending = 1;
    if (!m_TextureInputRequest.pending.compare_exchange_strong(pending, 0, std::memory_order_seq_cst))
        return;
    Image* image = m_TextureInputRequest.image;
    Texture2D* texture = Object::DynamicCast<Texture2D>(Object::IDToPointer(m_TextureInputRequest.textureID));
    if (texture != nullptr && image != nullptr && texture->ExtractImage(*image, 2))
    {
        image->FlipImageY();
        m_MainReplied.Signal();
        return;
    }
    if (texture != nullptr)
    {
        const ProceduralMaterial* material = ProceduralMaterial::FromInstanceID(m_TextureInputRequest.materialID);
        const char* name = material != nullptr ? material->GetName() : "";
        const char* format = texture->GetTextureData() == nullptr
            ? "ProceduralMaterial(%s): Unexpected error (Texture input is not in RAM), try a reimport"
            : "ProceduralMaterial(%s): Texture input is compressed in undecompressable format, you should switch it to "
              "RAW, then reimport the material";
        RADIR_LOG_ERROR_OBJECT(FormatString(format, name).c_str(), texture->GetInstanceID());
    }
    // When the pixels cannot be read, the input becomes solid red, so generation continues with a
    // visible marker in place of undefined pixels.
    if (image != nullptr)
        image->ClearImage(ColorRGBA32(255, 0, 0, 255));
    m_MainReplied.Signal();
}

// On the main thread this drives Update itself; on any other thread it only polls and relies on
// the main thread to keep updating.
void SubstanceSystem::WaitForAll(SubstanceProgress* progress)
{
    m_InWait = true;
    int32_t remaining = m_ToLinkCount.load();
    if (progress != nullptr)
        progress->total += float(remaining);
    while (IsProcessing())
    {
        if (Thread::CurrentThreadIsMainThread())
            Update(false);
        if (progress != nullptr)
        {
            const int32_t now = m_ToLinkCount.load();
            // Progress follows the number of records waiting to be linked. Starting from an empty
            // progress with 4 waiting, a drop to 1 makes `done` 3 of 4, or 0.75 at scale 1. The
            // cap holds `done` at the total, and a total of 0 reports 1.0 rather than dividing by
            // zero.
            progress->done = std::min(progress->done + float(remaining - now), progress->total);
            if (progress->progressOut != nullptr)
                *progress->progressOut
                    = progress->total == 0 ? 1.0f : progress->done * progress->scale / progress->total;
            remaining = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_InWait = false;
}
