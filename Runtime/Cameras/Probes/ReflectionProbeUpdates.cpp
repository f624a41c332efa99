// The realtime half of the reflection probe manager: update requests, their time slicing, the
// capture camera and the pool of capture targets.
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Probes/ReflectionCubemapProcessing.h"
#include "Runtime/Cameras/Probes/ReflectionProbeCapture.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <algorithm>
#include <new>
#include <utility>

namespace
{
// Shared by the capture camera's object and the probe render textures.
constexpr int kProbeObjectHideFlags = 61;

// What makes two probes' capture targets interchangeable.
struct ProbeCaptureKey
{
    // The key is hashed as raw bytes, so the fields are all int32_t: five of them fill 20 bytes
    // with no padding, whose undefined contents could give equal settings different hashes.
    int32_t type = 0;
    int32_t resolution = 0;
    int32_t hdr = 0;
    int32_t linear = 0;
    int32_t sRGB = 0;
};

ProbeCaptureKey MakeProbeCaptureKey(const ReflectionProbeRecord& probe)
{
    ProbeCaptureKey key;
    key.type = probe.type;
    key.resolution = probe.resolution;
    key.hdr = probe.hdr ? 1 : 0;
    key.linear = GetActiveColorSpace() == 1 ? 1 : 0;
    // Only a target that is not HDR, in linear colour space, is read and written as sRGB. An HDR
    // probe there has linear 1 and sRGB 0; in any other colour space both are 0.
    key.sRGB = key.linear != 0 && !probe.hdr ? 1 : 0;
    return key;
}

// AcquireCapture compares only this hash to find a pool entry, then checks the entry's textures
// against the key itself.
Hash128 HashProbeCaptureKey(const ProbeCaptureKey& key)
{
    Hash128 hash;
    SpookyHash::Hash128(&key, sizeof(key), &hash.u64[0], &hash.u64[1]);
    return hash;
}

// Used both to create targets and to match them. If the two disagreed, a new target would never
// match and would be rebuilt at every acquire; the fixed values keep them in step without a device
// too.
int ProbeColorFormat(bool hdr)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (hdr)
        return device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : 2;
    return device != nullptr ? device->GetDefaultRenderTextureFormat() : 0;
}

// A null texture counts as a mismatch, so the caller handles missing and outdated targets in the
// same way. A setting newly added to the key and to CreateProbeTarget has to be compared here as
// well, or old textures would pass for new ones.
bool ProbeTargetMatches(const RenderTexture* texture, const ProbeCaptureKey& key)
{
    const int dimension = key.type == ReflectionProbeRecord::kCube ? RenderTexture::kDimensionCube
                                                                   : RenderTexture::kDimension2D;
    return texture != nullptr && texture->GetWidth() == key.resolution && texture->GetHeight() == key.resolution
        && texture->GetDimension() == dimension && texture->GetColorFormat() == ProbeColorFormat(key.hdr != 0)
        && texture->GetSRGBReadWrite() == (key.sRGB != 0);
}

RenderTexture* CreateProbeTarget(const ProbeCaptureKey& key)
{
    void* memory = MallocLabeled(sizeof(RenderTexture), alignof(RenderTexture), kMemTexture, 0, __FILE_NAME__, __LINE__);
    RenderTexture* texture = new (memory) RenderTexture(kMemTexture, kCreateObjectDefault);
    Object::AssignNewInstanceID(texture);
    // The order matters: Reset comes before the setters so that it cannot undo them, and
    // OnAfterLoad comes last so that it sees the final settings.
    texture->Reset();
    texture->SetHideFlags(kProbeObjectHideFlags);
    texture->SetName("Reflection Probe RenderTexture");
    texture->SetWidth(key.resolution);
    texture->SetHeight(key.resolution);
    texture->SetDimension(key.type == ReflectionProbeRecord::kCube ? RenderTexture::kDimensionCube
                                                                   : RenderTexture::kDimension2D);
    texture->SetColorFormat(ProbeColorFormat(key.hdr != 0));
    texture->SetDepthFormat(2);
    texture->SetSRGBReadWrite(key.sRGB != 0);
    // Rough surfaces sample the smaller mips; devices below shader level 2.1 get none.
    texture->SetMipMap(GetGraphicsCaps().shaderLevel > 20);
    texture->OnAfterLoad(kAwakeNewObject);
    return texture;
}

