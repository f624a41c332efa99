// Command buffers replayed on the cameras' recording device, their per-event lists and the
// copies a light's shared data makes of them.
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Camera/CommandBufferLists.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
int32_t CommandFloatWord(float value)
{
    int32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

void WriteCommandWords(RenderingCommandBuffer& buffer, std::initializer_list<int32_t> words)
{
    for (int32_t word : words)
        buffer.Write(&word, sizeof(word));
}

// An owned buffer, released at the end of the scope.
struct BufferHandle
{
    explicit BufferHandle(const char* name) : buffer(RenderingCommandBuffer::Create(name)) { }
    ~BufferHandle() { buffer->Release(RenderingCommandBuffer::kLabel); }
    BufferHandle(const BufferHandle&) = delete;
    BufferHandle& operator=(const BufferHandle&) = delete;
    RenderingCommandBuffer* operator->() const { return buffer; }
    RenderingCommandBuffer& operator*() const { return *buffer; }
    RenderingCommandBuffer* buffer;
};

int32_t CommandPropertyID(const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return id;
}

int gPluginEvents[4];
int gPluginEventCount = 0;
void RecordPluginEvent(int eventID)
{
    if (gPluginEventCount < 4)
        gPluginEvents[gPluginEventCount] = eventID;
    ++gPluginEventCount;
}

class CommandBufferTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        ClearLoggedOnceMessages();
        RenderTexture::SetBackBufferActive();
    }
    void TearDown() override
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->SetCurrentCamera(nullptr);
        CameraTest::TearDown();
    }
    ShaderPassContext m_Globals;
};
} // namespace

TEST_F(CommandBufferTest, GlobalValuesGoIntoTheSheetAndAnEmptyBufferTouchesNothing)
{
    BufferHandle empty("empty");
    RecordingGfxDevice& device = GetCamerasTestDevice();
    const size_t calls = device.Calls().size();
    empty->Execute(m_Globals);
    EXPECT_EQ(device.Calls().size(), calls) << "an empty buffer saves and restores nothing";

    BufferHandle buffer("globals");
    const int32_t floatID = CommandPropertyID("_CommandFloat");
    const int32_t vectorID = CommandPropertyID("_CommandVector");
    const int32_t matrixID = CommandPropertyID("_CommandMatrix");
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, floatID, CommandFloatWord(0.25f)});
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalVector, vectorID, CommandFloatWord(1), CommandFloatWord(2),
                                   CommandFloatWord(3), CommandFloatWord(4)});
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalMatrix, matrixID});
    for (int i = 0; i < 16; ++i)
        WriteCommandWords(*buffer, {CommandFloatWord(float(i))});
    buffer->Execute(m_Globals);

    const ShaderPropertySheet& sheet = m_Globals.properties;
    ASSERT_GE(sheet.FindFloat(floatID), 0);
    EXPECT_FLOAT_EQ(sheet.GetFloat(sheet.FindFloat(floatID)), 0.25f);
    ASSERT_GE(sheet.FindVector(vectorID), 0);
    EXPECT_FLOAT_EQ(sheet.GetVector(sheet.FindVector(vectorID)).z, 3.0f);
    ASSERT_GE(sheet.FindMatrix(matrixID), 0);
    EXPECT_FLOAT_EQ(sheet.GetMatrix(sheet.FindMatrix(matrixID)).Get(1, 2), 9.0f) << "column-major";
    EXPECT_TRUE(m_Globals.applyStencil) << "the stencil hand-over is restored";
}

TEST_F(CommandBufferTest, AnUnknownCodeStopsTheBufferWithOneErrorAndTheRestoresStillRun)
{
    BufferHandle buffer("broken");
    const int32_t id = CommandPropertyID("_CommandBroken");
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, id, CommandFloatWord(1.0f)});
    WriteCommandWords(*buffer, {99, 0, 0, 0});
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, id, CommandFloatWord(2.0f)});
    m_Globals.applyStencil = false;
    LogMessageCapture log;
    buffer->Execute(m_Globals);
    buffer->Execute(m_Globals);
    EXPECT_EQ(LogMessageCapture::Count("Unknown RenderingCommandBuffer command: 99 (previous command: 10) in broken"), 1);
    EXPECT_FLOAT_EQ(m_Globals.properties.GetFloat(m_Globals.properties.FindFloat(id)), 1.0f);
    EXPECT_FALSE(m_Globals.applyStencil);

    // A command cut off by the end of the stream is never read past the end.
    BufferHandle truncated("truncated");
    WriteCommandWords(*truncated, {kRenderCommandSetGlobalFloat, id, CommandFloatWord(3.0f)});
    WriteCommandWords(*truncated, {kRenderCommandSetGlobalMatrix, id, 0, 0});
    truncated->Execute(m_Globals);
    EXPECT_EQ(LogMessageCapture::Count("Unknown RenderingCommandBuffer command: 12 (previous command: 10) in truncated"), 1);
    EXPECT_FLOAT_EQ(m_Globals.properties.GetFloat(m_Globals.properties.FindFloat(id)), 3.0f);
}

