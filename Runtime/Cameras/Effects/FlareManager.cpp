/*
 * Tracks flares, fades them per camera and draws them as textured quads. Each registered camera
 * has a brightness array parallel to the entry list, so an entry's index is both its handle and
 * its place in those arrays. RenderFlares works for the current camera: it updates the fades in
 * visibility jobs, lets geometry jobs write the quads into one dynamic vertex chunk, waits for
 * them, and then draws neighbouring entries of equal texture together. Flare descriptions come
 * through a resolver that has to be installed first; until then no flare resolves and nothing is
 * drawn.
 */
#include "Runtime/Cameras/Effects/FlareManager.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Effects/EffectVertex.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GeometryJobTable.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IRaycast.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Texture.h"
#include "Runtime/Texturing/TextureShaderInfo.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
FlareManager* gFlareManager = nullptr;
FlareManager::DescriptionResolver gFlareResolver = nullptr;
int32_t gFlareMaterial = 0;

Radir::Material* GetFlareMaterial()
{
    return GetUtilityMaterial(gFlareMaterial, "Hidden/Internal-Flare");
}

const FlareDescription* ResolveFlare(int32_t id)
{
    return id != 0 && gFlareResolver != nullptr ? gFlareResolver(id) : nullptr;
}

// One visibility job: up to 10 entries of the current camera.
struct FlareVisibilityJob
{
    // Points into the manager's entry list and the camera's brightness array, so neither may be
    // resized until the job has finished. Each item has its own brightness slot, which lets jobs
    // run side by side without locks.
    struct Item
    {
        const FlareEntry* entry;
        float* brightness;
        Vector3f viewport;
    };
    Item items[FlareManager::kEntriesPerVisibilityJob];
    int count = 0;
    float farClip = 0.0f;
    float deltaTime = 0.0f;
    Vector3f cameraPosition;
    const IRaycast* raycast = nullptr;
};

// Whether a collider lies between the camera and the flare: towards a positioned flare up to
// its distance, away from an infinite one's direction for 10000 units, ignoring its ignore layers.
bool IsFlareOccluded(const IRaycast& raycast, const Vector3f& cameraPosition, const FlareEntry& entry)
{
    Vector3f direction = entry.infinite ? -entry.position : entry.position - cameraPosition;
    // A flare exactly at the camera has no direction to cast along and counts as visible.
    const float distance = Magnitude(direction);
    if (distance <= 0.0f)
        return false;
    direction = direction / distance;
    const float length = entry.infinite ? 10000.0f : distance;
    // The mask passed on names the layers that can block, hence the complement of the ignored
    // ones.
    return raycast.Raycast(cameraPosition, direction, length, ~uint32_t(entry.ignoreLayers));
}

void FlareVisibilityJobFunc(void* data)
{
    auto* job = static_cast<FlareVisibilityJob*>(data);
    for (int i = 0; i < job->count; ++i)
    {
        const FlareVisibilityJob::Item& item = job->items[i];
        const Vector3f& v = item.viewport;
        // The bounds are strict, so a flare at exactly 0 or 1 is out of view. An infinite flare
        // skips the far test because its position is a direction.
        const bool inView
            = (item.entry->infinite || v.z < job->farClip) && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
        // Without 3D physics there is no ray cast and colliders never hide a flare.
        const bool hidden
            = inView && job->raycast != nullptr && IsFlareOccluded(*job->raycast, job->cameraPosition, *item.entry);
        const float target = inView && !hidden ? 1.0f : 0.0f;
        // Rising uses the full step and falling half of it. With fade speed 3 and a delta of 0.1
        // the step is 0.3: a flare goes from 0 to 1 in four updates and back to 0 in seven. The
        // clamps stop it on the target, where neither branch runs.
        const float step = item.entry->fadeSpeed * job->deltaTime;
        float& brightness = *item.brightness;
        if (target > brightness)
            brightness = std::min(1.0f, brightness + step);
        else if (target < brightness)
            brightness = std::max(0.0f, brightness - step * 0.5f);
    }
}

