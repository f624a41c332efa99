// Command buffers replayed on the cameras' recording device, their per-event lists and the
// copies a light's shared data makes of them.
#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Camera/CommandBufferLists.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/RenderLoops/Fuzz/CommandBufferFuzzInput.h"
#include "Runtime/RenderLoops/PluginRenderCallbacks.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace
{
// Copies the float's bits into a word, so that a float payload can sit in the same integer list as
// codes and ids. A plain conversion would turn 0.25f into 0. The copy goes through memcpy because
// reading a float through an integer pointer is undefined in C++.
int32_t CommandFloatWord(float value)
{
    int32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

// Appends the words as they are, four bytes apiece, with no padding, length or end mark. The
// caller spells out the code and its whole payload, which is also how the tests build unknown,
// cut-off and badly aimed commands.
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
    // A handle owns one reference and its destructor gives it back, so a copied handle would
    // release the same reference twice.
    BufferHandle(const BufferHandle&) = delete;
    BufferHandle& operator=(const BufferHandle&) = delete;
    RenderingCommandBuffer* operator->() const { return buffer; }
    RenderingCommandBuffer& operator*() const { return *buffer; }
    RenderingCommandBuffer* buffer;
};

// Init writes the id through its reference argument. Writers and readers rely on one name giving
// one id: WriteDrawMesh and the test that reads its block look up "_CommandBlock" separately.
int32_t CommandPropertyID(const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return id;
}

// Holds the event ids of the first four calls only. The array and its count are globals that
// outlive a test, so a test sets the count to 0 just before it executes its buffer.
int gPluginEvents[4];
int gPluginEventCount = 0;
// Goes on counting after the array is full. A fifth call then shows up as a wrong count instead of
// a write past the end.
void RecordPluginEvent(int eventID)
{
    if (gPluginEventCount < 4)
        gPluginEvents[gPluginEventCount] = eventID;
    ++gPluginEventCount;
}

// Each test gets its own m_Globals, because gtest builds a new fixture object for every test. A
// property found there was therefore put there by the buffer the test executed. The recording
// device, the texture pool and the log are reached through global functions, so the tests compare
// their counts before and after, or reset them.
class CommandBufferTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Several tests execute a buffer twice and expect one message. A once-only message already
        // logged by an earlier test would otherwise count 0 here.
        ClearLoggedOnceMessages();
        RenderTexture::SetBackBufferActive();
    }
    void TearDown() override
    {
        // The tests make their own camera current, so the manager has to let go of it before the
        // base class tears down. The manager may already be gone, hence the pointer form of the
        // getter.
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
    // The device keeps its call log across tests, so only the difference in length says anything
    // about this buffer.
    const size_t calls = device.Calls().size();
    empty->Execute(m_Globals);
    EXPECT_EQ(device.Calls().size(), calls) << "an empty buffer saves and restores nothing";

    BufferHandle buffer("globals");
    const int32_t floatID = CommandPropertyID("_CommandFloat");
    const int32_t vectorID = CommandPropertyID("_CommandVector");
    const int32_t matrixID = CommandPropertyID("_CommandMatrix");
    // A stream is a run of records with the code first: three words for a float (code, id, value),
    // six for a vector and eighteen for a matrix.
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, floatID, CommandFloatWord(0.25f)});
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalVector, vectorID, CommandFloatWord(1), CommandFloatWord(2),
                                   CommandFloatWord(3), CommandFloatWord(4)});
    // The sixteen values follow in separate writes, which makes no difference to the stream.
    // Element i holds the value i, so a value read back tells its place: row 1, column 2 is 1 + 2
    // * 4 = 9 by columns, while storage by rows would give 6.
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalMatrix, matrixID});
    for (int i = 0; i < 16; ++i)
        WriteCommandWords(*buffer, {CommandFloatWord(float(i))});
    buffer->Execute(m_Globals);

    const ShaderPropertySheet& sheet = m_Globals.properties;
    // The Find calls return a negative offset for a property that is absent. The check has to be
    // an ASSERT, as the next line uses the offset to read the sheet.
    ASSERT_GE(sheet.FindFloat(floatID), 0);
    EXPECT_FLOAT_EQ(sheet.GetFloat(sheet.FindFloat(floatID)), 0.25f);
    ASSERT_GE(sheet.FindVector(vectorID), 0);
    EXPECT_FLOAT_EQ(sheet.GetVector(sheet.FindVector(vectorID)).z, 3.0f);
    ASSERT_GE(sheet.FindMatrix(matrixID), 0);
    EXPECT_FLOAT_EQ(sheet.GetMatrix(sheet.FindMatrix(matrixID)).Get(1, 2), 9.0f) << "column-major";
    EXPECT_TRUE(m_Globals.applyStencil) << "the stencil hand-over is restored";
}

