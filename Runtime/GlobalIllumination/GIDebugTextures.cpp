// EnlightenRuntimeManager's debug images: what the GI debug view shows of one system.

#include "Runtime/GlobalIllumination/GIDebugTextures.h"

#include "Platform/GIKit/GIKitInputLighting.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GITextures.h"
#include "Runtime/GlobalIllumination/HLRTManager.h"
#include "Runtime/GlobalIllumination/RadiosityData.h"
#include "Runtime/Texturing/EnlightenSceneMapping.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"

#include <cmath>
#include <cstring>

namespace
{
// Copies the raw bits of the hash into the kit's GUID type, so a system carries the same 128-bit
// identity on both sides.
Geo::GeoGuid GuidOf(const Hash128& hash)
{
    Geo::GeoGuid guid;
    std::memcpy(&guid, hash.u64, sizeof(guid));
    return guid;
}

// The terrain entry whose first system is this system index, or null.
const EnlightenTerrainChunksInformation* FindTerrainStartingAt(const EnlightenSceneMapping& mapping, int systemIndex)
{
    // Entries without chunks are skipped, so a caller that gets a non-null result may divide by
    // both chunk counts.
    for (const EnlightenTerrainChunksInformation& terrain : mapping.GetTerrainChunks())
        if (terrain.firstSystemId == systemIndex && terrain.numChunksInX > 0 && terrain.numChunksInY > 0)
            return &terrain;
    return nullptr;
}

// Rounds half away from zero as the tile placement expects: a negative sum first moves by just
// under one, so truncation toward zero rounds it down.
int32_t RoundTile(float value)
{
    // For 1.9999 the sum 2.4999 truncates to 2. For -0.7 the sum is -0.2, which moves to about
    // -1.2 and truncates to -1.
    float sum = value + 0.5f;
    if (sum < 0.0f)
        sum += -0.99999994f;
    return int32_t(sum);
}

// Folds one value into a running hash: the two halves of the hash go in as seeds and come back as
// the result, so the order of successive calls matters.
void HashInto(Hash128& hash, int32_t value)
{
    SpookyHash::Hash128(&value, sizeof(value), &hash.u64[0], &hash.u64[1]);
}
} // namespace

// Gives the size of one system's image, not of a whole terrain; CreateGIDebugTexture widens it for
// terrains. The input points have no image of their own, so their size is made up from the point
// count. On false the outputs may be unchanged and must not be used.
bool EnlightenRuntimeManager::GetGITextureSize(const Hash128& systemId, int32_t type, int32_t& width, int32_t& height)
{
    if (type == kGITextureTypeInputLighting)
    {
        const int32_t points = GetInputPointCount(systemId);
        if (points < 1)
            return false;
        // A near-square layout with room for each point: 10 points give width 3 and height
        // int(3.33 + 1) = 4, so 12 texels. A perfect square gets a spare row, 9 points also giving
        // 3 x 4.
        width = std::max(int32_t(std::sqrt(float(points))), int32_t(1));
        height = int32_t(float(points) / float(width) + 1.0f);
        return true;
    }
    if (type < kGITextureTypeNone || type > kGITextureTypeDirectionality)
        return false;
    const Hash128 dataHash = FindDataHash(systemId);
    RadiosityData* data = dataHash.IsValid() ? m_DataStore.FindSystemData(dataHash) : nullptr;
    if (data == nullptr || data->system == nullptr)
        return false;
    // Albedo and emissive images share one size, but each must be present on its own before that
    // size is reported.
    if (type == kGITextureTypeAlbedo || type == kGITextureTypeEmissive)
    {
        const uint8_t* image
            = type == kGITextureTypeAlbedo ? data->PeekAlbedoTextureData() : data->PeekEmissiveTextureData();
        return image != nullptr && data->GetAlbedoTextureSize(width, height);
    }
    // The remaining types take the size of the system's solver output.
    width = data->system->outputWidth;
    height = data->system->outputHeight;
    return true;
}

