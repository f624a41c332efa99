#include "Platform/ProceduralKit/SubstanceKitLinker.h"
#include "Platform/ProceduralKit/SubstanceKitRenderer.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"
#include "Runtime/ProceduralMaterials/SubstanceHandleRecord.h"
#include "Runtime/ProceduralMaterials/SubstanceLinking.h"
#include "Runtime/ProceduralMaterials/SubstanceSystem.h"
#include "Runtime/Serialization/Loading/ProceduralLoadingHooks.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/Tests/TextureRecordingDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
template<class T> T* NewLiveObject(const char* name)
{
    void* memory = MallocLabeled(sizeof(T), alignof(T), kMemBaseObject, 0, "", 0);
    T* object = new (memory) T(kMemBaseObject, kCreateObjectDefault);
    Object::AssignNewInstanceID(object);
    object->SetName(name);
    return object;
}

// A substance system published for the test, with a worker thread when one is started.
class SubstanceSystemTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        Thread::InitializeMainThreadID();
        m_System = new SubstanceSystem();
        SetSubstanceSystem(m_System);
    }
    void TearDown() override
    {
        StopWorker();
        for (Object* object : m_Objects)
            DestroyObjectNow(object);
        delete m_System;
        SetSubstanceSystem(nullptr);
        TextureDeviceTest::TearDown();
    }

    void StartWorker()
    {
        m_Worker = std::thread(
            [this]
            {
                for (;;)
                {
                    m_System->GetWorkerWakeup().Wait();
                    if (m_Stop.load())
                        return;
                    m_System->RunWorkerBatch();
                }
            });
    }
    void StopWorker()
    {
        if (!m_Worker.joinable())
            return;
        m_Stop.store(true);
        m_System->GetWorkerWakeup().Signal();
        m_Worker.join();
    }

    template<class T> T* Make(const char* name)
    {
        T* object = NewLiveObject<T>(name);
        m_Objects.push_back(object);
        return object;
    }
    void Destroy(Object* object)
    {
        std::erase(m_Objects, object);
        DestroyObjectNow(object);
    }

    // A linked record: a handle record holding a renderer of the given outputs.
    SubstanceHandleRecord* MakeLinkedHandle(const std::vector<SubstanceKitOutputDesc>& outputs)
    {
        SubstanceHandleRecord* record = SubstanceHandleRecord::Create();
        const std::vector<uint8_t> linked = MakeSubstanceKitAssembly(outputs);
        record->kitHandle = new SubstanceKitRenderer(&SubstanceSystem::OnMalloc);
        EXPECT_EQ(record->kitHandle->PushLinkedData(linked.data(), linked.size()), 0u);
        return record;
    }

    SubstanceOutputTexture MakeOutput(uint16_t side)
    {
        SubstanceOutputTexture output;
        output.width = output.height = side;
        output.mipmapCount = 1;
        output.buffer = SubstanceSystem::OnMalloc(size_t(side) * side * 4, 16);
        return output;
    }
    void PostOutput(int32_t materialID, int32_t textureID, uint16_t side = 2)
    {
        SubstanceCommand command = SubstanceCommand::WithIDs(kOutputReady, materialID, textureID);
        command.SetData(MakeOutput(side));
        m_System->PostToMain(command);
    }

    SubstanceSystem* m_System = nullptr;
    std::vector<Object*> m_Objects;
    std::thread m_Worker;
    std::atomic<bool> m_Stop {false};
};

size_t CountCommands(const SubstanceSystem& system, int32_t type)
{
    size_t count = 0;
    for (const SubstanceCommand& command : system.GetWorkerInbox())
        count += command.type == type ? 1 : 0;
    return count;
}
} // namespace