// One element as the geometry job reads it.
struct FlareElementDraw
{
    // Values are copied in, so the geometry job needs neither the flare description nor the
    // texture.
    FlareElement element;
    float strength;
    int32_t layout;
    ColorRGBAf entryColor;
    Vector3f viewPosition;
    float halfTexelX, halfTexelY;
};

// Allocated by RenderFlares and owned by the job function, which destroys and frees it.
struct FlareGeometryJob
{
    // Must stay the first member: the job descriptor carries the address of this field, and the
    // job function casts the pointer it gets straight to FlareGeometryJob.
    GeometryJobOutput output;
    FlareElementDraw elements[FlareManager::kElementsPerGeometryJob];
    int count = 0;
    bool linear = false;
};

float FlareLinearToSRGB(float c)
{
    if (c <= 0.0f)
        return 0.0f;
    // Strength can exceed 1 because the entry's own brightness multiplies the fade; a plain power
    // curve covers that range, so 4 gives about 1.88.
    if (c > 1.0f)
        return std::pow(c, 1.0f / 2.2f);
    return LinearToGammaSpace(c);
}

// Writes the four corners of one element in view space. The element sits on the line from the
// flare through the view axis, at the flare's depth, and its size grows with depth so that its
// size on screen does not depend on distance.
void FillFlareElement(const FlareElementDraw& draw, bool linear, EffectVertex* out)
{
    const Vector3f& v = draw.viewPosition;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Unit direction from the view axis to the flare. A flare on the axis has none and takes (1,
    // 0), which avoids dividing by zero.
    const float dx = length > 1e-5f ? v.x / length : 1.0f;
    const float dy = length > 1e-5f ? v.y / length : 0.0f;
    float cell[4];
    GetFlareAtlasCell(draw.layout, draw.element.imageIndex, draw.halfTexelX, draw.halfTexelY, cell);
    const float umin = cell[0], umax = cell[1], vmin = cell[2], vmax = cell[3];
    const float c = draw.strength;
    // View z is negative ahead of the camera, so s is negative there: size 5 at z -10 gives -0.5.
    // The first corner, at minus s, is therefore the upper right one and takes umax.
    const float s = draw.element.size * v.z * (draw.element.zoom ? c * 0.01f : 0.01f);
    // A rotated quad has its first corner along the direction to the flare. The factor 1.4 is
    // close to the square root of 2, the ratio of half diagonal to half side, so both forms are
    // about equally large.
    const float d = draw.element.rotate ? 1.4f * s * dx : s;
    const float o = draw.element.rotate ? 1.4f * s * dy : s;
    const float g = FlareLinearToSRGB(c);
    ColorRGBAf color = draw.element.color;
    if (draw.element.useLightColor)
    {
        color = ColorRGBAf(color.r * draw.entryColor.r, color.g * draw.entryColor.g, color.b * draw.entryColor.b,
            color.a * draw.entryColor.a);
        // With the light's colour, strength dims the element only if it is marked to fade; without
        // it, strength always applies.
        if (draw.element.fade)
            color = color * g;
    }
    else
    {
        color = color * g;
    }
    const ColorRGBA32 bytes = EffectColorForColorSpace(EffectColorToBytes(color.r, color.g, color.b, color.a), linear);
    // Position 0 lies on the flare, 1 on the view axis, and larger values on the opposite side:
    // with v.x 4, position 1.5 gives -2.
    const float ex = (1.0f - draw.element.position) * v.x;
    const float ey = (1.0f - draw.element.position) * v.y;
    // Atlas cells count their rows from the top while texture v runs upwards, hence 1 - v.
    out[0] = {Vector3f(ex - d, ey - o, v.z), bytes, Vector2f(umax, 1.0f - vmin)};
    out[1] = {Vector3f(ex + o, ey - d, v.z), bytes, Vector2f(umin, 1.0f - vmin)};
    out[2] = {Vector3f(ex + d, ey + o, v.z), bytes, Vector2f(umin, 1.0f - vmax)};
    out[3] = {Vector3f(ex - o, ey + d, v.z), bytes, Vector2f(umax, 1.0f - vmax)};
}

void FlareGeometryJobFunc(void* data)
{
    auto* job = static_cast<FlareGeometryJob*>(data);
    // Without vertex memory nothing is written, but the job below is still destroyed and freed.
    if (auto* out = static_cast<EffectVertex*>(job->output.vertexData))
    {
        for (int i = 0; i < job->count; ++i)
            FillFlareElement(job->elements[i], job->linear, out + 4 * i);
    }
    job->~FlareGeometryJob();
    FreeLabeled(job, kMemTempJobAlloc);
}

int32_t FlareTextureProperty()
{
    static int32_t id = -1;
    if (id == -1)
        FastPropertyName::Init(id, "_FlareTexture");
    return id;
}

// A drawn entry: its texture and the range of its vertices in the chunk.
struct FlareDrawRun
{
    Texture* texture;
    int firstVertex;
    int vertexCount;
};

// Turns a vertex range into an index range, at 4 vertices and 6 indices a quad: first vertex 8
// with 12 vertices becomes first index 12 with 18 indices. Null channels, as before the first pass
// is set, draw nothing.
void DrawFlareVertices(GfxDevice& device, const DynamicVBOChunkHandle& chunk, const VertexChannelBinding* channels,
    int firstVertex, int vertexCount)
{
    if (channels == nullptr || vertexCount == 0)
        return;
    DynamicVBODrawRange range;
    range.firstIndex = firstVertex / 4 * 6;
    range.indexCount = vertexCount / 4 * 6;
    range.vertexCount = vertexCount;
    range.firstVertex = firstVertex;
    device.GetDynamicVBO().DrawChunk(
        chunk, *channels, kEffectVertexChannels, GetEffectVertexDeclaration(device), &range, 1);
}
} // namespace