// Gives -1 when the system has no loaded data or no input workspace. GetGITextureSize treats that
// like an empty workspace, as it needs at least one point.
int32_t EnlightenRuntimeManager::GetInputPointCount(const Hash128& systemId)
{
    const Hash128 dataHash = FindDataHash(systemId);
    RadiosityData* data = dataHash.IsValid() ? m_DataStore.FindSystemData(dataHash) : nullptr;
    if (data == nullptr || data->inputWorkspace == nullptr)
        return -1;
    return Enlighten::GetNumberOfPointsInInputWorkspace(data->inputWorkspace);
}

// Appends one record per input point, keeping what the array already holds. The lit values live
// with the update manager's worker, so a copy is requested and waited for, which stalls the
// calling thread. A false return leaves the array unchanged.
bool EnlightenRuntimeManager::GetInputPointColours(const Hash128& systemId, dynamic_array<GIInputPointRecord>& records)
{
    const Hash128 dataHash = FindDataHash(systemId);
    if (!dataHash.IsValid() || m_UpdateManager == nullptr)
        return false;
    RadiosityData* data = m_DataStore.FindSystemData(dataHash);
    if (data == nullptr || data->inputWorkspace == nullptr)
        return false;

    Enlighten::InputLightingBuffer* lighting = nullptr;
    Enlighten::WorkerFunctionParameterCommand<Enlighten::CopyInputLightingBufferInfo> command;
    command.function = &Enlighten::CopyInputLightingBuffer;
    command.info.systemId = GuidOf(systemId);
    // The command holds the address of a local variable, so this function must not return or read
    // the buffer before the wait below has finished.
    command.info.result = &lighting;
    m_UpdateManager->EnqueueWorkerFunction(command);
    // The wait makes the queued copy run now; without it the pointer could still be null when the
    // points are read.
    m_UpdateManager->FlushAndWait();

    const int32_t count = Enlighten::GetNumberOfPointsInInputWorkspace(data->inputWorkspace);
    // A negative count is taken as zero here, since converting it to size_t would ask for a huge
    // reservation; the loop then runs zero times.
    records.reserve(records.size() + size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i)
    {
        Enlighten::InputWorkspaceDebugPoint point {};
        Enlighten::InputWorkspaceLitDebugPoint lit {};
        Enlighten::GetInputWorkspaceDebugPoint(data->inputWorkspace, i, &point);
        Enlighten::GetInputWorkspaceLitDebugPoint(data->inputWorkspace, lighting, i, &lit);
        GIInputPointRecord& record = records.emplace_back();
        // For a flags word of 0xAB000012 the id is 0x01000012: the top byte is dropped and
        // replaced by the marker bit.
        record.id = 0x1000000u | (lit.flags & 0xFFFFFFu);
        std::memcpy(record.colour, lit.colour, sizeof(lit.colour));
        // Set after the copy, so alpha is 1 whatever the copy wrote there.
        record.colour[3] = 1.0f;
        // Stops the build if the kit's debug point stops matching the record's six words, as the
        // copy below relies on equal sizes.
        static_assert(sizeof(point) == sizeof(record.debug));
        std::memcpy(record.debug, &point, sizeof(point));
    }
    // The copied buffer belongs to this function once the wait is over, so it is released here on
    // the path that made it.
    Enlighten::FreeInputLightingBuffer(lighting);
    return true;
}

// Writes at most count texels in row order. Serves input lighting, albedo and emissive; irradiance
// and directionality are refused here because CreateGIDebugTexture reads them from the atlas
// instead.
bool EnlightenRuntimeManager::GetGITexturePixels(
    const Hash128& systemId, int32_t type, ColorRGBA32* destination, size_t count)
{
    if (type == kGITextureTypeInputLighting)
    {
        dynamic_array<GIInputPointRecord> records(kMemTempAlloc);
        if (!GetInputPointColours(systemId, records))
            return false;
        // The made-up size can exceed the point count, as with 10 points in 12 texels, so the
        // texels left over get a defined value.
        std::fill(destination, destination + count, ColorRGBA32());
        for (size_t i = 0; i < records.size() && i < count; ++i)
        {
            const float* c = records[i].colour;
            destination[i] = ColorRGBA32::FromColorRGBAf(ColorRGBAf(c[0], c[1], c[2], c[3]));
        }
        return true;
    }
    if (type != kGITextureTypeAlbedo && type != kGITextureTypeEmissive)
        return false;
    const Hash128 dataHash = FindDataHash(systemId);
    RadiosityData* data = dataHash.IsValid() ? m_DataStore.FindSystemData(dataHash) : nullptr;
    if (data == nullptr || data->system == nullptr)
        return false;
    const uint8_t* image
        = type == kGITextureTypeAlbedo ? data->PeekAlbedoTextureData() : data->PeekEmissiveTextureData();
    int32_t width = 0;
    int32_t height = 0;
    if (image == nullptr || !data->GetAlbedoTextureSize(width, height))
        return false;
    // Never past the caller's texels.
    const size_t texels = std::min(size_t(width) * size_t(height), count);
    std::memcpy(destination, image, texels * 4);
    return true;
}

