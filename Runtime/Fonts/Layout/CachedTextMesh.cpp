/*
 * Turns a set of layout keys into a drawable mesh, a text rectangle and cursor positions. The keys
 * must be filled in before Generate, which lays the text out into temporary vertices and passes
 * them to BuildMesh for copying into the mesh. That mesh is created on the first build and
 * refilled on later ones. The entry destroys it by instance ID, because the object may already be
 * gone by then and the plain pointer would not show it.
 */
#include "Runtime/Fonts/Layout/CachedTextMesh.h"

#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/Layout/TextMeshGenerator.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/ObjectModel/Object.h"

#include <algorithm>
#include <limits>

namespace TextRenderingPrivate
{
namespace
{
// A multiple of four, so the cut never splits a quad, and the highest vertex index, 65531, still
// fits in 16 bits.
constexpr uint32_t kMaxCachedMeshVertices = 65532;
constexpr int kHiddenNotSaved = 61;
} // namespace

CachedTextMesh::CachedTextMesh()
    : cursorPositions(kMemDynamicArray)
{
}

CachedTextMesh::~CachedTextMesh()
{
    // The player's shut-down destroys every object before the text module flushes the cache.
    if (Object* live = Object::IDToPointer(m_MeshID))
        DestroyObjectNow(live);
}

// When the font is gone, the mesh and rectangle stay as they were; for a new entry the mesh is
// then still null, which callers have to check.
void CachedTextMesh::Generate()
{
    Font* layoutFont = static_cast<Font*>(DereferencePPtr(font));
    if (layoutFont == nullptr)
        return;
    // Flat quads get no colour or uv0 from the layout; they are copied into the mesh all the same,
    // so the array starts from defined vertices.
    dynamic_array<UI::UIVertex> vertices(size_t(4 * text.GetLength() + 4), UI::UIVertex(), kMemTempAlloc);

    TextMeshSettings settings;
    settings.font = layoutFont;
    settings.color = color;
    settings.fontSize = fontSize;
    settings.style = style;
    settings.richText = richText;
    // The height is unbounded, so only the width can constrain the layout.
    settings.extents = Vector2f(wrapWidth, std::numeric_limits<float>::max());
    settings.alignment = alignment;
    // Converting a float beyond the integer range is undefined, hence the clamp before the cast.
    // The fraction is dropped: 4.7 becomes 4.
    settings.tabSize = int32_t(std::clamp(tabSize, -1e9f, 1e9f));
    settings.lineSpacing = lineSpacing;
    settings.pixelsPerUnit = pixelsPerUnit;
    settings.pixelSnapping = pixelCorrect;
    TextMeshGenerator generator(text, settings, vertices);
    generator.Prepare();
    // Two triangles per character take six indices, so 5 characters reserve 30. A negative limit
    // counts as 0 instead of wrapping to a huge size.
    generator.GetIndices(0).reserve(size_t(std::max(generator.GetCharacterLimit(), 0)) * 6);
    generator.Generate();
    // Has to be set before BuildMesh, which derives the mesh bounds from it.
    rectangle = generator.GetTextRect();
    BuildMesh(generator, vertices);
}

void CachedTextMesh::BuildMesh(const TextMeshGenerator& generator, const dynamic_array<UI::UIVertex>& vertices)
{
    if (mesh != nullptr)
        mesh->Clear(false);
    else
    {
        mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->OnAfterLoad(kAwakeNewObject);
        mesh->SetHideFlags(kHiddenNotSaved);
        mesh->MarkDynamic();
        // Kept for the destructor, which finds the mesh by this ID.
        m_MeshID = mesh->GetInstanceID();
    }

    const uint32_t count = std::min(uint32_t(vertices.size()), kMaxCachedMeshVertices);
    dynamic_array<Vector3f> positions(count, kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(count, kMemTempAlloc);
    dynamic_array<Vector2f> uvs(count, kMemTempAlloc);
    for (uint32_t v = 0; v < count; ++v)
    {
        positions[v] = vertices[v].position;
        colors[v] = vertices[v].color;
        uvs[v] = vertices[v].uv0;
    }
    mesh->SetVertices(positions.data(), count);
    mesh->SetColors32(colors.data(), count);
    mesh->SetUV(0, uvs.data(), count);

    // One submesh per material; those without indices stay empty.
    mesh->SetSubMeshCount(uint32_t(generator.GetMaterialCount()), false);
    for (int material = 0; material < generator.GetMaterialCount(); ++material)
    {
        const dynamic_array<uint16_t>& indices = generator.GetIndices(material);
        if (!indices.empty())
            mesh->SetIndices(indices.data(), uint32_t(indices.size()), uint32_t(material), kMeshTopologyTriangles,
                Mesh::kIndices16Bit);
    }
    // Bounds are a centre and half extents: a rectangle at (10, 20) of 100 by 40 gives centre (60,
    // 40) and half size (50, 20).
    const Vector3f half(rectangle.width * 0.5f, rectangle.height * 0.5f, 0.0f);
    mesh->SetBounds(AABB(Vector3f(rectangle.x + half.x, rectangle.y + half.y, 0.0f), half));

    // Copied because the generator lives only as long as the Generate call.
    const dynamic_array<Vector2f>& cursors = generator.GetCursorPositions();
    cursorPositions.assign(cursors.begin(), cursors.end());
}
} // namespace TextRenderingPrivate