// Writes umin, umax, vmin and vmax of one atlas image, with v counted from the top. The half-texel
// insets hx and hy keep filtering from reaching into the neighbouring image.
void GetFlareAtlasCell(int layout, int index, float hx, float hy, float cell[4])
{
    auto set = [cell](float umin, float umax, float vmin, float vmax)
    {
        cell[0] = umin;
        cell[1] = umax;
        cell[2] = vmin;
        cell[3] = vmax;
    };
    if (layout == 0)
    {
        if (index == 0)
            return set(hx, 1.0f - hx, hy, 0.5f - hy);
        // Image 0 takes the upper half; the others fill the lower half in two columns with rows a
        // quarter high. Index 4 gives column 1, row 1: u 0.5 to 1, v 0.75 to 1 before the insets.
        const int column = (index - 1) % 2;
        const int row = (index - 1) / 2;
        return set(0.5f * float(column) + hx, 0.5f * float(column + 1) - hx, 0.5f + 0.25f * float(row) + hy,
            0.5f + 0.25f * float(row + 1) - hy);
    }
    if (layout == 1)
    {
        if (index == 0)
            return set(0.0f, 1.0f - hx, 0.0f, 0.5f - hy);
        if (index == 1)
            return set(0.0f, 0.5f - hx, 0.5f, 0.75f - hy);
        if (index == 2)
            return set(0.0f, 0.5f - hx, 0.75f, 1.0f - hy);
        // From index 3 on, images fill the lower right quarter in columns a quarter wide and rows
        // an eighth high. Index 6 gives column 1, row 1: u 0.75 to 1, v 0.625 to 0.75 before the
        // insets.
        const int column = (index - 3) % 2;
        const int row = (index - 3) / 2;
        return set(0.5f + 0.25f * float(column) + hx, 0.5f + 0.25f * float(column + 1) - hx,
            0.5f + 0.125f * float(row) + hy, 0.5f + 0.125f * float(row + 1) - hy);
    }
    // Layouts 2 to 5 are square grids of 1 to 4 cells a side, and other values clamp to the
    // nearest. Layout 4 with index 5 gives n 3, column 2, row 1. An index of n * n or more falls
    // below the texture.
    const int n = std::clamp(layout, 2, 5) - 1;
    const float size = 1.0f / float(n);
    const int column = index % n;
    const int row = index / n;
    set(size * float(column) + hx, size * float(column + 1) - hx, size * float(row) + hy, size * float(row + 1) - hy);
}