// Copies one system's rectangle out of its atlas texture. The width and height come from the
// caller, which for a terrain passes the rectangle of all its chunks, starting at the first
// system's offset.
bool EnlightenRuntimeManager::ReadAtlasRectangle(const EnlightenSystemInformation& system, int32_t type, int32_t width,
    int32_t height, dynamic_array<ColorRGBA32>& image)
{
    Texture2D* source = GetAtlasTexture(system.radiositySystemHash, type == kGITextureTypeIrradiance ? 0 : 1);
    const SharedTextureData* pixels = source != nullptr ? source->GetTextureData() : nullptr;
    // The row copies below assume four bytes per texel, so other formats are refused.
    if (pixels == nullptr || source->GetTextureFormat() != kTexFormatRGBA32)
        return false;
    const int32_t sourceWidth = source->GetDataWidth();
    const int32_t sourceHeight = source->GetDataHeight();
    // The sums are made in 64 bits, so a large offset cannot wrap around and pass the bounds test.
    if (system.atlasOffsetX < 0 || system.atlasOffsetY < 0 || int64_t(system.atlasOffsetX) + width > sourceWidth
        || int64_t(system.atlasOffsetY) + height > sourceHeight)
        return false;
    image.resize_initialized(size_t(width) * size_t(height));
    const uint8_t* base = pixels->GetPixels();
    // Atlas rows are longer than image rows, hence a copy per row. With an atlas 256 wide and
    // offset (10, 4), row 0 starts at byte (4 * 256 + 10) * 4 = 4136.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(image.data() + size_t(y) * size_t(width),
            base + (size_t(system.atlasOffsetY + y) * size_t(sourceWidth) + size_t(system.atlasOffsetX)) * 4,
            size_t(width) * 4);
    return true;
}

// Joins the chunk images of a terrain into one, with width and height being the size of a single
// chunk. Chunk systems lie one after another in the mapping, but their place in the image comes
// from each chunk's scale and offset. One failing chunk fails the whole image, which may then be
// partly filled.
bool EnlightenRuntimeManager::BuildTerrainImage(const EnlightenSceneMapping& mapping,
    const EnlightenTerrainChunksInformation& terrain, int32_t type, int32_t width, int32_t height,
    dynamic_array<ColorRGBA32>& image)
{
    const int32_t nx = terrain.numChunksInX;
    const int32_t ny = terrain.numChunksInY;
    const EnlightenRendererInformation* terrainRenderer = mapping.GetSystemRenderer(terrain.firstSystemId);
    if (terrainRenderer == nullptr)
        return false;
    const size_t imageWidth = size_t(nx) * size_t(width);
    image.resize_initialized(imageWidth * size_t(ny) * size_t(height), ColorRGBA32());
    dynamic_array<ColorRGBA32> chunk(kMemTempAlloc);
    chunk.resize_initialized(size_t(width) * size_t(height));
    const auto& systems = mapping.GetSystems();
    for (int64_t k = 0; k < int64_t(nx) * ny; ++k)
    {
        const int64_t index = terrain.firstSystemId + k;
        if (index >= int64_t(systems.size()))
            return false;
        const Hash128& chunkId = systems[size_t(index)].inputSystemHash;
        if (!GetGITexturePixels(chunkId, type, chunk.data(), chunk.size()))
            return false;
        Vector4f scaleOffset;
        if (!mapping.GetTerrainChunkScaleOffset(scaleOffset, terrainRenderer->renderer.GetInstanceID(), chunkId))
            return false;
        // The offset is a fraction of the terrain, so dividing by the size of one tile gives the
        // tile number: 0.5 with four chunks gives 2. Rounding absorbs small float errors that
        // truncation would turn into the tile before.
        const int32_t tx = RoundTile(scaleOffset.z / (1.0f / float(nx)));
        const int32_t ty = RoundTile(scaleOffset.w / (1.0f / float(ny)));
        // Keeps the row copies below inside the image.
        if (tx < 0 || ty < 0 || tx >= nx || ty >= ny)
            return false;
        // Positions count texels, while the copy length counts bytes. With 4 chunks across of 32 x
        // 32 texels, tile (2, 1) starts at texel 32 * 128 + 64 = 4160.
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(
                image.data() + (size_t(ty) * size_t(height) + size_t(row)) * imageWidth + size_t(tx) * size_t(width),
                chunk.data() + size_t(row) * size_t(width), size_t(width) * 4);
    }
    return true;
}