TEST_F(CommandBufferTest, CommandsRunOnAlignedOffsetsUpToThePluginCallback)
{
    BufferHandle buffer("plugin");
    // A release of an unknown id (8 bytes) puts the plug-in code on a 4-byte offset whose
    // payload starts at the next 8-byte one.
    WriteCommandWords(*buffer, {kRenderCommandReleaseTemporaryRT, 12345});
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, CommandPropertyID("_CommandPad"), 0});
    WriteCommandWords(*buffer, {kRenderCommandCallPluginEvent});
    buffer->Align(8);
    const PluginRenderEventCallback callback = &RecordPluginEvent;
    buffer->Write(&callback, sizeof(callback));
    WriteCommandWords(*buffer, {77, 0});
    WriteCommandWords(*buffer, {kRenderCommandCallPluginEvent, 0});
    buffer->Write(&callback, sizeof(callback));
    WriteCommandWords(*buffer, {78, 0});
    gPluginEventCount = 0;
    LogMessageCapture log;
    buffer->Execute(m_Globals);
    ASSERT_EQ(gPluginEventCount, 2);
    EXPECT_EQ(gPluginEvents[0], 77);
    EXPECT_EQ(gPluginEvents[1], 78);
    EXPECT_EQ(LogMessageCapture::Count("Unknown"), 0);
}

TEST_F(CommandBufferTest, TemporariesAreReleasedOnceAndTheCameraReturnsTheRestAfterItsRender)
{
    Camera& camera = MakeCamera("Main");
    RenderBufferManager& pool = GetRenderBufferManager();
    const int taken = pool.GetTakenCount();
    const int32_t first = CommandPropertyID("_CommandTempA");
    const int32_t second = CommandPropertyID("_CommandTempB");
    BufferHandle buffer("temporaries");
    for (int32_t id : {first, second})
        WriteCommandWords(*buffer, {kRenderCommandAcquireTemporaryRT, id, 64, 32, 0, 24, 0, 0, 1});
    WriteCommandWords(*buffer, {kRenderCommandReleaseTemporaryRT, first});
    WriteCommandWords(*buffer, {kRenderCommandReleaseTemporaryRT, first});
    camera.GetCommandBuffers().Add(kCameraEventBeforeForwardOpaque, *buffer);
    LogMessageCapture log;
    camera.GetCommandBuffers().Execute(kCameraEventBeforeForwardOpaque, m_Globals);
    EXPECT_EQ(pool.GetTakenCount(), taken + 1) << "the second release of one id does nothing";
    ASSERT_EQ(buffer->GetTemporaryTextures().size(), 1u);
    EXPECT_EQ(buffer->GetTemporaryTextures()[0].nameID, second);
    EXPECT_EQ(buffer->GetTemporaryTextures()[0].texture->GetWidth(), 64);
    EXPECT_EQ(buffer->GetTemporaryTextures()[0].texture->GetDepthFormat(), 2) << "24 depth bits";
    EXPECT_GE(m_Globals.properties.FindTexture(second), 0) << "acquired textures become global";
    EXPECT_EQ(LogMessageCapture::Count("Attempting to release"), 0);

    // A copy (a light's data copied mid-frame) leaves the texture with its owner, so it goes back
    // to the pool once.
    RenderingCommandBuffer* copy = RenderingCommandBuffer::CreateCopy(*buffer);
    EXPECT_TRUE(copy->GetTemporaryTextures().empty());
    copy->ReleaseTemporaryRTs();
    copy->Release(RenderingCommandBuffer::kLabel);
    EXPECT_EQ(pool.GetTakenCount(), taken + 1);

    camera.CleanupAfterRender(nullptr);
    EXPECT_EQ(pool.GetTakenCount(), taken);
    EXPECT_TRUE(buffer->GetTemporaryTextures().empty());
}

