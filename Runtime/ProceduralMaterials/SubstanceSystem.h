#pragma once

#include "Platform/ProceduralKit/SubstanceKitTypes.h"
#include "Platform/System/DispatchSemaphore.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterialData.h"
#include "Runtime/ProceduralMaterials/SubstanceCommand.h"
#include "Runtime/ProceduralMaterials/SubstanceOutputTexture.h"
#include "Runtime/ProceduralMaterials/TextureOutputDesc.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

class Image;
class ProceduralMaterial;
class SubstanceHandleRecord;
class SubstanceKitRenderer;
struct SubstanceInput;
struct SubstanceValue;

// The hardware record the kit's set-resources call takes (112 bytes; unlisted bytes zero).
struct SubstanceHardwareResources
{
    uint8_t reserved0[4];
    uint8_t processorUsage[32]; // 9: use the slot, 1: leave it
    uint8_t reserved1[36];
    uint64_t memoryBudget;
    uint8_t reserved2[32];
};
static_assert(sizeof(SubstanceHardwareResources) == 112);

// The runtime behind procedural materials: two command queues between the main thread and one
// substance worker, which links and generates; the main thread hands the generated pixels to
// the textures, at most 40 materials per step. Whoever creates it publishes it with
// SetSubstanceSystem and runs the worker: wait on GetWorkerWakeup, then RunWorkerBatch.
class SubstanceSystem
{
public:
    static constexpr int kMaxHandOversPerUpdate = 40;
    static constexpr size_t kKeptCommandCapacity = 32;

    SubstanceSystem();
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    bool IsProcessing() const;
    void Update(bool skipAnimation);
    void WaitForAll(SubstanceProgress* progress);
    void QueueSubstance(ProceduralMaterial* material, bool afterLink);
    bool QueueLink(ProceduralMaterial* material);
    void QueueInputValue(ProceduralMaterial* material, SubstanceInput* input, const SubstanceValue& value);
    void AddAnimatedMaterial(ProceduralMaterial* material);
    void RemoveAnimatedMaterial(int instanceID);
    void UnregisterMaterialFromHandle(SubstanceKitRenderer* handle, int materialID);
    void ReleaseHandleInputImages(SubstanceKitRenderer* handle);
    void ForgetHandle(SubstanceHandleRecord* record);
    void ReleaseHandle(SubstanceKitRenderer* handle);
    void ActivateHandleBudget(SubstanceHandleRecord* record);
    void SetMemoryBudget(SubstanceHandleRecord* record, bool active);
    void ReportError(const char* message, int materialID, int code);
    void TakeCachedOutputs(const SubstanceOutputMap& outputs);
    static void* OnMalloc(size_t size, size_t alignment);

    // The worker's step: executes the batch it was handed and becomes idle.
    void RunWorkerBatch();
    DispatchSemaphore& GetWorkerWakeup() { return m_WorkerWakeup; }
    void EnableGeneration() { m_GenerationEnabled.store(1, std::memory_order_seq_cst); }
    void SetProcessorUsage(int32_t usage) { m_ProcessorUsage = usage; }
    SubstanceKitMalloc GetKitContext() const { return m_KitContext; }
    std::map<uint64_t, TextureOutputDesc>& GetRequestedOutputs() { return m_RequestedOutputs; }
    SubstanceOutputMap& GetGeneratedOutputs() { return m_GeneratedOutputs; }