// Finds the size, gathers the texels by type, then creates and uploads a texture; null if a step
// fails. Asking for the first system of a terrain shows the whole terrain, while a later chunk's
// system shows just itself. GIDebugView destroys the texture it receives.
Texture2D* EnlightenRuntimeManager::CreateGIDebugTexture(const Hash128& systemId, int32_t type)
{
    int32_t width = 0;
    int32_t height = 0;
    if (!GetGITextureSize(systemId, type, width, height) || width <= 0 || height <= 0)
        return nullptr;
    const EnlightenSceneMapping* mapping = GetSceneMapping();
    const int systemIndex = mapping != nullptr ? mapping->FindSystemByInputHash(systemId) : -1;
    if (systemIndex < 0)
        return nullptr;
    const EnlightenSystemInformation& system = mapping->GetSystems()[size_t(systemIndex)];
    const EnlightenTerrainChunksInformation* terrain = FindTerrainStartingAt(*mapping, systemIndex);

    dynamic_array<ColorRGBA32> image(kMemTempAlloc);
    if (type == kGITextureTypeIrradiance || type == kGITextureTypeDirectionality)
    {
        // Terrain chunks share their border texels in the atlas.
        if (terrain != nullptr)
        {
            // Each chunk after the first adds its width less the shared texel: 4 chunks of 33 give
            // 4 * 32 + 1 = 129.
            width = terrain->numChunksInX * (width - 1) + 1;
            height = terrain->numChunksInY * (height - 1) + 1;
        }
        if (!ReadAtlasRectangle(system, type, width, height, image))
            return nullptr;
    }
    else if (terrain != nullptr)
    {
        // The size is multiplied after this call because the call needs the size of one chunk.
        // These images are placed side by side in full, without shared borders.
        if (!BuildTerrainImage(*mapping, *terrain, type, width, height, image))
            return nullptr;
        width *= terrain->numChunksInX;
        height *= terrain->numChunksInY;
    }
    else
    {
        image.resize_initialized(size_t(width) * size_t(height));
        if (!GetGITexturePixels(systemId, type, image.data(), image.size()))
            return nullptr;
    }

    const CoreString name = FormatString("Radir GI textype:%d (%dx%d)", type, width, height);
    Texture2D* texture = CreateGITexture2D(width, height, type, name.c_str());
    if (texture == nullptr)
        return nullptr;
    texture->SetPixels32(0, image.data(), int(image.size()));
    texture->UploadTexture(false);
    return texture;
}

// Identifies what a debug texture would show without building it. GIDebugView compares it with the
// hash of its current texture and rebuilds on a difference.
Hash128 EnlightenRuntimeManager::GetGITextureContentHash(const Hash128& systemId, int32_t type) const
{
    Hash128 hash = systemId;
    HashInto(hash, type);
    // Mixing in the matching version makes the hash change when that counter moves. Albedo and
    // emissive follow one counter, the solver outputs and input lighting the other, so a new solve
    // does not force an albedo rebuild.
    if (type == kGITextureTypeAlbedo || type == kGITextureTypeEmissive)
        HashInto(hash, m_AlbedoVersion);
    else if (type == kGITextureTypeIrradiance || type == kGITextureTypeDirectionality
        || type == kGITextureTypeInputLighting)
        HashInto(hash, m_OutputVersion);
    return hash;
}