TEST_F(CommandBufferTest, MissingTexturesWarnOnceAndLeaveTheTargetsAlone)
{
    Camera& camera = MakeCamera("Main");
    GetRenderManager().SetCurrentCamera(&camera);
    RenderTexture::SetBackBufferActive();
    BufferHandle buffer("targets");
    WriteCommandWords(*buffer, {kRenderCommandSetRenderTarget, 0, 3, -1, 0, -1});
    WriteCommandWords(*buffer, {kRenderCommandSetRenderTarget, 0, 0, CommandPropertyID("_CommandNeverAcquired"), 0, -1});
    RecordingGfxDevice& device = GetCamerasTestDevice();
    LogMessageCapture log;
    const int before = device.Count("SetRenderTargets");
    buffer->Execute(m_Globals);
    buffer->Execute(m_Globals);
    EXPECT_EQ(device.Count("SetRenderTargets"), before) << "nothing was activated, so nothing is restored";
    EXPECT_EQ(LogMessageCapture::Count("CommandBuffer: built-in render texture type 3 not found while executing targets "
                                       "(SetRenderTarget)"),
        1);
    EXPECT_EQ(LogMessageCapture::Count("CommandBuffer: temporary render texture _CommandNeverAcquired not found while "
                                       "executing targets (SetRenderTarget)"),
        1);

    // The camera's own target (the back buffer here) always resolves.
    RenderTexture* texture = nullptr;
    EXPECT_TRUE(buffer->ResolveTexture(2, nullptr, "test", texture));
    EXPECT_EQ(texture, nullptr);
}

TEST_F(CommandBufferTest, ListsCountReferencesAndCopiesNeverShareABuffer)
{
    BufferHandle buffer("shared");
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, CommandPropertyID("_CommandShared"), 0});
    {
        CommandBufferLists lists(kLightEventCount);
        EXPECT_FALSE(lists.Add(kLightEventCount, *buffer)) << "past the last event";
        EXPECT_TRUE(lists.Add(kLightEventBeforeShadowMap, *buffer));
        EXPECT_TRUE(lists.Add(kLightEventAfterScreenspaceMask, *buffer));
        EXPECT_EQ(buffer->GetRefCount(), 3);

        const CommandBufferLists copy(lists);
        ASSERT_EQ(copy.GetBufferCount(kLightEventBeforeShadowMap), 1);
        const RenderingCommandBuffer* copied = (*copy.GetList(kLightEventBeforeShadowMap))[0];
        EXPECT_NE(copied, buffer.buffer);
        EXPECT_EQ(copied->GetName(), "shared");
        ASSERT_EQ(copied->GetSize(), buffer->GetSize());
        EXPECT_EQ(std::memcmp(copied->GetData(), buffer->GetData(), buffer->GetSize()), 0);
        EXPECT_EQ(buffer->GetRefCount(), 3) << "the copy holds its own buffers";

        lists.Remove(kLightEventBeforeShadowMap, *buffer);
        EXPECT_EQ(buffer->GetRefCount(), 2);
        lists.ClearEvent(kLightEventAfterScreenspaceMask);
        EXPECT_EQ(buffer->GetRefCount(), 1);
        lists.Add(kLightEventAfterShadowMap, *buffer);
    }
    EXPECT_EQ(buffer->GetRefCount(), 1) << "destroying the lists released their references";
}

