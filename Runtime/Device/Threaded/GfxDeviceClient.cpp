// The client's creation, the family rule, frames, presents, fences, ownership of the real
// context and display lists. State objects and shadows are in GfxDeviceClientState.cpp, buffers,
// surfaces and textures in GfxDeviceClientResources.cpp.
#include "Runtime/Device/Threaded/GfxDeviceClient.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxThreadableDevice.h"
#include "Runtime/Device/Threaded/ClientRenderSurface.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"
#include "Runtime/Device/Threaded/ThreadedDisplayList.h"
#include "Runtime/Device/Threaded/ThreadedDynamicVBO.h"

#include <new>

// Empties the context for the next recording. stageActive is left as it is, because BeginRecording
// overwrites it with the live flags. EndRecording may call this only after it has built the list,
// since the list is built from the stream and patches emptied here.
void ClientRecordingContext::Reset()
{
    notReusable = false;
    shadersSet = false;
    stencilRefBits = 0;
    for (dynamic_array<ValuePatch>& list : patches.lists)
        list.clear();
    stream.ResetReadWrite();
}

namespace
{
ClientRenderSurface* NewClientSurface(bool color, bool backBuffer)
{
    // The record is later freed through its base pointer, so base has to sit at the very start of
    // ClientRenderSurface.
    void* memory = MallocLabeled(sizeof(ClientRenderSurface), 16, kMemGfxDevice, 0, __FILE__, __LINE__);
    auto* surface = new (memory) ClientRenderSurface {};
    surface->base.depth = 1;
    surface->base.dimension = 2;
    surface->base.isColor = color;
    surface->base.isBackBuffer = backBuffer;
    return surface;
}
} // namespace

GfxDeviceClient::GfxDeviceClient(bool threaded, uint32_t flags)
    : m_Flags(flags)
    , m_Threaded(threaded)
    , m_Serializing(threaded)
    , m_Context(&m_Contexts[0])
{
    // The index is the write mask itself, so a default is found without a search: entry 5 has
    // writeMask 5.
    for (uint32_t mask = 0; mask < 16; ++mask)
        m_DefaultBlend[mask].desc.writeMask = mask;
    for (int write = 0; write < 2; ++write)
        for (int function = 0; function < 9; ++function)
            m_DefaultDepth[write][function].desc = DepthStateDesc {uint8_t(write), uint8_t(function)};
    for (int cull = 0; cull < 3; ++cull)
        m_DefaultRaster[cull].desc = RasterStateDesc {cull, 0, 0.0f};
    // The worker empties the live ring while the client fills it, so a fixed size is enough when
    // threaded. A direct client calls the real device instead and reserves nothing.
    if (threaded)
        m_Contexts[0].stream.Create(CrossThreadRingBuffer::kModeThreaded, kGfxLiveStreamSize);
    else
        m_Contexts[0].stream.Create(CrossThreadRingBuffer::kModeGrowable, 0);
    // Nothing reads a list while it is being recorded, so a ring of fixed size could fill up with
    // nobody to empty it. This one grows instead.
    m_Contexts[1].stream.Create(CrossThreadRingBuffer::kModeGrowable, 0);
    m_Contexts[1].writer.SetRecordingDisplayList(true);
    m_World.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldView.SetIdentity();
    // Either flag leaves m_Worker null. StartWorker then returns false, and the waiting calls
    // publish and return at once.
    if ((flags & (kGfxCreateDetached | kGfxCreateDoNotInstall)) == 0)
    {
        void* memory = MallocLabeled(sizeof(GfxDeviceWorker), 64, kMemGfxThread, 0, __FILE__, __LINE__);
        m_Worker = new (memory) GfxDeviceWorker(kGfxMaxDisplayListDepth, &m_Contexts[0].stream);
    }
    backBufferColor = &NewClientSurface(true, true)->base;
    backBufferDepth = &NewClientSurface(false, true)->base;
}