// The length of an unknown command cannot be known, so there is no way to find the command after
// it. Execution has to stop there, but what ran before stays in effect.
TEST_F(CommandBufferTest, AnUnknownCodeStopsTheBufferWithOneErrorAndTheRestoresStillRun)
{
    BufferHandle buffer("broken");
    const int32_t id = CommandPropertyID("_CommandBroken");
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, id, CommandFloatWord(1.0f)});
    WriteCommandWords(*buffer, {99, 0, 0, 0});
    // Must not run. If execution went on behind code 99, the value found below would be 2 and not
    // 1.
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, id, CommandFloatWord(2.0f)});
    // Set to the opposite of the value the previous test expects back, so a restore that wrote a
    // constant would fail one of the two.
    m_Globals.applyStencil = false;
    LogMessageCapture log;
    buffer->Execute(m_Globals);
    // The second run meets the same bad code and must add no second message. The "previous
    // command: 10" in the text is the code of the float command in front of it.
    buffer->Execute(m_Globals);
    EXPECT_EQ(LogMessageCapture::Count("Unknown RenderingCommandBuffer command: 99 (previous command: 10) in broken"), 1);
    EXPECT_FLOAT_EQ(m_Globals.properties.GetFloat(m_Globals.properties.FindFloat(id)), 1.0f);
    EXPECT_FALSE(m_Globals.applyStencil);

    // A command cut off by the end of the stream is never read past the end.
    BufferHandle truncated("truncated");
    WriteCommandWords(*truncated, {kRenderCommandSetGlobalFloat, id, CommandFloatWord(3.0f)});
    // The code is a valid one, but only two of the sixteen matrix values follow. The command is
    // reported in the same words as an unknown code, and the float command before it has already
    // taken effect, which is why the value read back is 3.
    WriteCommandWords(*truncated, {kRenderCommandSetGlobalMatrix, id, 0, 0});
    truncated->Execute(m_Globals);
    EXPECT_EQ(LogMessageCapture::Count("Unknown RenderingCommandBuffer command: 12 (previous command: 10) in truncated"), 1);
    EXPECT_FLOAT_EQ(m_Globals.properties.GetFloat(m_Globals.properties.FindFloat(id)), 3.0f);
}