// Returns the handle for the other flare calls. The first free slot is reused before the list
// grows, and its brightness is zeroed for each camera so that a new flare does not inherit the old
// one's fade. A reused slot keeps its other old values until UpdateFlare writes them.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].used)
            continue;
        m_Entries[i].used = true;
        for (auto& camera : m_Cameras)
            camera.second[i] = 0.0f;
        return int(i);
    }
    m_Entries.push_back(FlareEntry());
    for (auto& camera : m_Cameras)
        camera.second.push_back(0.0f);
    return int(m_Entries.size() - 1);
}

void FlareManager::UpdateFlare(int index, int32_t flare, const Vector3f& position, bool infinite,
    const ColorRGBAf& color, int32_t layerMask, int32_t ignoreLayers, float brightness, float fadeSpeed)
{
    // An index outside the list is ignored, so a caller may pass -1 for a flare it has not added.
    if (index < 0 || size_t(index) >= m_Entries.size())
        return;
    FlareEntry& entry = m_Entries[size_t(index)];
    entry.flare = flare;
    entry.position = position;
    entry.infinite = infinite;
    entry.color = color;
    entry.layerMask = layerMask;
    entry.ignoreLayers = ignoreLayers;
    entry.brightness = brightness;
    entry.fadeSpeed = fadeSpeed;
}

void FlareManager::DeleteFlare(int index)
{
    if (index >= 0 && size_t(index) < m_Entries.size())
        m_Entries[size_t(index)].used = false;
}

void FlareManager::AddCamera(Camera& camera)
{
    // Creates the camera's array or resets an existing one; its length has to match the entry
    // list, as AddFlare writes to it by entry index.
    dynamic_array<float>& brightness = m_Cameras[&camera];
    brightness.clear();
    brightness.resize_initialized(m_Entries.size(), 0.0f);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_Cameras.erase(&camera);
}

float FlareManager::GetBrightness(const Camera& camera, int index) const
{
    const auto found = m_Cameras.find(&camera);
    // -1 marks an unregistered camera or an unknown index, which 0, a fully faded flare, could not
    // express.
    if (found == m_Cameras.end() || index < 0 || size_t(index) >= found->second.size())
        return -1.0f;
    return found->second[size_t(index)];
}