GfxDeviceClient::~GfxDeviceClient()
{
    // Done before Quit is written, so that any command these releases write still reaches the
    // worker ahead of it.
    ReleaseBaseResources();
    ReleaseDynamicVBO();
    if (m_Threaded && m_RealDevice != nullptr && m_Worker != nullptr && !m_Worker->IsQuit())
    {
        // If a recording is still open, Quit would land in its stream, where the worker never
        // looks, and the wait would not end.
        m_Context = &m_Contexts[0];
        Writer().WriteCommand(kGfxCmd_Quit);
        WaitForWorker();
    }
    m_Declarations.Clear();
    for (auto& entry : m_BlendCache)
        delete entry.second;
    for (auto& entry : m_DepthCache)
        delete entry.second;
    for (auto& entry : m_StencilCache)
        delete entry.second;
    for (auto& entry : m_RasterCache)
        delete entry.second;
    // The worker holds a pointer to the live stream, so it must be gone before that stream is
    // destroyed. Placement new built it, hence the explicit destructor call and the FreeLabeled
    // with the same label.
    if (m_Worker != nullptr)
    {
        m_Worker->~GfxDeviceWorker();
        FreeLabeled(m_Worker, kMemGfxThread);
    }
    m_Contexts[0].stream.Destroy();
    m_Contexts[1].stream.Destroy();
    FreeLabeled(backBufferColor, kMemGfxDevice);
    FreeLabeled(backBufferDepth, kMemGfxDevice);
    backBufferColor = nullptr;
    backBufferDepth = nullptr;
}

bool GfxDeviceClient::StartWorker(int rendererID, bool startThread, bool passThrough)
{
    if (m_Worker == nullptr)
        return false;
    GfxDevice* device = m_Worker->Startup(rendererID, startThread, passThrough);
    if (device == nullptr)
        return false;
    m_RealDevice = device;
    return true;
}

void GfxDeviceClient::AttachRealDevice(GfxDevice* device)
{
    // Adoption is for a device the worker does not hold yet. The device must not be null, as it is
    // read right below.
    if (m_Worker != nullptr && m_Worker->GetRealDevice() != device)
        m_Worker->AdoptRealDevice(device);
    m_RealDevice = device;
    renderer = device->GetRenderer();
    CopyBuiltinParamsFrom(*device);
    m_TargetPoolKey = device->GetTargetPoolKey();
    Client(backBufferColor)->realSurface = device->GetBackBufferColorSurface();
    Client(backBufferDepth)->realSurface = device->GetBackBufferDepthSurface();
    // Holding the context turns m_Serializing off on a threaded client, so what is created in
    // between can go to the real device from this thread.
    MakeContextCurrent();
    CreateDefaultStates();
    ReleaseContext();
}

void GfxDeviceClient::WaitForWorker()
{
    PublishAndWait(Writer());
}

void GfxDeviceClient::WaitForLiveWorker()
{
    PublishAndWait(m_Contexts[0].writer);
}

void GfxDeviceClient::PublishAndWait(GfxCommandWriter& writer)
{
    // Publishing comes first: the worker cannot finish commands it cannot see, so it would never
    // signal.
    writer.Publish();
    if (m_Worker != nullptr && (m_Flags & kGfxCreateDoNotInstall) == 0)
        m_Worker->WaitForDone();
}

int GfxDeviceClient::GetApiLevel() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetApiLevel() : 0;
}

bool GfxDeviceClient::IsValidState() const
{
    // No real device counts as valid, which is why HandleInvalidState can use m_RealDevice without
    // a null test.
    return m_RealDevice == nullptr || m_RealDevice->IsValidState();
}

bool GfxDeviceClient::HasDelayedFrameStats() const
{
    return m_Threaded || (m_RealDevice != nullptr && m_RealDevice->HasDelayedFrameStats());
}