TEST_F(SubstanceSystemTest, RepeatedRequestsBeforeTheHandOverQueueOnce)
{
    ProceduralMaterial* material = Make<ProceduralMaterial>("Bricks");
    material->GetSubstanceData().materialInstanceID = material->GetInstanceID();

    // Unlinked: two link requests leave one queued link; the second answers that one waits.
    EXPECT_FALSE(m_System->QueueLink(material));
    EXPECT_TRUE(m_System->QueueLink(material));
    EXPECT_EQ(CountCommands(*m_System, kQueueForLink), 1u);

    // Linked: two generations leave one, and the second takes its count back.
    material->GetSubstanceData().SetHandleRecord(MakeLinkedHandle({}));
    material->SetPendingGenerationCount(2);
    m_System->QueueSubstance(material, false);
    m_System->QueueSubstance(material, false);
    EXPECT_EQ(CountCommands(*m_System, kGenerate), 1u);
    EXPECT_EQ(material->GetPendingGenerationCount(), 1);

    // An unusable material queues nothing; a frozen one raises before queuing.
    material->GetSubstanceData().m_Flags |= ProceduralMaterialData::kFlagFrozen;
    EXPECT_ANY_THROW(m_System->QueueSubstance(material, false));
    material->GetSubstanceData().m_Flags |= ProceduralMaterialData::kFlagUnusable;
    m_System->QueueSubstance(material, false);
    EXPECT_EQ(m_System->GetWorkerInbox().size(), 2u);
    EXPECT_EQ(m_System->GetPendingCommands(), 2);
}

// The system's own step runs in the player loop and in loading only while the system exists.
TEST_F(SubstanceSystemTest, ThePlayerLoopAndLoadingStepTheSystemThatExists)
{
    ProceduralMaterial* material = Make<ProceduralMaterial>("Bricks");
    material->GetSubstanceData().materialInstanceID = material->GetInstanceID();
    EXPECT_FALSE(m_System->QueueLink(material));
    const ProceduralLoadingHooks* loading = GetProceduralLoadingHooks();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isProcessing());

    void (*frameStep)() = GetPlayerLoopServices().updateProceduralMaterials;
    ASSERT_NE(frameStep, nullptr);
    frameStep();
    EXPECT_TRUE(m_System->GetWorkerInbox().empty()) << "the frame's step handed the link to the worker";
    EXPECT_TRUE(loading->isProcessing()) << "until the worker has run it";
}

TEST_F(SubstanceSystemTest, FortyMaterialsAreHandedOverPerStepInSignedIdOrder)
{
    std::vector<ProceduralMaterial*> materials;
    std::vector<ProceduralTexture*> textures;
    for (int i = 0; i < 45; ++i)
    {
        materials.push_back(Make<ProceduralMaterial>("m"));
        textures.push_back(Make<ProceduralTexture>("t"));
        materials.back()->SetPendingGenerationCount(1);
    }
    // Run-time ids fall, so the last made has the lowest id and goes first.
    for (int i = 0; i < 45; ++i)
        PostOutput(materials[size_t(i)]->GetInstanceID(), textures[size_t(i)]->GetInstanceID());
    // A second output of one material for a texture that is gone: freed, not uploaded.
    PostOutput(materials[44]->GetInstanceID(), 0x7FFFFFF0);

    m_System->Update(true);
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(materials[size_t(i)]->GetPendingGenerationCount(), i >= 5 ? 0 : 1) << i;
    EXPECT_EQ(device().uploads.size(), 40u);
    EXPECT_EQ(m_System->GetPendingOutputs(), 5);
    EXPECT_EQ(CountCommands(*m_System, kWaitFence), 0u);
    EXPECT_EQ(m_System->GetPendingFences(), 0);

    // A material destroyed before its hand-over drops its outputs; the step that empties the
    // outputs inserts the fence.
    Destroy(materials[0]);
    m_System->Update(true);
    EXPECT_EQ(device().uploads.size(), 44u);
    EXPECT_EQ(m_System->GetPendingOutputs(), 0);
    EXPECT_EQ(CountCommands(*m_System, kWaitFence), 1u);
    EXPECT_EQ(m_System->GetPendingFences(), 1);
    EXPECT_TRUE(m_System->IsProcessing());

    // The worker's wait on the fence ends the processing.
    StartWorker();
    m_System->WaitForAll(nullptr);
    EXPECT_FALSE(m_System->IsProcessing());
    EXPECT_EQ(m_System->GetPendingFences(), 0);
}