// Takes the owner's pointer by reference and leaves it null in every case; a null pointer is
// accepted.
void DestroyProbeTarget(RenderTexture*& texture)
{
    if (texture != nullptr && RenderTexture::FindByInstanceID(texture->GetInstanceID()) == texture)
        DestroyObjectNow(texture);
    texture = nullptr;
}

// Frame 0 stands in when there is no time manager.
int CurrentProbeFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

bool RealtimeProbesAllowed()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Missing quality settings count as not allowed.
    return quality != nullptr && quality->GetCurrent().realtimeReflectionProbes;
}
} // namespace

ReflectionProbes::~ReflectionProbes()
{
    // Textures handed to probes by FinishProbe are no longer reachable through the pool, so they
    // are destroyed from their own list of ids. The probe records themselves are not owned here.
    for (InstanceID id : m_ProbeTextures)
    {
        RenderTexture* texture = RenderTexture::FindByInstanceID(id);
        DestroyProbeTarget(texture);
    }
    DestroyCaptures();
    if (Radir::GameObject* camera = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(m_CaptureCamera)))
        DestroyObjectWithChecks(camera, true);
}

void ReflectionProbes::DestroyCaptures()
{
    for (ReflectionProbeCapture* capture : m_Captures)
    {
        DestroyProbeTarget(capture->renderTarget);
        DestroyProbeTarget(capture->convolvedTarget);
        delete capture;
    }
    // The vector holds plain pointers that this class deletes, so it is emptied at once to keep
    // AcquireCapture from finding a deleted entry.
    m_Captures.clear();
}

// Creates the camera on first use and afterwards finds it by instance id, so one that has been
// destroyed in the meantime is simply made again. Null when the object cannot be created.
Camera* ReflectionProbes::GetCaptureCamera()
{
    if (auto* gameObject = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(m_CaptureCamera)))
        if (auto* camera = static_cast<Camera*>(gameObject->GetComponentByClass(Camera::kClassID)))
            return camera;
    Radir::GameObject* gameObject
        = CreateGameObjectHidden("Reflection Probes Camera", true, kProbeObjectHideFlags, "Transform", "Camera", nullptr);
    if (gameObject == nullptr)
        return nullptr;
    m_CaptureCamera = gameObject->GetInstanceID();
    auto* camera = static_cast<Camera*>(gameObject->GetComponentByClass(Camera::kClassID));
    // Rendered only on request, never by the render manager.
    camera->SetEnabled(false);
    return camera;
}

bool ReflectionProbes::IsUpdatePending(const ReflectionProbeRecord* probe) const
{
    return probe != nullptr && probe->updatePending;
}

// Returns the frame of the request that is now pending, or -1 when nothing was queued. The work
// itself is done later, by Update.
int ReflectionProbes::RequestUpdate(ReflectionProbeRecord* probe, int timeSlicing, RenderTexture* target, bool force)
{
    // The queues keep raw probe pointers, which RemoveProbe clears for registered probes only, so
    // a probe outside the list must not get in.
    if (probe == nullptr || std::find(m_Probes.begin(), m_Probes.end(), probe) == m_Probes.end())
        return -1;
    if (probe->updatePending)
    {
        // An unforced request joins the one already pending: its target and slicing mode are
        // ignored and the earlier frame number is returned.
        if (!force)
            return probe->lastRequestFrame;
        // Removes the old steps and gives the capture back first, so that a probe never has two
        // updates in the queues.
        DropRequestsOf(probe);
    }
    if (timeSlicing == ReflectionProbeRecord::kNoTimeSlicing)
    {
        if (probe->mode != ReflectionProbeRecord::kRealtime)
            return -1;
        m_Immediate.push_back({kRequestImmediate, probe, 63u});
    }
    else
    {
        // Update runs one sliced step per frame, so alone in the queue a probe needs 8 frames here
        // (six faces, filter, finish) and 3 frames with all faces in one step.
        if (timeSlicing == ReflectionProbeRecord::kIndividualFaces)
            for (int face = 0; face < 6; ++face)
                m_TimeSliced.push_back({kRequestRender, probe, 1u << face});
        else
            m_TimeSliced.push_back({kRequestRender, probe, 63u});
        // Has to follow the render steps in the queue, since it blurs what they drew; the finish
        // step in turn needs mip 1 from this one.
        m_TimeSliced.push_back({kRequestFilter, probe, 63u});
        m_TimeSliced.push_back({kRequestFinish, probe, 63u});
    }
    // Stays set until FinishProbe or DropRequestsOf clears it.
    probe->updatePending = true;
    probe->updateTarget = target;
    probe->lastRequestFrame = CurrentProbeFrame();
    return probe->lastRequestFrame;
}