TEST_F(CommandBufferTest, WithoutTheRenderLoopsHooksAListRefusesBuffersAndTouchesNoneItHolds)
{
    const RenderLoopHooks installed = GetRenderLoopHooks();
    BufferHandle buffer("unhooked");
    WriteCommandWords(*buffer, {kRenderCommandCallPluginEvent});
    CommandBufferLists lists(kCameraEventCount);
    SetRenderLoopHooks(RenderLoopHooks());
    EXPECT_FALSE(lists.Add(kCameraEventAfterEverything, *buffer));
    EXPECT_EQ(lists.GetTotalBufferCount(), 0);
    EXPECT_EQ(buffer->GetRefCount(), 1);

    SetRenderLoopHooks(installed);
    ASSERT_TRUE(lists.Add(kCameraEventAfterEverything, *buffer));
    SetRenderLoopHooks(RenderLoopHooks());
    const CommandBufferLists copy(lists);
    EXPECT_EQ(copy.GetTotalBufferCount(), 0) << "nothing to copy buffers with";
    lists.Execute(kCameraEventAfterEverything, GetDefaultPassContext());
    lists.ReleaseTemporaryRTs();
    EXPECT_EQ(buffer->GetRefCount(), 2) << "not run, so never counted";
    SetRenderLoopHooks(installed);
    lists.ReleaseAll();
    EXPECT_EQ(buffer->GetRefCount(), 1);
}

TEST_F(CommandBufferTest, ALightCopiesItsBuffersWhenItsSharedDataIsCopied)
{
    Radir::GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
    m_GameObjects.push_back(gameObject);
    auto* light = static_cast<Light*>(gameObject->GetComponentByClass(Light::kClassID));
    BufferHandle buffer("light");
    ASSERT_TRUE(light->AddCommandBuffer(kLightEventAfterShadowMap, *buffer));
    SharedLightData& held = light->GetSharedData();
    held.AddRef(); // a job still reads the record
    light->SetIntensity(2.0f);
    EXPECT_NE(&light->GetSharedData(), &held);
    const CommandBufferLists& lists = light->GetCommandBuffers();
    ASSERT_EQ(lists.GetBufferCount(kLightEventAfterShadowMap), 1);
    EXPECT_NE((*lists.GetList(kLightEventAfterShadowMap))[0], buffer.buffer);
    EXPECT_EQ(held.m_CommandBuffers.GetBufferCount(kLightEventAfterShadowMap), 1);
    held.Release(held.m_MemoryLabel);
    EXPECT_EQ(buffer->GetRefCount(), 1) << "the old record released its reference with it";
}

// Pass -1 draws the renderer once per pass of a two-pass material; a pass past the last logs once
// and draws nothing.
TEST_F(CommandBufferTest, DrawRendererDrawsEverySelectedPassAndRefusesABadOne)
{
    auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
    Object::AssignNewInstanceID(shader);
    const std::string pass = "Pass { Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } ";
    shader->SetScript(CoreString(("Shader \"Test/TwoPass\" { SubShader { " + pass + pass + "} Fallback Off }").c_str()));
    Radir::Material* material = Radir::Material::CreateMaterial(*shader, 0);
    ASSERT_EQ(material->GetPassCount(), 2);
    auto* sprite = static_cast<Sprite*>(Object::CreateByClassID(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->CreateFromTexture(nullptr, Rectf(0, 0, 16, 16), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), 16.0f);
    Radir::GameObject* gameObject = CreateGameObject("Drawn", "Transform", "SpriteRenderer", nullptr);
    m_GameObjects.push_back(gameObject);
    auto* renderer = static_cast<SpriteRenderer*>(gameObject->GetComponentByClass(SpriteRenderer::kClassID));
    renderer->SetSprite(sprite->GetInstanceID());

    const int32_t rendererID = renderer->GetInstanceID();
    const int32_t materialID = material->GetInstanceID();
    RecordingDynamicVBO& recorder = GetCamerasTestDevice().Recorder();
    LogMessageCapture log;
    struct DrawCase
    {
        int16_t pass;
        int draws;
        int errors;
    };
    for (const DrawCase& test : {DrawCase {-1, 2, 0}, DrawCase {1, 1, 0}, DrawCase {3, 0, 1}})
    {
        const int32_t passWord = int32_t(uint32_t(uint16_t(test.pass)) << 16); // submesh 0
        BufferHandle buffer("draws");
        WriteCommandWords(*buffer, {kRenderCommandDrawRenderer, rendererID, materialID, passWord});
        const size_t before = recorder.m_DrawnChunks.size();
        buffer->Execute(m_Globals);
        EXPECT_EQ(int(recorder.m_DrawnChunks.size() - before), test.draws) << "pass " << test.pass;
        EXPECT_EQ(LogMessageCapture::Count("RenderingCommandBuffer: invalid pass index 3 in DrawRenderer"), test.errors);
    }
    for (Object* object : std::initializer_list<Object*> {material, shader, sprite})
        DestroyObjectNow(object);
}