TEST_F(CommandBufferTest, CommandsRunOnAlignedOffsetsUpToThePluginCallback)
{
    BufferHandle buffer("plugin");
    const uint64_t callback = RegisterPluginRenderCallback(&RecordPluginEvent);
    // A release of an unknown id (8 bytes) puts the plug-in code on a 4-byte offset whose
    // payload starts at the next 8-byte one.
    WriteCommandWords(*buffer, {kRenderCommandReleaseTemporaryRT, 12345});
    // Twelve more bytes after the eight of the release: the plug-in code below lands on offset 20.
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, CommandPropertyID("_CommandPad"), 0});
    // The code takes bytes 20 to 23, so the payload may start at 24 without padding and Align(8)
    // adds nothing. A reader that skipped a fixed word after the code would miss the callback
    // here.
    WriteCommandWords(*buffer, {kRenderCommandCallPluginEvent});
    buffer->Align(8);
    buffer->Write(&callback, sizeof(callback));
    // The event id and a second word complete a payload of 16 bytes (24 to 39), so the next
    // command starts at offset 40.
    WriteCommandWords(*buffer, {77, 0});
    // The opposite case: the code is on offset 40, so a padding word at 44 is needed to bring the
    // callback to 48. It is written by hand here, where the first command used Align.
    WriteCommandWords(*buffer, {kRenderCommandCallPluginEvent, 0});
    buffer->Write(&callback, sizeof(callback));
    WriteCommandWords(*buffer, {78, 0});
    gPluginEventCount = 0;
    LogMessageCapture log;
    buffer->Execute(m_Globals);
    ASSERT_EQ(gPluginEventCount, 2);
    EXPECT_EQ(gPluginEvents[0], 77);
    EXPECT_EQ(gPluginEvents[1], 78);
    // A reader that took the wrong padding would go on in the middle of a payload and take some
    // word there for a code. No "Unknown" message means that both commands ended where they
    // should.
    EXPECT_EQ(LogMessageCapture::Count("Unknown"), 0);
    UnregisterPluginRenderCallback(callback);
}

// A stream is data: the callback it names is looked up among the registered ones, so an address
// written into it (or an id that was unregistered) is never called.
TEST_F(CommandBufferTest, APluginEventCallsOnlyARegisteredCallback)
{
    // Registers and unregisters at once: the point is to have an id that was valid and no longer
    // is.
    const uint64_t id = RegisterPluginRenderCallback(&RecordPluginEvent);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(RegisterPluginRenderCallback(nullptr), 0u);
    UnregisterPluginRenderCallback(id);
    const PluginRenderEventCallback address = &RecordPluginEvent;
    // Zeroed first, because a function pointer may be shorter than eight bytes and the copy then
    // leaves the rest of the word alone.
    uint64_t raw = 0;
    std::memcpy(&raw, &address, sizeof(address));
    BufferHandle buffer("forged");
    // The two values a stream could wrongly hold: the function's real address and the stale id.
    // Each record is 24 bytes long, so both begin on an 8-byte offset and the 0 after the code is
    // the right padding for either.
    for (uint64_t named : {raw, id})
    {
        WriteCommandWords(*buffer, {kRenderCommandCallPluginEvent, 0});
        buffer->Write(&named, sizeof(named));
        WriteCommandWords(*buffer, {5, 0});
    }
    // Shows that a refused call still consumes its payload: this command is only found if the
    // reader steps over exactly the right number of bytes.
    const int32_t after = CommandPropertyID("_CommandAfterPlugin");
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, after, CommandFloatWord(1.0f)});
    gPluginEventCount = 0;
    LogMessageCapture log;
    buffer->Execute(m_Globals);
    EXPECT_EQ(gPluginEventCount, 0);
    EXPECT_EQ(LogMessageCapture::Count("RenderingCommandBuffer: no plug-in callback is registered as"), 2);
    EXPECT_GE(m_Globals.properties.FindFloat(after), 0) << "the buffer goes on after the refused call";
    const uint64_t next = RegisterPluginRenderCallback(&RecordPluginEvent);
    EXPECT_GT(next, id) << "ids are never reused";
    UnregisterPluginRenderCallback(next);
}