void FlareManager::UpdateVisibility()
{
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the step is 0 and the fades hold still.
    UpdateVisibility(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

// Fades the current camera's flares by one time step, and does nothing if that camera is not
// registered. Viewport points are computed here, so the jobs need no access to the camera.
void FlareManager::UpdateVisibility(float deltaTime)
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    const auto found = camera != nullptr ? m_Cameras.find(camera) : m_Cameras.end();
    if (found == m_Cameras.end())
        return;
    dynamic_array<float>& brightness = found->second;
    const Vector3f cameraPosition = camera->GetPosition();
    dynamic_array<FlareVisibilityJob> jobs(kMemTempAlloc);
    // Room for the last, partly filled job as well: 25 entries at 10 a job need 3.
    jobs.reserve(m_Entries.size() / kEntriesPerVisibilityJob + 1);
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const FlareEntry& entry = m_Entries[i];
        if (!entry.used)
            continue;
        if (jobs.empty() || jobs.back().count == kEntriesPerVisibilityJob)
        {
            jobs.push_back(FlareVisibilityJob());
            jobs.back().farClip = camera->GetFar();
            jobs.back().deltaTime = deltaTime;
            jobs.back().cameraPosition = cameraPosition;
            jobs.back().raycast = GetIRaycast();
        }
        const Vector3f point = entry.infinite ? cameraPosition + entry.position : entry.position;
        FlareVisibilityJob& job = jobs.back();
        job.items[job.count++] = {&entry, &brightness[i], camera->WorldToViewportPoint(point)};
    }
    if (jobs.empty())
        return;
    dynamic_array<JobArrayEntry> entries(kMemTempAlloc);
    // Job addresses are taken after the list is complete, since adding to it could have moved the
    // jobs.
    for (FlareVisibilityJob& job : jobs)
        entries.push_back(JobArrayEntry {&FlareVisibilityJobFunc, &job});
    if (GetJobQueue() == nullptr)
    {
        for (FlareVisibilityJob& job : jobs)
            FlareVisibilityJobFunc(&job);
        return;
    }
    JobWaitHandle handle;
    ScheduleJobArray(handle, entries.data(), uint32_t(entries.size()));
    // The jobs live in this function's temporary arrays, so it must not return before they finish.
    WaitForJobHandle(handle);
}