TEST_F(SubstanceSystemTest, KitErrorsAreLoggedWithTheMaterialAndProgressWithoutTotalIsOne)
{
    LogMessageCapture log;
    ProceduralMaterial* material = Make<ProceduralMaterial>("Bricks");
    m_System->ReportError("Failed to start substance computation", material->GetInstanceID(), 7);
    m_System->ReportError("Failed to apply substance input", 0x7FFFFFF0, 3);
    float progress = -1;
    SubstanceProgress record {&progress, 1.0f, 0.0f, 0.0f};
    m_System->WaitForAll(&record);
    EXPECT_EQ(progress, 1.0f);
    EXPECT_EQ(LogMessageCapture::Count("Failed to start substance computation Material(Bricks) Error Code (7)"), 1);
    EXPECT_EQ(LogMessageCapture::Count("Failed to apply substance input Material(INVALID) Error Code (3)"), 1);
    EXPECT_FALSE(m_System->IsProcessing());
}

TEST_F(SubstanceSystemTest, BudgetsFollowTheLevelTableAndTheProcessorUsage)
{
    SubstanceHandleRecord* a = MakeLinkedHandle({});
    SubstanceHandleRecord* b = MakeLinkedHandle({});
    a->Retain();
    b->Retain();
    a->activeBudgetLevel = 7;
    m_System->SetProcessorUsage(1);
    m_System->ActivateHandleBudget(a);
    EXPECT_EQ(a->kitHandle->GetMemoryBudget(), 0x4000000u);
    EXPECT_EQ(a->kitHandle->GetUsedProcessorSlots(), 1);
    EXPECT_EQ(m_System->GetBudgetHolder(), a);

    // The next handle takes the budget: the old holder goes back to its idle budget of 1 byte.
    b->activeBudgetLevel = 2;
    m_System->SetProcessorUsage(3);
    m_System->ActivateHandleBudget(b);
    EXPECT_EQ(a->kitHandle->GetMemoryBudget(), 1u);
    EXPECT_EQ(b->kitHandle->GetMemoryBudget(), 0x10000000u);
    EXPECT_EQ(b->kitHandle->GetUsedProcessorSlots(), 32);

    // The holder's last release forgets it.
    b->Release();
    EXPECT_EQ(m_System->GetBudgetHolder(), nullptr);
    a->Release();
}

// The last reference of a handle can go on the worker while the main thread works on the users
// of handles; the map must stay whole (the ThreadSanitizer build checks the lock).
TEST_F(SubstanceSystemTest, HandlesForgottenOnAnotherThreadKeepTheUsersConsistent)
{
    constexpr int kRounds = 6000;
    std::vector<SubstanceHandleRecord*> records;
    for (int i = 0; i < kRounds; ++i)
    {
        records.push_back(MakeLinkedHandle({}));
        records.back()->Retain();
        m_System->AddHandleUser(records.back()->kitHandle, i);
    }
    SubstanceKitRenderer* kept = records[0]->kitHandle;
    std::atomic<bool> started {false};
    std::atomic<bool> done {false};
    std::thread releaser(
        [&]
        {
            while (!started.load())
                std::this_thread::yield();
            for (int i = 1; i < kRounds; ++i)
                records[size_t(i)]->Release();
            done.store(true);
        });
    started.store(true);
    // Lookups that allocate nothing: the engine allocator's lock would order the threads and
    // hide a missing lock of the map from the sanitizer.
    while (!done.load())
        m_System->UnregisterMaterialFromHandle(kept, 1000);
    releaser.join();
    EXPECT_EQ(m_System->GetHandleUsers(kept), (std::set<int32_t> {0}));
    records[0]->Release();
    EXPECT_TRUE(m_System->GetHandleUsers(kept).empty());
}