TEST_F(CommandBufferTest, TemporariesAreReleasedOnceAndTheCameraReturnsTheRestAfterItsRender)
{
    Camera& camera = MakeCamera("Main");
    RenderBufferManager& pool = GetRenderBufferManager();
    // Other users may hold textures from the same pool, so the checks are relative to this count.
    const int taken = pool.GetTakenCount();
    const int32_t first = CommandPropertyID("_CommandTempA");
    const int32_t second = CommandPropertyID("_CommandTempB");
    BufferHandle buffer("temporaries");
    // Acquires two textures 64 wide with 24 depth bits. With the two releases of the first id that
    // follow, the taken count goes up by two, down by one and then stays, which gives taken + 1.
    for (int32_t id : {first, second})
        WriteCommandWords(*buffer, {kRenderCommandAcquireTemporaryRT, id, 64, 32, 0, 24, 0, 0, 1});
    WriteCommandWords(*buffer, {kRenderCommandReleaseTemporaryRT, first});
    WriteCommandWords(*buffer, {kRenderCommandReleaseTemporaryRT, first});
    // The buffer goes into the camera's own lists and not just through Execute, because the
    // camera's cleanup at the end of the test has to find it there.
    camera.GetCommandBuffers().Add(kCameraEventBeforeForwardOpaque, *buffer);
    LogMessageCapture log;
    camera.GetCommandBuffers().Execute(kCameraEventBeforeForwardOpaque, m_Globals);
    EXPECT_EQ(pool.GetTakenCount(), taken + 1) << "the second release of one id does nothing";
    // An ASSERT, since the following lines read element 0.
    ASSERT_EQ(buffer->GetTemporaryTextures().size(), 1u);
    EXPECT_EQ(buffer->GetTemporaryTextures()[0].nameID, second);
    EXPECT_EQ(buffer->GetTemporaryTextures()[0].texture->GetWidth(), 64);
    EXPECT_EQ(buffer->GetTemporaryTextures()[0].texture->GetDepthFormat(), 2) << "24 depth bits";
    EXPECT_GE(m_Globals.properties.FindTexture(second), 0) << "acquired textures become global";
    // The release of an id that is no longer held is silent, unlike what a warning per bad release
    // would give.
    EXPECT_EQ(LogMessageCapture::Count("Attempting to release"), 0);

    // A copy (a light's data copied mid-frame) leaves the texture with its owner, so it goes back
    // to the pool once.
    RenderingCommandBuffer* copy = RenderingCommandBuffer::CreateCopy(*buffer);
    EXPECT_TRUE(copy->GetTemporaryTextures().empty());
    // If the copy had taken over the entry for the second texture, this call would return a
    // texture that the original still lists, and the original would return it again later.
    copy->ReleaseTemporaryRTs();
    copy->Release(RenderingCommandBuffer::kLabel);
    EXPECT_EQ(pool.GetTakenCount(), taken + 1);

    // Stands for the end of the camera's render: the buffer never released its second texture
    // itself, so this is what brings the pool back to its first count.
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
    // The third word is the kind of target and the fourth a property id. Kind 3 is a built-in
    // texture that is not there, so the id is unused and -1. The next command has kind 0, which
    // makes the id name a temporary texture.
    WriteCommandWords(*buffer, {kRenderCommandSetRenderTarget, 0, 3, -1, 0, -1});
    WriteCommandWords(*buffer, {kRenderCommandSetRenderTarget, 0, 0, CommandPropertyID("_CommandNeverAcquired"), 0, -1});
    RecordingGfxDevice& device = GetCamerasTestDevice();
    LogMessageCapture log;
    const int before = device.Count("SetRenderTargets");
    buffer->Execute(m_Globals);
    // Both failures happen again in this run, yet the counts below stay at one message for each.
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
    // Success is in the return value and not in the pointer: for the back buffer the result is
    // true with a null texture. A caller that tested the pointer would take the back buffer for a
    // missing texture.
    EXPECT_TRUE(buffer->ResolveTexture(2, nullptr, "test", texture));
    EXPECT_EQ(texture, nullptr);
}