void FlareManager::RenderFlares()
{
    Radir::Material* material = GetFlareMaterial();
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (material == nullptr || camera == nullptr)
        return;
    UpdateVisibility();
    // Looked up after the update, which has just changed the brightness values read below.
    const auto found = m_Cameras.find(camera);
    if (found == m_Cameras.end())
        return;
    const dynamic_array<float>& brightness = found->second;
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    Matrix4x4f rotation = worldToCamera;
    // Without translation the matrix turns directions only, which is what an infinite flare's
    // position is.
    rotation.Get(0, 3) = rotation.Get(1, 3) = rotation.Get(2, 3) = 0.0f;
    const RenderSettings* settings = GetRenderSettingsPtr();
    const bool linear = IsLinearShaderColorSpace();
    GfxDevice& device = *GetGfxDevice();

    dynamic_array<GeometryJobDesc> jobs(kMemTempAlloc);
    dynamic_array<FlareDrawRun> runs(kMemTempAlloc);
    FlareGeometryJob* open = nullptr;
    uint32_t fence = 0;
    int vertexTotal = 0;
    // Describes the open job and lets go of it; the memory now belongs to the job function. The
    // jobs share one fence, so a single wait covers them.
    auto closeJob = [&]
    {
        GeometryJobDesc job;
        job.handle = fence;
        job.output = &open->output;
        job.vertexStride = int32_t(sizeof(EffectVertex));
        job.vertexCount = open->count * 4;
        job.indexCount = open->count * 6;
        jobs.push_back(job);
        open = nullptr;
    };
    for (size_t i = 0; i < m_Entries.size() && i < brightness.size(); ++i)
    {
        const FlareEntry& entry = m_Entries[i];
        if (!entry.used || brightness[i] <= 0.0f)
            continue;
        const FlareDescription* flare = ResolveFlare(entry.flare);
        Texture* texture
            = flare != nullptr ? Object::DynamicCast<Texture>(Object::IDToPointer(flare->texture)) : nullptr;
        // An entry's elements are not split between jobs, so a flare with more elements than one
        // job holds is skipped.
        if (texture == nullptr || flare->elements.empty() || flare->elements.size() > size_t(kElementsPerGeometryJob))
            continue;
        // An infinite flare is placed opposite its direction at twice the near distance, which for
        // near 0.3 and a direction along the view axis is depth 0.6. Its element size scales with
        // that depth, so the choice does not show on screen.
        const Vector3f view = entry.infinite ? rotation.MultiplyPoint3(entry.position * (-2.0f * camera->GetNear()))
                                             : worldToCamera.MultiplyPoint3(entry.position);
        float strength = brightness[i] * entry.brightness;
        // Negated view z is the distance ahead of the camera; full fog brings the strength to 0.
        if (flare->useFog && settings != nullptr)
            strength *= 1.0f - settings->CalcFogFactor(-view.z);
        if (fence == 0)
            fence = device.GetGeometryJobHandles().Allocate();
        // Starts a new job when this entry would not fit whole into the open one.
        if (open != nullptr && open->count + int(flare->elements.size()) > kElementsPerGeometryJob)
            closeJob();
        if (open == nullptr)
        {
            void* memory = MallocLabeled(
                sizeof(FlareGeometryJob), alignof(FlareGeometryJob), kMemTempJobAlloc, 0, __FILE__, __LINE__);
            open = new (memory) FlareGeometryJob();
            open->linear = linear;
        }
        for (const FlareElement& element : flare->elements)
            open->elements[open->count++] = {element, strength, flare->textureLayout, entry.color, view,
                0.5f * texture->GetTexelSizeX(), 0.5f * texture->GetTexelSizeY()};
        const int vertices = int(flare->elements.size()) * 4;
        // First vertices count across jobs, which relies on the chunk holding the jobs' vertices
        // end to end in the order of the list.
        runs.push_back({texture, vertexTotal, vertices});
        vertexTotal += vertices;
    }
    if (open != nullptr)
        closeJob();
    if (jobs.empty())
    {
        if (fence != 0)
            device.GetGeometryJobHandles().Free(fence);
        return;
    }
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobs(
        &FlareGeometryJobFunc, jobs.data(), int(jobs.size()), kPrimitiveQuads, &chunk);
    // The draws below read the vertices, so the jobs must have written them by now.
    device.WaitGeometryJob(fence);

    // Copies, because the device's own matrices change before these are put back.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // The vertices are already in view space, and a second view transform would move them again.
    device.SetViewMatrix(Matrix4x4f::identity);
    ShaderPassContext& context = GetDefaultPassContext();
    const VertexChannelBinding* channels = nullptr;
    Texture* current = nullptr;
    int pendingFirst = 0;
    int pendingCount = 0;
    for (const FlareDrawRun& run : runs)
    {
        // Neighbouring runs of one texture are contiguous and join into one draw: runs of 8, 4 and
        // 12 vertices with textures A, A, B give draws (0, 12) and (12, 12). The pending range is
        // drawn before the switch, while its own texture and pass are still set.
        if (run.texture != current)
        {
            DrawFlareVertices(device, chunk, channels, pendingFirst, pendingCount);
            current = run.texture;
            const ShaderTextureInfo info = GetShaderTextureInfo(*current);
            context.properties.SetTexture(FlareTextureProperty(), &info);
            channels = SetMaterialPass(*material, 0, context);
            pendingFirst = run.firstVertex;
            pendingCount = 0;
        }
        pendingCount += run.vertexCount;
    }
    // The loop draws a range when the texture changes, so the last one is still pending here.
    DrawFlareVertices(device, chunk, channels, pendingFirst, pendingCount);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void FlareManager::SetDescriptionResolver(DescriptionResolver resolver)
{
    gFlareResolver = resolver;
}

const FlareDescription* FlareManager::ResolveDescription(int32_t instanceID)
{
    return ResolveFlare(instanceID);
}

FlareManager& GetFlareManager()
{
    // Created on first use without a lock, so first calls must not race.
    if (gFlareManager == nullptr)
        gFlareManager = new FlareManager();
    return *gFlareManager;
}

void DestroyFlareManager()
{
    delete gFlareManager;
    // Cleared so that a later GetFlareManager builds a new, empty manager; handles and camera
    // registrations from the old one do not carry over.
    gFlareManager = nullptr;
}
