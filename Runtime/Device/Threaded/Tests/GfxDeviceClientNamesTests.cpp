/*
 * Checks that object names and plug-in events pass through a GfxDeviceClient to the real device,
 * and that native pointers are asked for while the calling thread holds that device. The recording
 * device keeps the names in order, the objects they were given for, and whether the asking thread
 * was the device thread. Both tests run for a direct and a threaded client. Names and events are
 * checked after Sync, while the pointer queries return their answer directly and need none.
 */
#include "Runtime/Device/Threaded/ClientRenderSurface.h"
#include "Runtime/Device/Threaded/Tests/ClientTestFixture.h"
#include "Runtime/Device/Threaded/ThreadedBuffer.h"

namespace
{
// The callback is a plain function pointer without user data, so its result goes into a global; it
// is atomic because a threaded client may run the callback on its worker.
std::atomic<int> s_CallbackEvent {0};

void RememberEvent(int eventID)
{
    s_CallbackEvent = eventID;
}

// Records the names, plug-in events and native-pointer questions it is given.
class NamingDevice : public ContextCountingDevice
{
public:
    static GfxThreadableDevice* Create(int) { return NewGfxDevice<NamingDevice>(); }
    void SetTextureName(int32_t textureID, const char* name) override
    {
        // Textures are named by id and add nothing to namedObjects, which is why the test expects
        // five entries in names but only three objects.
        names.push_back("texture " + std::to_string(textureID) + " " + name);
    }
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override
    {
        namedObjects.push_back(surface);
        // The name is joined to a std::string, so it must not be null here; the client has to turn
        // an absent name into an empty one first, which gives "surface ".
        names.push_back(std::string("surface ") + name);
    }
    void SetBufferName(GfxBuffer* buffer, const char* name) override
    {
        namedObjects.push_back(buffer);
        names.push_back(std::string("buffer ") + name);
    }
    void SetGpuProgramName(GpuProgram* program, const char* name) override
    {
        namedObjects.push_back(program);
        names.push_back(std::string("program ") + name);
    }
    void IssuePluginEvent(int eventID) override { names.push_back("event " + std::to_string(eventID)); }
    void IssuePluginEventWithCallback(PluginRenderEventCallback callback, int eventID) override { callback(eventID); }
    void* GetNativeDevicePointer() const override
    {
        askedOnDeviceThread = IsRealGfxDeviceThread() ? 1 : 0;
        return reinterpret_cast<void*>(uintptr_t(0xD0));
    }
    void* GetNativeTexturePointer(int32_t textureID) override
    {
        askedOnDeviceThread = IsRealGfxDeviceThread() ? 1 : 0;
        return reinterpret_cast<void*>(uintptr_t(0x1000 + textureID));
    }

    std::vector<std::string> names;
    std::vector<const void*> namedObjects;
    // -1 means not asked yet, 0 asked from another thread, 1 asked from the device thread. It is
    // mutable because GetNativeDevicePointer is const.
    mutable int askedOnDeviceThread = -1;
};

class ClientNamesTest : public ClientTest
{
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &NamingDevice::Create);
    }
};

// Names reach the real device with the real objects, an absent name as an empty one; a
// recording that names something is not kept; plug-in events arrive in order.
TEST_F(ClientNamesTest, NamesAndPluginEventsReachTheRealDeviceWithTheRealObjects)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        GfxDeviceClient& client = NewClient(flags);
        NamingDevice& real = static_cast<NamingDevice&>(Real(client));
        VertexBuffer* buffer = client.CreateVertexBuffer();
        RenderSurfaceBase* surface = client.AllocRenderSurface(true);
        // A made-up address that is only compared. Unlike the buffer and the surface, a program is
        // expected to arrive as the same pointer.
        GpuProgram* program = reinterpret_cast<GpuProgram*>(uintptr_t(0x60));
        client.SetTextureName(12, "Atlas");
        client.SetBufferName(buffer, "Quads");
        client.SetRenderSurfaceName(surface, nullptr);
        client.SetGpuProgramName(program, "Sprite");
        client.IssuePluginEvent(21);
        // Cleared in each pass, or the 34 left by the direct client would satisfy the check for
        // the threaded one.
        s_CallbackEvent = 0;
        client.IssuePluginEventWithCallback(&RememberEvent, 34);
        Sync(client);
        EXPECT_EQ(real.names,
            (std::vector<std::string> {"texture 12 Atlas", "buffer Quads", "surface ", "program Sprite", "event 21"}));
        ASSERT_EQ(real.namedObjects.size(), 3u);
        EXPECT_EQ(real.namedObjects[0], ThreadedRecordOf(buffer)->realBuffer);
        EXPECT_NE(real.namedObjects[0], nullptr);
        EXPECT_EQ(real.namedObjects[1], reinterpret_cast<ClientRenderSurface*>(surface)->realSurface);
        EXPECT_EQ(real.namedObjects[2], program);
        EXPECT_EQ(s_CallbackEvent.load(), 34);

        ASSERT_TRUE(client.BeginRecording());
        // Naming inside a recording makes EndRecording return false, so there is no list to
        // perform later, but the name itself must still reach the device.
        client.SetTextureName(13, "Glyphs");
        ThreadedDisplayList* list = nullptr;
        EXPECT_FALSE(client.EndRecording(&list, nullptr)) << "a named object is not replayed";
        Sync(client);
        EXPECT_EQ(real.names.back(), "texture 13 Glyphs") << "but named once";
        // Freed last, because the checks above read the real surface and the real buffer through
        // these records.
        client.DeallocRenderSurface(surface);
        client.DeleteBuffer(buffer);
        Sync(client);
    }
}

// The native pointers are asked of the real device while the calling thread holds it.
TEST_F(ClientNamesTest, NativePointersAreAskedWhileTheCallerHoldsTheDevice)
{
    for (uint32_t flags : {0u, uint32_t(kGfxCreateThreaded)})
    {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        GfxDeviceClient& client = NewClient(flags);
        NamingDevice& real = static_cast<NamingDevice&>(Real(client));
        EXPECT_EQ(client.GetNativeDevicePointer(), reinterpret_cast<void*>(uintptr_t(0xD0)));
        EXPECT_EQ(real.askedOnDeviceThread, 1);
        // Reset so that the next check can't pass on the answer left by the first query.
        real.askedOnDeviceThread = -1;
        EXPECT_EQ(client.GetNativeTexturePointer(5), reinterpret_cast<void*>(uintptr_t(0x1005)));
        EXPECT_EQ(real.askedOnDeviceThread, 1);
        // After the query a threaded client must be back to writing its stream and a direct one
        // must still not be; a device kept by the caller would show here.
        EXPECT_TRUE(client.IsSerializing() == (flags != 0)) << "given back";
        Sync(client);
    }
}
} // namespace