// A cubemap camera's command buffer that switches targets must hand back the face the camera
// renders into, as the client device tracks it, not face -1 (which the back end reads as face 0).
TEST_F(CommandBufferTest, RestoredTargetsKeepTheActiveCubeFace)
{
    Camera& camera = MakeCamera("Main");
    GetRenderManager().SetCurrentCamera(&camera);
    RenderTexture::SetBackBufferActive();
    RecordingGfxDevice& device = GetCamerasTestDevice();
    // Puts the device in the state of a camera in the middle of rendering face 3 of its cubemap.
    device.SetActiveCubeFace(3);
    BufferHandle buffer("face");
    // Kind 2, the camera's own target, does resolve. A target is really activated this time, so
    // the buffer has something to restore when it ends.
    WriteCommandWords(*buffer, {kRenderCommandSetRenderTarget, 0, 2, -1, 0, -1});
    buffer->Execute(m_Globals);
    // The device is shared by the tests, so the tracked face is reset before anything is checked.
    // ActivatedCubeFace must still give 3, as it tells the face of the last activation and not the
    // tracked one.
    device.SetActiveCubeFace(-1);
    EXPECT_EQ(device.ActivatedCubeFace(), 3);
}

TEST_F(CommandBufferTest, ListsCountReferencesAndCopiesNeverShareABuffer)
{
    BufferHandle buffer("shared");
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, CommandPropertyID("_CommandShared"), 0});
    {
        CommandBufferLists lists(kLightEventCount);
        // Valid events run from 0 to the count minus one. The refused call must take no reference
        // either: the 3 expected below is the handle plus the two calls that succeeded.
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

        // Removes the buffer from one event only. The entry for the other event keeps its
        // reference until ClearEvent drops it.
        lists.Remove(kLightEventBeforeShadowMap, *buffer);
        EXPECT_EQ(buffer->GetRefCount(), 2);
        lists.ClearEvent(kLightEventAfterScreenspaceMask);
        EXPECT_EQ(buffer->GetRefCount(), 1);
        // Leaves one reference in place on purpose, so the destructor at the end of this scope has
        // something to release.
        lists.Add(kLightEventAfterShadowMap, *buffer);
    }
    EXPECT_EQ(buffer->GetRefCount(), 1) << "destroying the lists released their references";
}

TEST_F(CommandBufferTest, WithoutTheRenderLoopsHooksAListRefusesBuffersAndTouchesNoneItHolds)
{
    // The hooks are global, so the installed set is kept and must be back in place before the test
    // ends.
    const RenderLoopHooks installed = GetRenderLoopHooks();
    BufferHandle buffer("unhooked");
    WriteCommandWords(*buffer, {kRenderCommandCallPluginEvent});
    CommandBufferLists lists(kCameraEventCount);
    // An empty set of hooks. Add then has to refuse the buffer without counting a reference, which
    // leaves the handle's own as the only one.
    SetRenderLoopHooks(RenderLoopHooks());
    EXPECT_FALSE(lists.Add(kCameraEventAfterEverything, *buffer));
    EXPECT_EQ(lists.GetTotalBufferCount(), 0);
    EXPECT_EQ(buffer->GetRefCount(), 1);

    SetRenderLoopHooks(installed);
    // The buffer is added while the hooks are there and the hooks are taken away afterwards. That
    // gives a list that holds a buffer but has no means to act on it.
    ASSERT_TRUE(lists.Add(kCameraEventAfterEverything, *buffer));
    SetRenderLoopHooks(RenderLoopHooks());
    const CommandBufferLists copy(lists);
    EXPECT_EQ(copy.GetTotalBufferCount(), 0) << "nothing to copy buffers with";
    lists.Execute(kCameraEventAfterEverything, GetDefaultPassContext());
    lists.ReleaseTemporaryRTs();
    // The handle's reference and the list's: neither the empty copy nor the two calls above
    // changed the count.
    EXPECT_EQ(buffer->GetRefCount(), 2) << "not run, so never counted";
    // Must come before ReleaseAll, so the list can drop the reference it holds and the count
    // returns to 1.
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
    // The second reference makes the record shared. The next setter may then not change it in
    // place and has to give the light a copy to write to.
    held.AddRef(); // a job still reads the record
    light->SetIntensity(2.0f);
    EXPECT_NE(&light->GetSharedData(), &held);
    const CommandBufferLists& lists = light->GetCommandBuffers();
    ASSERT_EQ(lists.GetBufferCount(kLightEventAfterShadowMap), 1);
    // The light now holds a buffer of its own, while the old record, checked below, still holds
    // the one that was added.
    EXPECT_NE((*lists.GetList(kLightEventAfterShadowMap))[0], buffer.buffer);
    EXPECT_EQ(held.m_CommandBuffers.GetBufferCount(kLightEventAfterShadowMap), 1);
    // Drops the reference taken above. The light has moved to its copy, so this was the last one,
    // and the record must not be used after this line.
    held.Release(held.m_MemoryLabel);
    EXPECT_EQ(buffer->GetRefCount(), 1) << "the old record released its reference with it";
}