    // For checks of the queues and the hand-over.
    const dynamic_array<SubstanceCommand>& GetWorkerInbox() const { return m_WorkerInbox; }
    int32_t GetPendingCommands() const { return m_PendingCommands.load(); }
    int32_t GetPendingOutputs() const { return m_PendingOutputs.load(); }
    int32_t GetPendingFences() const { return m_PendingFences.load(); }
    bool IsWorkerBusy() const { return m_WorkerBusy.load() != 0; }
    const std::vector<int32_t>& GetAnimatedMaterials() const { return m_AnimatedMaterials; }
    std::set<int32_t> GetHandleUsers(SubstanceKitRenderer* handle);
    void AddHandleUser(SubstanceKitRenderer* handle, int32_t materialID);
    SubstanceHandleRecord* GetBudgetHolder() const { return m_BudgetHolder.load(); }
    // Posts a worker-side command to the main inbox, as the worker does.
    void PostToMain(const SubstanceCommand& command);
    // The worker's request for the pixels of a texture input: the next main-thread Update fills
    // `image` (opaque red when the texture cannot give them); returns once it has.
    void RequestTextureInput(int32_t materialID, int32_t textureID, Image& image);

private:
    using ReadyOutput = std::pair<int32_t, SubstanceOutputTexture>;

    void AppendToWorker(const SubstanceCommand& command);
    void ExecuteCommands(dynamic_array<SubstanceCommand>& commands);
    void Execute(const SubstanceCommand& command);
    void LockMainInbox();
    void LinkPendingMaterials();
    void GenerateRecord(ProceduralMaterialData* record);
    void ResetHandleBudget(ProceduralMaterialData* record);
    ProceduralMaterial* ApplyRecord(ProceduralMaterialData* record);
    void ServeTextureInputRequest();
    void UpdateAnimatedMaterials();
    void HandOverReadyOutputs();
    bool WorkerInboxHolds(
        int32_t type, bool (*matches)(const ProceduralMaterialData&, const void*), const void* key) const;
    static void DestroyRecord(ProceduralMaterialData* record);
    static ProceduralMaterialData* CopyRecord(const ProceduralMaterial& material, bool fromMaterial);

    SubstanceKitMalloc m_KitContext;
    std::map<uint64_t, TextureOutputDesc> m_RequestedOutputs;
    DispatchSemaphore m_WorkerWakeup;
    DispatchSemaphore m_MainReplied;
    std::atomic<int32_t> m_PendingCommands {0};
    std::atomic<int32_t> m_WorkerBusy {0};
    dynamic_array<SubstanceCommand> m_WorkerInbox;
    dynamic_array<SubstanceCommand> m_WorkerBatch;
    dynamic_array<SubstanceCommand> m_MainInbox;
    std::atomic<int32_t> m_MainInboxLock {0};
    std::atomic<int32_t> m_WorkerWaitingForLock {0};
    std::atomic<int32_t> m_LinkRequests {0};
    std::vector<ProceduralMaterialData*> m_ToLink;
    // Its size, for the progress the main thread reports while the worker links.
    std::atomic<int32_t> m_ToLinkCount {0};
    ProceduralMaterialData* m_CurrentRecord = nullptr;
    SubstanceOutputMap m_GeneratedOutputs;
    std::map<int32_t, std::vector<ReadyOutput>> m_ReadyOutputs;
    std::atomic<int32_t> m_PendingOutputs {0};
    std::atomic<int32_t> m_PendingFences {0};
    std::atomic<int32_t> m_GenerationEnabled {0};
    struct TextureInputRequest
    {
        int32_t materialID = 0;
        int32_t textureID = 0;
        Image* image = nullptr;
        std::atomic<int32_t> pending {0};
    } m_TextureInputRequest;
    std::vector<int32_t> m_AnimatedMaterials;
    std::atomic<SubstanceHandleRecord*> m_BudgetHolder {nullptr};
    int32_t m_ProcessorUsage = 0;
    bool m_InWait = false;
    // The last release of a handle record may run on the worker while the main thread walks the
    // users, so the map has a lock of its own.
    std::mutex m_HandleUsersMutex;
    std::map<SubstanceKitRenderer*, std::set<int32_t>> m_HandleUsers;
};

// The instance, for code of the procedural materials (which only runs when it exists).
SubstanceSystem* GetSubstanceSystem();
// The instance or null, for callers outside.
SubstanceSystem* GetSubstanceSystemPtr();
void SetSubstanceSystem(SubstanceSystem* system);