// Leaves the probe as if it had no update pending. Harmless when nothing is queued, and the
// capture returns to the pool with its textures for the next taker.
void ReflectionProbes::DropRequestsOf(ReflectionProbeRecord* probe)
{
    auto ofProbe = [probe](const ProbeRequest& request) { return request.probe == probe; };
    m_Immediate.erase(std::remove_if(m_Immediate.begin(), m_Immediate.end(), ofProbe), m_Immediate.end());
    m_TimeSliced.erase(std::remove_if(m_TimeSliced.begin(), m_TimeSliced.end(), ofProbe), m_TimeSliced.end());
    if (probe->capture != nullptr)
        probe->capture->free = 1;
    probe->capture = nullptr;
    probe->updateTarget = nullptr;
    probe->updatePending = false;
}

// Must run before the record goes away, because the queues hold its raw pointer.
void ReflectionProbes::ForgetProbe(ReflectionProbeRecord* probe)
{
    DropRequestsOf(probe);
    if (probe->realtimeTexture != nullptr)
    {
        // Only a texture listed here was handed over by FinishProbe and belongs to the manager, so
        // only such a one is destroyed; for any other the pointer is just let go.
        auto id = std::find(m_ProbeTextures.begin(), m_ProbeTextures.end(), probe->realtimeTexture->GetInstanceID());
        if (id != m_ProbeTextures.end())
        {
            m_ProbeTextures.erase(id);
            DestroyProbeTarget(probe->realtimeTexture);
        }
    }
    probe->realtimeTexture = nullptr;
    probe->realtimeReady = false;
}

void ReflectionProbes::Update()
{
    // Not forced, so a probe whose sliced update is still under way is not started over; it asks
    // again once that update has finished.
    for (ReflectionProbeRecord* probe : m_Probes)
        if (probe->mode == ReflectionProbeRecord::kRealtime && probe->refreshMode == ReflectionProbeRecord::kRefreshEveryFrame)
            RequestUpdate(probe, probe->timeSlicingMode, nullptr, false);
    // Done before the realtime check, so baked and custom probes stay current when realtime probes
    // are switched off.
    RebuildProbeData();

    const bool allowed = RealtimeProbesAllowed();
    m_LastRealtimeSetting = allowed ? 1 : 0;
    // Queued requests are kept and run once the setting allows them again. They do not pile up,
    // since a pending probe is not queued twice.
    if (!allowed)
        return;
    // Requests made while these run wait for the next frame.
    dynamic_array<ProbeRequest> immediate(kMemTempAlloc);
    // Emptying the member also keeps the loop valid if a request is pushed while another runs.
    immediate.swap(m_Immediate);
    for (const ProbeRequest& request : immediate)
        RunRequest(request);
    if (!m_TimeSliced.empty())
    {
        // Copied and removed before it runs, because a render may change the queue. One step per
        // frame is the budget for all probes together: two probes with 3 steps each take 6 frames.
        const ProbeRequest request = m_TimeSliced.front();
        m_TimeSliced.pop_front();
        RunRequest(request);
    }
}

ReflectionProbeCapture* ReflectionProbes::AcquireCapture(const ReflectionProbeRecord& probe)
{
    const ProbeCaptureKey key = MakeProbeCaptureKey(probe);
    const Hash128 hash = HashProbeCaptureKey(key);
    ReflectionProbeCapture* capture = nullptr;
    // Free entries of other settings are passed over, not converted. When all matching ones are
    // busy the pool grows by one.
    for (ReflectionProbeCapture* entry : m_Captures)
        if (entry->free != 0 && entry->settingsHash == hash)
        {
            capture = entry;
            break;
        }
    if (capture == nullptr)
    {
        capture = new ReflectionProbeCapture();
        capture->settingsHash = hash;
        m_Captures.push_back(capture);
    }
    // Marked as taken until FinishProbe or DropRequestsOf gives it back.
    capture->free = 0;
    // A finished probe took the target over and left its previous texture here, which may date
    // from other settings of that probe.
    if (!ProbeTargetMatches(capture->renderTarget, key))
    {
        DestroyProbeTarget(capture->renderTarget);
        capture->renderTarget = CreateProbeTarget(key);
    }
    // Cube probes blur their mips through a second cube of the same settings.
    if (key.type == ReflectionProbeRecord::kCube && !ProbeTargetMatches(capture->convolvedTarget, key))
    {
        DestroyProbeTarget(capture->convolvedTarget);
        capture->convolvedTarget = CreateProbeTarget(key);
    }
    return capture;
}