// Pass -1 draws the renderer once per pass of a two-pass material; a pass past the last logs once
// and draws nothing.
TEST_F(CommandBufferTest, DrawRendererDrawsEverySelectedPassAndRefusesABadOne)
{
    auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
    // The command names its objects by instance id, so a shader made by hand needs one before a
    // material is built on it.
    Object::AssignNewInstanceID(shader);
    const std::string pass = "Pass { Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } ";
    // The same pass text twice gives the two passes that the cases below select from.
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
    // Sprites are drawn through the dynamic vertex buffer, so the number of drawn chunks is the
    // number of draws.
    RecordingDynamicVBO& recorder = GetCamerasTestDevice().Recorder();
    LogMessageCapture log;
    struct DrawCase
    {
        int16_t pass;
        int draws;
        int errors;
    };
    // Pass -1 draws both passes, pass 1 only the second, and pass 3 is out of range. The bad case
    // has to stay last: the log is counted over the whole loop, and the first two cases expect 0
    // errors.
    for (const DrawCase& test : {DrawCase {-1, 2, 0}, DrawCase {1, 1, 0}, DrawCase {3, 0, 1}})
    {
        // The pass is in the upper 16 bits and the submesh in the lower 16. Going through uint16_t
        // keeps the sign of -1 out of the rest of the word, giving 0xFFFF0000, and pass 3 gives
        // 0x00030000. Shifting an unsigned value also avoids shifting a negative one.
        const int32_t passWord = int32_t(uint32_t(uint16_t(test.pass)) << 16); // submesh 0
        BufferHandle buffer("draws");
        WriteCommandWords(*buffer, {kRenderCommandDrawRenderer, rendererID, materialID, passWord});
        const size_t before = recorder.m_DrawnChunks.size();
        buffer->Execute(m_Globals);
        EXPECT_EQ(int(recorder.m_DrawnChunks.size() - before), test.draws) << "pass " << test.pass;
        EXPECT_EQ(LogMessageCapture::Count("RenderingCommandBuffer: invalid pass index 3 in DrawRenderer"), test.errors);
    }
    // The material goes before the shader it is built on. The list's type is written out because
    // the three pointers have different types and none could be deduced.
    for (Object* object : std::initializer_list<Object*> {material, shader, sprite})
        DestroyObjectNow(object);
}

