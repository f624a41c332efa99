#pragma once

#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/Threaded/GfxDeviceClient.h"
#include "Runtime/Device/Threaded/Tests/WorkerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The recording device that also counts how often its context was taken and given back.
class ContextCountingDevice : public CountingGfxDevice
{
public:
    void MakeContextCurrent() override { ++makes; }
    void ReleaseContext() override { ++releases; }
    static GfxThreadableDevice* Create(int) { return NewGfxDevice<ContextCountingDevice>(); }
    std::atomic<int> makes {0};
    std::atomic<int> releases {0};
};

// A client over the recording device: created through the worker as start-up would, threaded
// (its worker on its own thread) or direct.
class ClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Thread::InitializeMainThreadID();
        RegisterRecordingGfxDevices();
        RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &ContextCountingDevice::Create);
    }
    void TearDown() override
    {
        for (GfxDevice* client : m_Clients)
            DestroyGfxDevice(client);
        UnregisterRecordingGfxDevices();
    }
    GfxDeviceClient& NewClient(uint32_t flags)
    {
        GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, flags);
        EXPECT_NE(device, nullptr);
        m_Clients.push_back(device);
        return *static_cast<GfxDeviceClient*>(device);
    }
    static RecordingGfxDevice& Real(GfxDeviceClient& client)
    {
        return *static_cast<RecordingGfxDevice*>(client.GetRealDevice());
    }
    // Waits until the worker performed everything written so far.
    static void Sync(GfxDeviceClient& client) { client.FinishRendering(); }
    // What reached the real device after the client was attached (its default states).
    static std::vector<std::string> CallsSince(RecordingGfxDevice& device, size_t from)
    {
        return std::vector<std::string>(device.Calls().begin() + std::ptrdiff_t(from), device.Calls().end());
    }

    std::vector<GfxDevice*> m_Clients;
};

// Runs `call` on a thread of its own while a list is being recorded; true when it returned within
// a few seconds. A call that waits for the list is let go by ending the recording, which performs
// the list; the recording is ended either way.
inline bool ReturnsWhileRecording(GfxDeviceClient& client, const std::function<void()>& call)
{
    std::atomic<bool> returned {false};
    std::thread caller(
        [&]
        {
            call();
            returned.store(true);
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!returned.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool inTime = returned.load();
    ThreadedDisplayList* list = nullptr;
    if (client.EndRecording(&list, nullptr) && list != nullptr)
        list->Release(kMemGfxDevice);
    client.FlushCommands();
    caller.join();
    return inTime;
}