TEST_F(SubstanceSystemTest, AMaterialIsLinkedGeneratedAndItsOutputsUploaded)
{
    const std::vector<SubstanceKitOutputDesc> graph = {{11, 4, 4, 0, 1, {}}, {12, 8, 8, 0, 1, {}}};
    const std::vector<uint8_t> assembly = MakeSubstanceKitAssembly(graph);
    SubstanceArchiveData* package = new SubstanceArchiveData();
    package->assembly = assembly.data();
    package->assemblySize = assembly.size();

    ProceduralMaterial* material = Make<ProceduralMaterial>("Bricks");
    std::vector<ProceduralTexture*> textures = {Make<ProceduralTexture>("a"), Make<ProceduralTexture>("b")};
    ProceduralMaterialData& data = material->GetSubstanceData();
    data.materialInstanceID = material->GetInstanceID();
    data.m_PrototypeName = "Bricks";
    data.SetPackageData(package);
    package->Release(kMemSubstance);
    for (size_t i = 0; i < 2; ++i)
    {
        TextureOutputDesc desc;
        desc.textureInstanceID = textures[i]->GetInstanceID();
        desc.substanceTextureUID = uint64_t(graph[i].uid) << 32;
        data.outputs.push_back(desc);
    }
    m_System->EnableGeneration();
    StartWorker();

    material->SetPendingGenerationCount(1);
    m_System->QueueSubstance(material, false);
    m_System->WaitForAll(nullptr);

    ASSERT_NE(material->GetKitHandle(), nullptr);
    EXPECT_EQ(material->GetPendingGenerationCount(), 0);
    ASSERT_EQ(device().uploads.size(), 2u);
    // In ascending texture id: the later texture, with the lower run-time id, first.
    EXPECT_EQ(device().uploads[0].width, 8);
    EXPECT_EQ(device().uploads[1].width, 4);
    const uint32_t digest = material->GetKitHandle()->GetInputDigest();
    EXPECT_EQ(device().uploads[1].bytes[5], SubstanceKitRenderer::PatternByte(11, digest, 5));
    EXPECT_EQ(data.m_Flags & ProceduralMaterialData::kFlagAwaitingFirstHandOver, 0u);
    EXPECT_EQ(data.handleRecord->m_InFlightCount.load(), 0);
    // The record came back before its outputs were shown, so it still lacks data and renders
    // again; once it came back with data shown, nothing changed renders nothing.
    EXPECT_FALSE(data.outputs[0].hasData);
    material->SetPendingGenerationCount(1);
    m_System->QueueSubstance(material, false);
    m_System->WaitForAll(nullptr);
    EXPECT_TRUE(data.outputs[0].hasData);
    const int computed = material->GetKitHandle()->GetComputeCount();
    EXPECT_EQ(computed, 2);
    material->SetPendingGenerationCount(1);
    m_System->QueueSubstance(material, false);
    m_System->WaitForAll(nullptr);
    EXPECT_EQ(material->GetPendingGenerationCount(), 0);
    EXPECT_EQ(material->GetKitHandle()->GetComputeCount(), computed);

    // A readable material always renders every output.
    data.m_Flags |= ProceduralMaterialData::kFlagReadable;
    material->SetPendingGenerationCount(1);
    m_System->QueueSubstance(material, false);
    m_System->WaitForAll(nullptr);
    EXPECT_EQ(material->GetKitHandle()->GetComputeCount(), computed + 1);
    EXPECT_EQ(device().uploads.size(), 6u);
    StopWorker();
    data.SetHandleRecord(nullptr);
}

TEST_F(SubstanceSystemTest, InstancingAProceduralMaterialClonesItAndTheCopyRelinksWithItsOwnTextures)
{
    SubstanceArchive package(new SubstanceArchiveData());
    package.GetData()->Release(kMemSubstance);
    SubstanceArchive::Publish(77, &package);
    ProceduralMaterial* source = Make<ProceduralMaterial>("Bricks");
    ProceduralTexture* texture = Make<ProceduralTexture>("Bricks_Diffuse");
    source->GetTextures().push_back(PPtr<ProceduralTexture>(texture));
    source->SetSubstancePackage(77);
    source->GetSubstanceData().m_Flags = 0x1020;
    source->SetupSubstanceData();
    ASSERT_EQ(source->GetSubstanceData().m_Flags & ProceduralMaterialData::kFlagUnusable, 0u);
    ProceduralMaterial* renderer = Make<ProceduralMaterial>("renderer stand-in");

    Radir::Material* instance = Radir::Material::GetInstantiatedMaterial(source, *renderer);
    ASSERT_NE(instance, nullptr);
    m_Objects.push_back(instance);
    ASSERT_EQ(instance->GetClassID(), ProceduralMaterial::kClassID);
    ProceduralMaterial& copy = static_cast<ProceduralMaterial&>(*instance);
    EXPECT_STREQ(copy.GetName(), "Bricks (Instance)");
    EXPECT_EQ(copy.GetSubstanceData().m_Flags & ~ProceduralMaterialData::kFlagGenerateAll, 0x1088u);
    EXPECT_EQ(copy.GetTextures()[0].GetInstanceID(), texture->GetInstanceID());
    EXPECT_EQ(copy.GetSubstanceData().packageData, package.GetData());
    EXPECT_EQ(copy.GetKitHandle(), nullptr);

    // Its first rebuild copies the shared texture and asks for a link of its own.
    copy.RebuildTextures();
    EXPECT_NE(copy.GetTextures()[0].GetInstanceID(), texture->GetInstanceID());
    EXPECT_EQ(copy.GetSubstanceData().outputs[0].textureInstanceID, copy.GetTextures()[0].GetInstanceID());
    EXPECT_EQ(copy.GetPendingGenerationCount(), 1);
    EXPECT_EQ(CountCommands(*m_System, kQueueForLink), 1u);
    m_Objects.push_back(ProceduralTexture::FromInstanceID(copy.GetTextures()[0].GetInstanceID()));

    // A frozen source raises before anything is copied.
    source->GetSubstanceData().m_Flags |= ProceduralMaterialData::kFlagFrozen;
    EXPECT_ANY_THROW(Radir::Material::GetInstantiatedMaterial(source, *renderer));
    SubstanceArchive::Publish(77, nullptr);
}