void GfxDeviceClient::BeginFrame()
{
    insideFrame = true;
    if (m_Serializing)
    {
        // The client stops here until the worker has signalled the earlier present, which keeps it
        // from running further and further ahead.
        if (m_PresentPending && m_Worker != nullptr && (m_Flags & kGfxCreateDoNotInstall) == 0)
            m_Worker->WaitForPresent();
        m_PresentPending = false;
        Writer().WriteCommand(kGfxCmd_BeginFrame);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->BeginFrame();
    if (m_RealDevice != nullptr)
        m_TargetPoolKey = m_RealDevice->GetTargetPoolKey();
}

void GfxDeviceClient::EndFrame()
{
    if (!insideFrame)
        return;
    insideFrame = false;
    if (m_Serializing)
        Writer().WriteCommand(kGfxCmd_EndFrame);
    else if (m_RealDevice != nullptr)
        m_RealDevice->EndFrame();
}

void GfxDeviceClient::PresentFrameWith(bool hasDisplay, int display)
{
    SetBackBufferState(0);
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr && hasDisplay)
            m_RealDevice->PresentFrameForDisplay(display);
        else if (m_RealDevice != nullptr)
            m_RealDevice->PresentFrame();
        return;
    }
    const bool wasPending = m_PresentPending;
    m_PresentPending = true;
    ++m_PresentCount;
    GfxPresentPayload present {};
    // BeginFrame waits once, however many presents came before it, so one signal is asked for per
    // wait. Two presents in a row carry 1 and then 0; after the next BeginFrame a present carries
    // 1 again.
    present.signal = wasPending ? 0 : 1;
    present.hasArgument = hasDisplay ? 1 : 0;
    present.presentNumber = static_cast<uint32_t>(m_PresentCount);
    Writer().WriteCommand(kGfxCmd_PresentFrameForDisplay);
    Writer().WriteValue(present);
    if (hasDisplay)
    {
        // The item has a fixed size: the display number fills the first bytes and the rest stay
        // zero. It is written only when hasArgument is 1, so the reader must check that field
        // before expecting it.
        uint8_t argument[kGfxPresentArgumentSize] = {};
        memcpy(argument, &display, sizeof(display));
        Writer().WriteItem(argument, kGfxPresentArgumentSize);
    }
    // Without this the worker might not see the present until some later publish.
    Writer().Publish();
}

