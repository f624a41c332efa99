// A draw with state changes through a threaded client against the same calls made directly on
// the recording device, and calling a recorded display list against recording it again.
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/Threaded/GfxDeviceClient.h"
#include "Runtime/Device/Threaded/ThreadedDisplayList.h"

#include <benchmark/benchmark.h>

namespace
{
// Limits how many recorded calls pile up between two clearings.
constexpr int kDrawsPerDrain = 4096;

struct DrawScene
{
    // States, buffer and declaration are made once through the device being measured, so the timed
    // part is only setting state and drawing. The twelve floats are four vertices of three,
    // matching the stride of 12 bytes in Draw.
    explicit DrawScene(GfxDevice& device)
    {
        BlendStateDesc desc;
        desc.sourceColor = 5;
        blend = device.CreateBlendState(desc);
        depth = device.CreateDepthState(DepthStateDesc {1, 4});
        buffer = device.CreateVertexBuffer();
        const float data[12] = {};
        device.UpdateBuffer(buffer, 0, 0, sizeof(data), data, 0);
        VertexChannelsLayout layout {};
        layout.channels[0].dimension = 3;
        declaration = device.GetVertexDeclaration(layout);
        range.vertexCount = 4;
        world.SetIdentity();
    }
    void Draw(GfxDevice& device, int round)
    {
        // Changes the matrix from one round to the next, so consecutive draws do not carry
        // identical state.
        world[12] = float(round);
        device.SetBlendState(blend);
        device.SetDepthState(depth);
        device.SetWorldMatrix(world);
        const VertexStreamSource stream {buffer, 12};
        device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
    }

    const DeviceBlendState* blend;
    const DeviceDepthState* depth;
    VertexBuffer* buffer;
    VertexDeclaration* declaration;
    DeviceDrawRange range;
    VertexChannelBinding channels {};
    Matrix4x4f world;
};

// The recording device keeps what reaches it: forget it now and then, after the worker drained.
void DrawRounds(benchmark::State& state, GfxDevice& device, RecordingGfxDevice& real)
{
    DrawScene scene(device);
    int round = 0;
    for (auto _ : state)
    {
        scene.Draw(device, round);
        if (++round % kDrawsPerDrain == 0)
        {
            // Draining and clearing stay out of the measured time. FinishRendering has to come
            // first, or the list would be cleared while the worker may still be adding to it.
            state.PauseTiming();
            device.FinishRendering();
            real.ClearCalls();
            state.ResumeTiming();
        }
    }
    // Up to 4095 draws can remain after the last drain; they are finished here, outside the timed
    // loop, before the caller destroys the device.
    device.FinishRendering();
    state.SetItemsProcessed(state.iterations());
}

GfxDeviceClient* NewThreadedClient()
{
    // Registration comes before creation so that the client is built over a recording device,
    // which the callers' casts of GetRealDevice rely on. Each caller unregisters after destroying
    // the client.
    Thread::InitializeMainThreadID();
    RegisterRecordingGfxDevices();
    return static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxCreateThreaded));
}

void BM_DirectDrawBuffersWithStates(benchmark::State& state)
{
    Thread::InitializeMainThreadID();
    auto* device = NewGfxDevice<RecordingGfxDevice>(kGfxRendererOpenGLES3x);
    // One device plays both parts: it receives the draws and is the recorder to clear.
    DrawRounds(state, *device, *device);
    DestroyGfxDevice(device);
}
BENCHMARK(BM_DirectDrawBuffersWithStates);

void BM_ThreadedClientDrawBuffersWithStates(benchmark::State& state)
{
    GfxDeviceClient* client = NewThreadedClient();
    DrawRounds(state, *client, *static_cast<RecordingGfxDevice*>(client->GetRealDevice()));
    DestroyGfxDevice(client);
    UnregisterRecordingGfxDevices();
}
BENCHMARK(BM_ThreadedClientDrawBuffersWithStates);

constexpr int kDrawsPerList = 16;

void RecordList(GfxDeviceClient& client, DrawScene& scene, ThreadedDisplayList** list)
{
    // The finished list comes back through the pointer, overwriting it, so a caller releases the
    // previous list beforehand.
    client.BeginRecording();
    for (int draw = 0; draw < kDrawsPerList; ++draw)
        scene.Draw(client, draw);
    client.EndRecording(list, nullptr);
}

void ListRounds(benchmark::State& state, bool recordAgain)
{
    GfxDeviceClient* client = NewThreadedClient();
    auto& real = *static_cast<RecordingGfxDevice*>(client->GetRealDevice());
    DrawScene scene(*client);
    ThreadedDisplayList* list = nullptr;
    // Recorded once ahead of the timing, so both variants enter the loop with a valid list.
    RecordList(*client, scene, &list);
    int round = 0;
    for (auto _ : state)
    {
        // Either way one iteration stands for sixteen draws. Recording again includes the release
        // of the old list, and the new one is never called.
        if (recordAgain)
        {
            list->Release(kMemGfxDevice);
            RecordList(*client, scene, &list);
        }
        else
            client->CallDisplayList(list);
        // 256 rounds of sixteen draws are 4096, the same interval as kDrawsPerDrain.
        if (++round % 256 == 0)
        {
            state.PauseTiming();
            client->FinishRendering();
            real.ClearCalls();
            state.ResumeTiming();
        }
    }
    // Calls still queued are completed before the list they use is released.
    client->FinishRendering();
    list->Release(kMemGfxDevice);
    DestroyGfxDevice(client);
    UnregisterRecordingGfxDevices();
}

void BM_CallRecordedDisplayList(benchmark::State& state)
{
    ListRounds(state, false);
}
BENCHMARK(BM_CallRecordedDisplayList);

void BM_RecordDisplayListAgain(benchmark::State& state)
{
    ListRounds(state, true);
}
BENCHMARK(BM_RecordDisplayListAgain);
} // namespace