void ReflectionProbes::RunRequest(const ProbeRequest& request)
{
    ReflectionProbeRecord* probe = request.probe;
    if (probe == nullptr)
        return;
    switch (request.type)
    {
    case kRequestRender:
    {
        Camera* camera = GetCaptureCamera();
        // Taken at the first render step and kept by the probe between frames, so that the faces
        // of a sliced update all land in the same target.
        if (probe->capture == nullptr)
            probe->capture = AcquireCapture(*probe);
        if (camera == nullptr)
            return;
        // Set before the rebuild, which then gives the other probes the default cube when there is
        // a single bounce.
        m_RenderingProbe = probe;
        RebuildProbeData();
        RenderReflectionProbe(*probe->capture, *camera, probe, request.faceMask, probe->occlusionCulling);
        // Cleared before the second rebuild, or the other probes would keep the default cube after
        // the capture.
        m_RenderingProbe = nullptr;
        RebuildProbeData();
        return;
    }
    case kRequestFilter:
        ConvolveProbe(*probe, false);
        return;
    case kRequestFinish:
        ConvolveProbe(*probe, true);
        FinishProbe(*probe);
        return;
    case kRequestImmediate:
    {
        // At least one pass is drawn even if the settings say 0. For a cube probe, 3 bounces mean
        // 18 face renders within this one call.
        const int bounces = std::max(GetBounceCount(), 1);
        for (int bounce = 0; bounce < bounces; ++bounce)
            RunRequest({kRequestRender, probe, 63u});
        // The same two halves that a sliced update spreads over its filter and finish steps, in
        // the same order.
        ConvolveProbe(*probe, false);
        ConvolveProbe(*probe, true);
        FinishProbe(*probe);
        return;
    }
    default: return;
    }
}

// Mip 1 first, then the rest with the finishing pass, which leaves the final chain in the render
// target (the convolved target is the blur's other half). A target given by the caller, a flat
// probe or a target without mips keeps the mips the device generated.
void ReflectionProbes::ConvolveProbe(ReflectionProbeRecord& probe, bool finish)
{
    ReflectionProbeCapture* capture = probe.capture;
    if (capture == nullptr || probe.updateTarget != nullptr || capture->convolvedTarget == nullptr)
        return;
    // Each mip is made from the one above it, so starting at mip 2 relies on an earlier call with
    // finish false having made mip 1.
    if (finish)
        ConvolveReflectionProbe(*capture, true, 63u, 2, -1, true);
    else
        ConvolveReflectionProbe(*capture, true, 63u, 1, 1, false);
}

// Ends an update, whatever its kind. With a target given by the caller the picture is already in
// place, so no texture changes hands and only the capture and the pending state are released.
void ReflectionProbes::FinishProbe(ReflectionProbeRecord& probe)
{
    ReflectionProbeCapture* capture = probe.capture;
    if (capture != nullptr && probe.updateTarget == nullptr && capture->renderTarget != nullptr)
    {
        // The finished target becomes the probe's texture and the probe's previous texture (of
        // the same settings) the pool's, so no copy is drawn.
        if (probe.realtimeTexture != nullptr)
        {
            const InstanceID previous = probe.realtimeTexture->GetInstanceID();
            // The previous texture is about to move to the pool, which destroys its own targets,
            // so its id must leave this list or it would have two owners.
            m_ProbeTextures.erase(std::remove(m_ProbeTextures.begin(), m_ProbeTextures.end(), previous), m_ProbeTextures.end());
        }
        // On the first update the probe has no texture, so the entry is left with null and
        // AcquireCapture makes a new target next time. If the probe then gets the same entry
        // again, the two textures change places at each update.
        std::swap(probe.realtimeTexture, capture->renderTarget);
        m_ProbeTextures.push_back(probe.realtimeTexture->GetInstanceID());
        probe.realtimeReady = true;
    }
    if (capture != nullptr)
        capture->free = 1;
    probe.capture = nullptr;
    probe.updateTarget = nullptr;
    probe.updatePending = false;
    // Publishes the new texture id, which the tables hold as a copy.
    RebuildProbeData();
}