TEST_F(SubstanceSystemTest, TheTextureReloadRegeneratesOnlyMaterialsWhoseTexturesAllShowedOutputs)
{
    ProceduralMaterial* shown = Make<ProceduralMaterial>("shown");
    ProceduralMaterial* placeholder = Make<ProceduralMaterial>("placeholder");
    ProceduralTexture* generated = Make<ProceduralTexture>("a");
    ProceduralTexture* empty = Make<ProceduralTexture>("b");
    SubstanceOutputTexture output = MakeOutput(4);
    generated->UploadSubstanceTexture(output);
    FreeSubstanceOutput(output.buffer);
    ASSERT_EQ(generated->GetOutputDesc().uploadState, kGeneratedUploaded);
    empty->UploadPlaceholder();
    shown->GetTextures().push_back(PPtr<ProceduralTexture>(generated));
    placeholder->GetTextures().push_back(PPtr<ProceduralTexture>(empty));
    for (ProceduralMaterial* material : {shown, placeholder})
        material->GetSubstanceData().SetHandleRecord(MakeLinkedHandle({}));

    // The reload waits for the system before and after; generation stays disabled, so the
    // request is counted and dropped by the worker.
    StartWorker();
    Texture::ReloadAll(true, true, false);
    EXPECT_FALSE(m_System->IsProcessing());
    for (ProceduralMaterial* material : {shown, placeholder})
        EXPECT_NE(material->GetSubstanceData().m_Flags & ProceduralMaterialData::kFlagReloaded, 0u);
    EXPECT_EQ(shown->GetPendingGenerationCount(), 1);
    EXPECT_EQ(placeholder->GetPendingGenerationCount(), 0);
    EXPECT_EQ(generated->GetOutputDesc().uploadState, kNotUploaded);
    for (ProceduralMaterial* material : {shown, placeholder})
        material->GetSubstanceData().SetHandleRecord(nullptr);
}

TEST(SubstanceSystemAbsent, OutsideCallersCompleteWithoutASystem)
{
    ASSERT_EQ(GetSubstanceSystemPtr(), nullptr);
    EXPECT_EQ(GetPlayerLoopServices().updateProceduralMaterials, nullptr) << "the loop skips its stage";
    EXPECT_EQ(GetProceduralLoadingHooks(), nullptr);
    // No hook is installed: the texture reload and quality change touch no procedural material.
    Texture::ReloadAll(true, true, false);
    Texture::SetTextureQualityLimit(Texture::GetTextureQualityLimit() + 1, true);
    Texture::SetTextureQualityLimit(Texture::GetTextureQualityLimit() - 1, true);
    // A material with no system generates nothing on load and destroys cleanly.
    ProceduralMaterial* material = ProceduralMaterial::Create(kAwakeNewObject);
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material->GetSubstanceData().m_Flags & ProceduralMaterialData::kFlagUnusable, 0u);
    DestroyObjectNow(material);
}