namespace
{
// A mesh of two triangle submeshes over four vertices.
Mesh* MakeTwoSubmeshMesh()
{
    // The caller owns the mesh and destroys it with DestroyObjectNow.
    auto* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
    mesh->SetVertices(positions, 4);
    mesh->SetSubMeshCount(2);
    // The two triangles share the edge from vertex 0 to vertex 2 and together fill the square.
    // With three indices in each, submesh 1 begins at index 3.
    const uint32_t first[3] = {0, 1, 2};
    const uint32_t second[3] = {0, 2, 3};
    mesh->SetTriangles(first, 3, 0);
    mesh->SetTriangles(second, 3, 1);
    return mesh;
}

// A DrawMesh command of submesh 1 with pass `pass` and a block holding "_CommandBlock" = 0.5.
void WriteDrawMesh(RenderingCommandBuffer& buffer, int32_t meshID, int32_t materialID, int16_t pass, bool withBlock)
{
    // The record is the code, sixteen matrix floats, the mesh id, the material id, the pass and
    // submesh word and the size of the block in bytes: 21 words or 84 bytes, then the block
    // itself.
    WriteCommandWords(buffer, {kRenderCommandDrawMesh});
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(3.0f, 0.0f, 0.0f));
    buffer.Write(matrix.GetPtr(), sizeof(float) * 16);
    // Packed as in DrawRenderer with submesh 1 in the lower half: pass -1 gives 0xFFFF0001 and
    // pass 2 gives 0x00020001.
    WriteCommandWords(buffer, {meshID, materialID, int32_t(uint32_t(uint16_t(pass)) << 16 | 1u)});
    ShaderPropertySheet block(kMemTempAlloc);
    block.SetFloat(CommandPropertyID("_CommandBlock"), false, 0.5f);
    // A size of 0 means that no block follows. The size word itself is written in both cases, as
    // the reader needs it to find the next command.
    const int32_t size = withBlock ? int32_t(block.GetFlatSize()) : 0;
    WriteCommandWords(buffer, {size});
    if (size > 0)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        block.WriteFlat(bytes.data());
        buffer.Write(bytes.data(), bytes.size());
        // Codes start on 4-byte offsets, so a block whose size is not a multiple of four is
        // padded. The size word keeps the unpadded length.
        buffer.Align(4);
    }
}
} // namespace

TEST_F(CommandBufferTest, DrawMeshDrawsTheSubmeshWithItsBlockAndAnUnresolvedOneKeepsTheStreamInStep)
{
    TestScriptMapper shaders;
    Radir::Material* material = Radir::Material::CreateMaterial(*shaders.Add("Test/MeshTwoPass", 2), 0);
    ASSERT_EQ(material->GetPassCount(), 2);
    Mesh* mesh = MakeTwoSubmeshMesh();
    RecordingGfxDevice& device = GetCamerasTestDevice();
    const int32_t blockID = CommandPropertyID("_CommandBlock");
    std::vector<float> blockValues;
    // Runs when the device is given shader properties and notes the block's value, or -1 if the
    // sheet lacks it, so a draw without the block would stand out in the list.
    device.m_OnShaderProperties = [&](const ShaderPropertySheet& sheet)
    {
        const int offset = sheet.FindFloat(blockID);
        blockValues.push_back(offset >= 0 ? sheet.GetFloat(offset) : -1.0f);
    };

    BufferHandle buffer("meshes");
    WriteDrawMesh(*buffer, mesh->GetInstanceID(), material->GetInstanceID(), -1, true);
    // A mesh that does not resolve: its block is skipped and the next command still runs.
    WriteDrawMesh(*buffer, 0x7ffffff0, material->GetInstanceID(), 0, true);
    // One past the last of two passes, and without a block. This covers both the refused pass and
    // a record that ends at its size word.
    WriteDrawMesh(*buffer, mesh->GetInstanceID(), material->GetInstanceID(), 2, false);
    const int32_t after = CommandPropertyID("_CommandAfterMesh");
    WriteCommandWords(*buffer, {kRenderCommandSetGlobalFloat, after, CommandFloatWord(1.0f)});
    const size_t draws = device.m_Draws.size();
    LogMessageCapture log;
    buffer->Execute(m_Globals);
    // The callback captures locals of this test by reference and the device outlives them, so it
    // has to be removed before the test returns.
    device.m_OnShaderProperties = nullptr;

    // Both draws belong to the first command, whose pass -1 selects the two passes. The unresolved
    // mesh and the bad pass add none.
    ASSERT_EQ(device.m_Draws.size() - draws, 2u) << "one draw per pass of the resolved mesh";
    for (size_t i = draws; i < device.m_Draws.size(); ++i)
    {
        ASSERT_EQ(device.m_Draws[i].ranges.size(), 1u);
        EXPECT_EQ(device.m_Draws[i].ranges[0].indexCount, 3);
        // The three indices of submesh 0 at two bytes apiece put the start of submesh 1 at byte 6.
        EXPECT_EQ(device.m_Draws[i].ranges[0].firstIndexByte, 3 * 2) << "submesh 1 starts after submesh 0";
    }
    EXPECT_EQ(blockValues, (std::vector<float> {0.5f, 0.5f})) << "each pass draws with the command's block";
    EXPECT_EQ(LogMessageCapture::Count("RenderingCommandBuffer: invalid pass index 2 in DrawMesh"), 1);
    EXPECT_EQ(LogMessageCapture::Count("Unknown RenderingCommandBuffer command"), 0);
    EXPECT_GE(m_Globals.properties.FindFloat(after), 0);
    DestroyObjectNow(material);
    DestroyObjectNow(mesh);
}