void GfxDeviceClient::FinishRendering()
{
    if (SerializesSynchronous())
    {
        m_Contexts[0].writer.WriteCommand(kGfxCmd_FinishRendering);
        WaitForLiveWorker();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->FinishRendering();
}

void GfxDeviceClient::SetActiveContext(void* contextKey)
{
    if (SerializesSynchronous())
    {
        GfxCommandWriter& live = m_Contexts[0].writer;
        live.WriteCommand(kGfxCmd_SetActiveContext);
        live.WriteValue8(contextKey);
        WaitForLiveWorker();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetActiveContext(contextKey);
}

bool GfxDeviceClient::HandleInvalidState()
{
    if (IsValidState())
        return true;
    WaitAllGeometryJobs();
    ReloadGfxResources(1);
    const bool frameWasOpen = insideFrame;
    // The open frame is closed first and opened again only if recovery succeeded. After a failure
    // insideFrame stays false, and the caller's own EndFrame then does nothing.
    if (frameWasOpen)
        EndFrame();
    // The recovery call goes straight to the real device, so this thread has to own the context
    // around it.
    MakeContextCurrent();
    const bool recovered = m_RealDevice->HandleInvalidState();
    ReleaseContext();
    if (frameWasOpen && recovered)
        BeginFrame();
    return recovered;
}

void GfxDeviceClient::FlushCommands()
{
    // Publishing wakes a reader that waits for data.
    if (m_Threaded)
        m_Contexts[0].stream.PublishWritePosition();
}

uint32_t GfxDeviceClient::InsertCPUFence()
{
    if (!m_Threaded)
        return 0;
    Writer().WriteCommand(kGfxCmd_InsertCPUFence);
    Writer().Publish();
    return static_cast<uint32_t>(++m_IssuedFenceCount);
}

uint32_t GfxDeviceClient::GetNextCPUFence() const
{
    return m_Threaded ? static_cast<uint32_t>(m_IssuedFenceCount + 1) : 0;
}

void GfxDeviceClient::WaitOnCPUFence(uint32_t fence)
{
    if (!m_Threaded)
        return;
    // The difference is read as a signed number. With 7 fences issued, fence 8 gives 1 and is
    // refused, since nobody has inserted it and the wait might never end. Fence 5 gives -2 and
    // goes on to the worker.
    if (static_cast<int32_t>(fence - static_cast<uint32_t>(m_IssuedFenceCount)) > 0)
    {
        RADIR_LOG_ERROR("CPU fence is invalid or very old!");
        return;
    }
    if (m_Worker != nullptr)
        m_Worker->WaitOnCPUFence(fence);
}

void GfxDeviceClient::MakeContextCurrent()
{
    if (!m_Threaded)
        return;
    if (++m_OwnershipDepth != 1)
        return;
    // On the live stream: the worker must let the context go now, not when a list is performed.
    m_Contexts[0].writer.WriteCommand(kGfxCmd_AcquireThreadOwnership);
    // The real device must not take the context on this thread while the worker may still hold it,
    // so the wait comes before the call below.
    WaitForLiveWorker();
    if (m_RealDevice != nullptr)
        m_RealDevice->MakeContextCurrent();
    SetRealGfxDeviceThread();
    m_Serializing = false;
}

void GfxDeviceClient::ReleaseContext()
{
    if (!m_Threaded || m_OwnershipDepth == 0)
        return;
    if (--m_OwnershipDepth != 0)
        return;
    // The reverse order of MakeContextCurrent: this thread gives the context up before it writes
    // the command that lets the worker take it again.
    if (m_RealDevice != nullptr)
        m_RealDevice->ReleaseContext();
    m_Serializing = true;
    m_Contexts[0].writer.WriteCommand(kGfxCmd_ReleaseThreadOwnership);
    WaitForLiveWorker();
}

bool GfxDeviceClient::BeginRecording()
{
    // One recording context beyond the live one: a nested recording has nowhere to go.
    if (m_RecordingDepth != 0)
    {
        RADIR_LOG_ERROR("A display list is already being recorded");
        return false;
    }
    ClientRecordingContext& next = m_Contexts[1];
    // The recording starts from the stage flags that are live now, and keeps them until it sets
    // shaders of its own.
    memcpy(next.stageActive, m_Context->stageActive, sizeof(next.stageActive));
    next.shadersSet = false;
    next.stencilRefBits = 0;
    m_RecordingDepth = 1;
    recording = true;
    m_Context = &next;
    m_Serializing = true;
    return true;
}

bool GfxDeviceClient::EndRecording(ThreadedDisplayList** outList, const ShaderPropertySheet* argument)
{
    if (outList != nullptr)
        *outList = nullptr;
    if (m_RecordingDepth == 0)
        return false;
    ClientRecordingContext& context = *m_Context;
    // Written before the write position is taken, so that the end command is part of the list.
    Writer().WriteCommand(kGfxCmd_DisplayListEnd);
    const bool reusable = !context.notReusable;
    ThreadedDisplayList* list = NewThreadedDisplayList(context.stream.GetBuffer(), context.stream.GetWritePosition(),
        context.shadersSet, context.stageActive, context.stencilRefBits);
    list->SetPatches(context.patches);
    context.Reset();
    // Restored before the call below: CallDisplayList refuses to run while the depth is not zero,
    // and its command has to go into the live stream.
    m_RecordingDepth = 0;
    recording = false;
    m_Serializing = m_Threaded;
    m_Context = &m_Contexts[0];
    // Recording performs nothing, so the list is performed once here, reusable or not. A false
    // result further down therefore does not mean that the recorded commands were lost.
    CallDisplayList(list, argument);
    if (!reusable)
    {
        // On a threaded client the queued call holds its own reference, so this release does not
        // take the list away from the worker.
        list->Release(kMemGfxDevice);
        return false;
    }
    if (outList != nullptr)
        *outList = list;
    else
        list->Release(kMemGfxDevice);
    return true;
}

bool GfxDeviceClient::CallDisplayList(ThreadedDisplayList* list, const ShaderPropertySheet* sheet)
{
    if (list == nullptr)
        return false;
    // A call recorded into another list would drop its one reference at every performance of
    // the outer list.
    if (m_RecordingDepth != 0)
    {
        RADIR_LOG_ERROR("A display list cannot be called while another is being recorded");
        return false;
    }
    if (m_Serializing)
    {
        // Taken before the command is written, so the caller may release its own reference as soon
        // as this method returns.
        list->AddRef();
        WriteCommandPointer(kGfxCmd_CallDisplayList, list);
        // One item per kind: the worker writes them into the list before performing it.
        for (int kind = 0; kind < kValuePatchKindCount; ++kind)
        {
            const dynamic_array<ValuePatch>& patches = list->GetPatches().lists[kind];
            if (patches.empty())
                continue;
            const uint32_t size = ThreadedDisplayList::PatchValueSize(kind);
            // Three patches of a 16-byte kind reserve 48 bytes, and the third value goes to offset
            // 32. The values are looked up now, so later changes to the sheet or to builtinParams
            // do not reach this call. A kind without patches writes no item, and the reader has to
            // skip it by the same test.
            auto* values = static_cast<uint8_t*>(GetCurrentStream().ReserveWrite(uint32_t(patches.size()) * size, 4));
            for (size_t index = 0; index < patches.size(); ++index)
                ThreadedDisplayList::LookUpPatchValue(
                    kind, patches[index], sheet, builtinParams, values + index * size);
        }
    }
    else if (m_Worker != nullptr)
    {
        list->PatchInPlace(sheet, builtinParams);
        m_Worker->ExecuteDisplayList(list);
    }
    // The client's flags must match what the list leaves behind. If the list set no shaders, the
    // live flags still hold.
    if (list->GetShadersSet())
        memcpy(m_Context->stageActive, list->GetStageActive(), sizeof(m_Context->stageActive));
    SetStencilRefBits(list->GetStencilRefBits());
    return true;
}

DynamicVBO* GfxDeviceClient::CreateDynamicVBO()
{
    return new ThreadedDynamicVBO(*this);
}

GfxDevice* CreateClientGfxDevice(int renderer, uint32_t flags)
{
    if ((flags & kGfxCreateNoClient) != 0)
        return CreateRealGfxDevice(renderer, (flags & kGfxCreatePassThrough) != 0);
    // Without a worker nobody would perform what the client writes.
    if ((flags & kGfxCreateDoNotInstall) != 0 && (flags & kGfxCreateDetached) == 0)
        return nullptr;
    const bool threaded = (flags & kGfxCreateThreaded) != 0;
    PrintToConsole("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    // The mode is 1 for threaded and 2 for direct, and goes back to 0 if the worker fails to
    // start.
    SetGfxClientMode(threaded ? 1 : 2);
    auto* client = NewGfxDevice<GfxDeviceClient>(threaded, flags);
    // A detached client has neither worker nor real device until the caller passes one to
    // AttachRealDevice.
    if ((flags & kGfxCreateDetached) != 0)
        return client;
    const bool startThread = threaded && (flags & kGfxCreateWorkerWithoutThread) == 0;
    if (!client->StartWorker(renderer, startThread, (flags & kGfxCreatePassThrough) != 0))
    {
        SetGfxClientMode(0);
        DestroyGfxDevice(client);
        return nullptr;
    }
    client->AttachRealDevice(client->GetRealDevice());
    // The hook below runs on the real device from this thread, so the context is held around it.
    client->MakeContextCurrent();
    if (client->GetRealDevice()->IsThreadable())
        static_cast<GfxThreadableDevice*>(client->GetRealDevice())->ThreadableNoOpHook();
    client->ReleaseContext();
    return client;
}