TEST_F(SubstanceSystemTest, AGenerationPushesDueInputsAndRendersOnlyTheOutputsTheyAlter)
{
    LogMessageCapture log;
    ProceduralMaterialData record;
    record.materialInstanceID = 0x7FFFFFF0;
    record.SetHandleRecord(MakeLinkedHandle({{11, 4, 4, 0, 1, {}}, {12, 2, 2, 0, 1, {}}}));
    for (uint32_t uid : {11u, 12u})
    {
        TextureOutputDesc desc;
        desc.textureInstanceID = int32_t(uid) * 100;
        desc.substanceTextureUID = (uint64_t(uid) << 32) | uid;
        desc.hasData = true;
        record.outputs.push_back(desc);
    }
    // A fixed size is not pushed, yet what it alters is rendered; an image input without its
    // image is reported and pushes nothing.
    record.m_Flags = ProceduralMaterialData::kFlagConstantSizeAndSeed;
    SubstanceInput size;
    size.name = "$outputsize";
    size.internalType = kSubstanceInteger2;
    size.alteredTexturesUID = {12};
    SubstanceInput image;
    image.internalType = kSubstanceImage;
    record.m_Inputs.push_back(size);
    record.m_Inputs.push_back(image);

    SubstanceOutputMap generated;
    EXPECT_TRUE(record.Generate(generated));
    ASSERT_EQ(generated.size(), 1u);
    EXPECT_EQ(generated.begin()->first, 1200);
    EXPECT_EQ(generated.begin()->second.width, 2);
    EXPECT_EQ(record.GetKitHandle()->GetComputeCount(), 1);
    EXPECT_EQ(record.m_Inputs[0].flags & kSubstanceInputPush, 0u);
    for (auto& [id, output] : generated)
        FreeSubstanceOutput(output.buffer);

    // Nothing due now and every output holds data: only the end of the computation.
    generated.clear();
    EXPECT_FALSE(record.Generate(generated));
    EXPECT_TRUE(generated.empty());
    EXPECT_EQ(record.GetKitHandle()->GetComputeCount(), 1);
    // Image inputs are offered at every generation, so each reports the missing image.
    m_System->Update(true);
    EXPECT_EQ(LogMessageCapture::Count("Failed to apply substance input image Material(INVALID) Error Code (0)"), 2);
    record.SetHandleRecord(nullptr);
}

// The worker's request for a texture input's pixels is served by the next main-thread update:
// a texture's pixels upside down (the kit's rows run top down), opaque red when there is none.
TEST_F(SubstanceSystemTest, ATextureInputRequestIsServedByTheMainThreadWithThePixelsOrRed)
{
    ProceduralMaterial* material = Make<ProceduralMaterial>("Stone");
    Texture2D* readable = Make<Texture2D>("readable");
    ASSERT_TRUE(readable->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 1, nullptr));
    const ColorRGBA32 pixels[4] = {ColorRGBA32(10, 20, 30, 255), ColorRGBA32(40, 50, 60, 255),
        ColorRGBA32(70, 80, 90, 255), ColorRGBA32(100, 110, 120, 255)};
    readable->SetPixels32(0, pixels, 4);
    Texture2D* empty = Make<Texture2D>("without pixels");
    const ColorRGBA32 red(255, 0, 0, 255);
    struct Case
    {
        int32_t textureID;
        ColorRGBA32 firstRow[2];
        int notInRamErrors;
    };
    for (const Case& c : {Case {readable->GetInstanceID(), {pixels[2], pixels[3]}, 0},
             Case {12345678, {red, red}, 0}, Case {empty->GetInstanceID(), {red, red}, 1}})
    {
        LogMessageCapture log;
        Image image(2, 2, kTexFormatRGBA32);
        std::atomic<bool> served {false};
        std::thread worker(
            [&]
            {
                m_System->RequestTextureInput(material->GetInstanceID(), c.textureID, image);
                served.store(true);
            });
        while (!served.load())
        {
            m_System->Update(true);
            std::this_thread::yield();
        }
        worker.join();
        const auto* row = reinterpret_cast<const ColorRGBA32*>(image.GetRowPtr(0));
        for (int x = 0; x < 2; ++x)
        {
            EXPECT_EQ(row[x].r, c.firstRow[x].r) << c.textureID << " " << x;
            EXPECT_EQ(row[x].b, c.firstRow[x].b) << c.textureID << " " << x;
            EXPECT_EQ(row[x].a, 255) << c.textureID << " " << x;
        }
        EXPECT_EQ(log.Count("ProceduralMaterial(Stone): Unexpected error (Texture input is not in RAM), try a reimport"),
            c.notInRamErrors);
    }
}