// The fuzz target's input, over well-formed streams and random changes of them as a quick stand-in
// for a fuzzing run: execution stops cleanly whatever the bytes, and nothing stays taken.
TEST_F(CommandBufferTest, CorruptStreamsStopCleanly)
{
    Camera& camera = MakeCamera("Main");
    GetRenderManager().SetCurrentCamera(&camera);
    const int32_t temporary = CommandPropertyID("_FuzzTemp");
    // Between them the seeds cover values, targets, plug-in events and both kinds of draw. The
    // second releases a temporary texture while it is still the render target. The last one's mesh
    // id is 0, with a 40-byte block of ten words behind it to be stepped over.
    std::vector<std::vector<int32_t>> seeds = {
        {kRenderCommandSetGlobalFloat, temporary, CommandFloatWord(0.5f), kRenderCommandSetGlobalVector, temporary, 0,
            0, 0, 0},
        {kRenderCommandAcquireTemporaryRT, temporary, 32, 16, 0, 24, 1, 0, 1, kRenderCommandSetRenderTarget, 0, 0,
            temporary, 0, -1, kRenderCommandClearTarget, 0, 0, 0, 0, 7, CommandFloatWord(1.0f), 0,
            kRenderCommandReleaseTemporaryRT, temporary},
        {kRenderCommandReleaseTemporaryRT, 1, kRenderCommandCallPluginEvent, 0, 1, 0, 3, 0, kRenderCommandDrawRenderer,
            0, 0, 0},
        {kRenderCommandDrawMesh, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 1, 2, 3, 4, 5, 6, 7, 8,
            9},
    };
    // A fixed seed, and a generator whose sequence the C++ standard lays down, so a failing input
    // comes up again on the next run.
    std::mt19937 random(1304);
    RenderBufferManager& pool = GetRenderBufferManager();
    const int taken = pool.GetTakenCount();
    LogMessageCapture log;
    for (const std::vector<int32_t>& seed : seeds)
    {
        std::vector<uint8_t> bytes(seed.size() * 4);
        std::memcpy(bytes.data(), seed.data(), bytes.size());
        // The unchanged seed runs first, then 300 changed copies of it. Each copy starts again
        // from the seed, so changes do not pile up over the rounds.
        RunCommandBufferInput(bytes.data(), bytes.size());
        for (int round = 0; round < 300; ++round)
        {
            std::vector<uint8_t> input = bytes;
            // One to four bytes are changed, and about a third of the new values are 0xFF. Such
            // bytes turn sizes, ids and counts into negative or very large ones, which evenly
            // random bytes would do less often.
            for (int change = 1 + int(random() % 4); change > 0; --change)
                input[random() % input.size()] = uint8_t(random() % 3 == 0 ? 0xFF : random());
            // About one input in five is cut to a random length from 0 to its full size. That
            // includes the empty stream and cuts in the middle of a word.
            input.resize(random() % 5 == 0 ? random() % (input.size() + 1) : input.size());
            RunCommandBufferInput(input.data(), input.size());
        }
    }
    // Inputs may acquire textures and stop before their release command, so an equal count shows
    // that the leftovers are returned as well.
    EXPECT_EQ(pool.GetTakenCount(), taken);
    RenderTexture::SetBackBufferActive();
}
