/*
 * Holds what one UI element draws and copies the changed parts into its canvas's entry list.
 * Setters store a value, add dirty bits and queue the renderer with the canvas manager;
 * FlushToCanvas later writes the marked parts to the main entry and, when attached, the pop entry.
 * Changes of place in the hierarchy ask for a new list instead, and AttachToCanvas then ties a
 * slot to a list and marks the renderer for a full copy. Mesh data is reference counted: the
 * renderer holds one count, and an entry it is written to holds another.
 */
#include "Runtime/Canvas/CanvasRenderer.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Texturing/Texture2D.h"

#include <algorithm>

namespace UI
{
RADIR_IMPLEMENT_OBJECT_CLASS(CanvasRenderer)
RADIR_IMPLEMENT_RUN_TRANSFER(CanvasRenderer)

namespace
{
void CanvasRendererTransformChangedMessage(Object* receiver, int /*messageID*/, MessageArgument& argument)
{
    static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(argument.value.intValue);
}

void CanvasRendererGroupChangedMessage(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<CanvasRenderer*>(receiver)->OnCanvasGroupChanged();
}

void CanvasRendererHierarchyChangedMessage(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<CanvasRenderer*>(receiver)->OnCanvasHierarchyChanged();
}

// Marks `canvas`'s list for a rebuild, then its enclosing canvases' while the one just marked
// holds no entries: an empty list may be a parent's placeholder that must be collected again.
void MarkListsUpwards(Canvas* canvas)
{
    for (; canvas != nullptr; canvas = canvas->GetParentCanvas())
    {
        CanvasEntryList& list = canvas->GetEntryList();
        list.SetFlags(EntryListRebuildList);
        // A nested canvas with no entries inside a parent that has three marks both lists and
        // stops there; canvases above the parent are left alone.
        if (!list.GetEntries().empty())
            break;
    }
}

bool IsPixelPerfectScreenCanvas(Canvas* canvas)
{
    return canvas != nullptr && canvas->GetRootRenderMode() != World && canvas->GetEffectivePixelPerfect();
}

// Bits 0 to 11 without 0x400.
constexpr uint16_t kDirtyAll = 0xbff;
} // namespace

CanvasRenderer::CanvasRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
    , m_SubMeshes(kMemRenderer)
    , m_Materials(kMemRenderer)
    , m_PopMaterials(kMemRenderer)
{
}

CanvasRenderer::~CanvasRenderer()
{
    // Gives back a count still held when the object goes without a clean-up; after one, the
    // pointer is already null.
    ReleaseMeshData();
}

void CanvasRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kTransformChanged, &CanvasRendererTransformChangedMessage, kMessageParameterInt);
    RegisterMessageCallback(kClassID, kCanvasGroupChanged, &CanvasRendererGroupChangedMessage, kMessageParameterNone);
    RegisterMessageCallback(
        kClassID, kCanvasHierarchyChanged, &CanvasRendererHierarchyChangedMessage, kMessageParameterNone);
}

void CanvasRenderer::CleanupBeforeDestroy()
{
    // The list keeps pointers to these slots, which are members of this object, so they must be
    // detached before it is destroyed.
    if (m_MainSlot.IsAttached())
        m_MainSlot.list->DetachSlot(m_MainSlot);
    if (m_PopSlot.IsAttached())
        m_PopSlot.list->DetachSlot(m_PopSlot);
    Clear();
    // Has to follow Clear, which marks the renderer dirty and so queues it again; in the other
    // order the manager would keep a pointer to a destroyed renderer.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RemoveDirtyRenderer(m_Canvas, this);
    Super::CleanupBeforeDestroy();
}

void CanvasRenderer::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    Radir::GameObject* gameObject = GetGameObjectPtr();
    // Looks for a canvas only for an active object that has no slot yet, and not when bit 1 of the
    // load mode is set.
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && (mode & 1) == 0 && !m_MainSlot.IsAttached())
        FindCanvas();
}

void CanvasRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // The stored data may have changed under an attached entry, so the list is collected again.
    if (m_MainSlot.IsAttached())
        m_MainSlot.list->SetFlags(EntryListRebuildList);
}

// ---- Dirty bits ------------------------------------------------------------------------------------

void CanvasRenderer::AddDirty(uint16_t bits)
{
    // Bits gather here even without a canvas, when Notify can queue nothing. They stay until a
    // flush writes them or an attach adds the full set.
    m_Dirty |= bits;
    Notify();
}

void CanvasRenderer::Notify()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager != nullptr && m_Canvas != nullptr)
        manager->AddDirtyRenderer(m_Canvas, this);
}

// ---- Mutators ------------------------------------------------------------------------------------------

void CanvasRenderer::SetColor(const Vector4f& color)
{
    // Unlike the setters below that compare first, this marks the renderer on every call, even for
    // the same colour.
    m_Color = color;
    AddDirty(DirtyColor | DirtyRebuildBatches);
}

void CanvasRenderer::ReleaseMeshData()
{
    if (m_MeshData != nullptr)
        m_MeshData->Release(kMemVertexData);
    m_MeshData = nullptr;
}

void CanvasRenderer::SetMesh(Mesh* mesh)
{
    ReleaseMeshData();
    // Kept with its storage: a graphic sets its mesh on every rebuild.
    m_SubMeshes.clear();
    // With a null mesh the box stays empty and there are no submeshes, so the next flush gives the
    // entry a draw count of 0.
    m_Bounds = CanvasBounds();
    if (mesh != nullptr)
    {
        // This takes the renderer's own count, which ReleaseMeshData gives back. It is separate
        // from the count an entry takes in FlushEntry.
        m_MeshData = mesh->AcquireSharedMeshData();
        const AABB& box = mesh->GetLocalAABB();
        m_Bounds.min = box.GetMin();
        m_Bounds.max = box.GetMax();
        const uint32_t count = mesh->GetSubMeshCount();
        if (count > uint32_t(kMaxSubMeshes))
            RADIR_LOG_WARNING(
                FormatString("Mesh has more than the %d submeshes. Extra submeshes will be ignored.", kMaxSubMeshes).c_str());
        // The submeshes beyond the limit are stored as well; they are cut off when
        // UpdateGeometryTotals and FlushEntry read the array.
        for (uint32_t i = 0; i < count; ++i)
            m_SubMeshes.push_back(mesh->GetSubMesh(i));
    }
    AddDirty(DirtyMesh | DirtyLocalBounds | DirtyBounds | DirtyRebuildBatches);
}

void CanvasRenderer::SetMaterialCount(int32_t count)
{
    // A negative count becomes 0. New places hold id 0, which stands for no material.
    count = std::max(count, 0);
    if (count == GetMaterialCount())
        return;
    m_Materials.resize_initialized(size_t(count), 0);
    AddDirty(DirtyMaterials | DirtyRebuildBatches);
}

void CanvasRenderer::SetPopMaterialCount(int32_t count)
{
    count = std::max(count, 0);
    if (count == GetPopMaterialCount())
        return;
    m_PopMaterials.resize_initialized(size_t(count), 0);
    AddDirty(DirtyMaterials | DirtyRebuildBatches);
}

// Returns whether the stored id changed, so the two setters ask for a rebuild only then. A bad
// index is logged and also gives false. Only the instance id is kept, with 0 for null, so the
// renderer does not hold the material itself.
bool CanvasRenderer::StoreMaterial(dynamic_array<int32_t>& materials, Radir::Material* material, int32_t index)
{
    if (index < 0 || size_t(index) >= materials.size())
    {
        RADIR_LOG_ERROR_OBJECT("Failed setting material. Index is out of bounds.", GetInstanceID());
        return false;
    }
    const int32_t id = material != nullptr ? material->GetInstanceID() : 0;
    const bool changed = materials[size_t(index)] != id;
    materials[size_t(index)] = id;
    return changed;
}

void CanvasRenderer::SetMaterial(Radir::Material* material, int32_t index)
{
    if (StoreMaterial(m_Materials, material, index))
        AddDirty(DirtyMaterials | DirtyRebuildBatches);
}

void CanvasRenderer::SetPopMaterial(Radir::Material* material, int32_t index)
{
    if (StoreMaterial(m_PopMaterials, material, index))
        AddDirty(DirtyMaterials | DirtyRebuildBatches);
}

void CanvasRenderer::SetTexture(Texture* texture)
{
    const int32_t oldID = m_TextureID;
    const bool oldAlphaOnly = m_AlphaOnlyTexture;
    if (texture != nullptr)
    {
        m_TextureID = texture->GetTextureID();
        m_TexelWidth = texture->GetTexelSizeX();
        m_TexelHeight = texture->GetTexelSizeY();
        m_TextureWidth = float(texture->GetDataWidth());
        m_TextureHeight = float(texture->GetDataHeight());
        // The exact class test comes first because the cast to Texture2D is valid only after it.
        m_AlphaOnlyTexture = texture->GetClassID() == Texture2D::kClassID
            && static_cast<Texture2D*>(texture)->GetTextureFormat() == kTexFormatAlpha8;
    }
    else
    {
        m_TextureID = 0;
        m_TexelWidth = m_TexelHeight = m_TextureWidth = m_TextureHeight = 0.0f;
        m_AlphaOnlyTexture = false;
    }
    if (m_TextureID != oldID || m_AlphaOnlyTexture != oldAlphaOnly)
        AddDirty(DirtyMaterials | DirtyRebuildBatches);
}

void CanvasRenderer::EnableRectClipping(float x, float y, float width, float height)
{
    const Vector4f rect(x, y, width, height);
    // The same rectangle is ignored only while clipping is on; after DisableRectClipping it must
    // pass, to switch clipping on again.
    if (m_RectClipping && m_ClipRect.x == x && m_ClipRect.y == y && m_ClipRect.z == width && m_ClipRect.w == height)
        return;
    m_ClipRect = rect;
    m_RectClipping = true;
    AddDirty(DirtyClipping | DirtyRebuildBatches);
}

void CanvasRenderer::DisableRectClipping()
{
    if (!m_RectClipping)
        return;
    m_RectClipping = false;
    AddDirty(DirtyClipping | DirtyRebuildBatches);
}

void CanvasRenderer::SetCull(bool cull)
{
    if (cull == m_Cull)
        return;
    m_Cull = cull;
    AddDirty(DirtyCull | DirtyRebuildBatches);
}

void CanvasRenderer::SetHasPopInstruction(bool hasPop)
{
    if (hasPop == m_HasPopInstruction)
        return;
    m_HasPopInstruction = hasPop;
    // The pop entry is placed only when the list is collected again.
    if (m_Canvas != nullptr)
        m_Canvas->GetEntryList().SetFlags(EntryListRebuildList);
}

void CanvasRenderer::Clear()
{
    // The clip rectangle, the cull flag and the pop instruction keep their values. Unlike SetMesh,
    // this frees the storage of the submesh and material arrays.
    ReleaseMeshData();
    m_SubMeshes.clear_dealloc();
    m_Bounds = CanvasBounds();
    m_Color = Vector4f(1, 1, 1, 1);
    m_Materials.clear_dealloc();
    m_TextureID = 0;
    m_TexelWidth = m_TexelHeight = m_TextureWidth = m_TextureHeight = 0.0f;
    m_AlphaOnlyTexture = false;
    AddDirty(0xc6d);
}

// ---- Canvas side -------------------------------------------------------------------------------------

void CanvasRenderer::AttachToCanvas(Canvas* canvas, bool pop)
{
    if (canvas == nullptr)
        return;
    // The dirty set of a canvas it leaves must not keep it.
    if (m_Canvas != nullptr && m_Canvas != canvas)
    {
        if (CanvasManager* manager = GetCanvasManagerPtr())
            manager->RemoveDirtyRenderer(m_Canvas, this);
    }
    m_Canvas = canvas;
    canvas->GetEntryList().AttachSlot(pop ? m_PopSlot : m_MainSlot);
    // The new list has counted nothing of this renderer yet. With the contributions at zero, the
    // next flush adds the full vertex and index counts instead of a difference from the old list.
    m_VertexContribution = 0;
    m_IndexContribution = 0;
    // The entry starts without this renderer's data, so the whole state is marked for copying.
    AddDirty(kDirtyAll);
}

void CanvasRenderer::FindCanvas()
{
    Radir::GameObject* gameObject = GetGameObjectPtr();
    m_Canvas = gameObject != nullptr
        ? static_cast<Canvas*>(FindComponentInParentsExactClassID(*gameObject, Canvas::kClassID))
        : nullptr;
    // Only asks for a new list; the slot is attached by AttachToCanvas. If no canvas was found,
    // the loop does nothing.
    MarkListsUpwards(m_Canvas);
}

void CanvasRenderer::UpdateGeometryTotals()
{
    if (m_Canvas == nullptr)
        return;
    int32_t vertices = 0;
    int32_t indices = 0;
    // A culled renderer counts as zero, so its earlier contribution is taken out of the totals
    // below.
    if (!m_Cull)
    {
        const size_t counted = std::min(m_SubMeshes.size(), size_t(kMaxSubMeshes));
        for (size_t i = 0; i < counted; ++i)
        {
            vertices += int32_t(m_SubMeshes[i].vertexCount);
            indices += int32_t(m_SubMeshes[i].indexCount);
        }
        // The pop entry draws the same submeshes once more: a quad with 4 vertices and 6 indices
        // counts as 8 and 12.
        if (m_HasPopInstruction)
        {
            vertices *= 2;
            indices *= 2;
        }
    }
    if (m_MainSlot.IsAttached())
        m_MainSlot.list->AdjustTotals(vertices - m_VertexContribution, indices - m_IndexContribution);
    m_VertexContribution = vertices;
    m_IndexContribution = indices;
}

void CanvasRenderer::FlushEntry(CanvasDrawEntry& entry, CanvasEntryList& list, bool pop, uint16_t dirty)
{
    const bool rebuildBatches = (dirty & DirtyRebuildBatches) != 0;
    uint32_t mark = 0;
    // With false, the change always asks for new batches. With true, it does so only if the
    // rebuild bit came along; OnTransformChanged leaves that bit out when the canvas itself moved,
    // and the entry is then updated without a request.
    const auto marks = [&](bool onlyWithRebuild) {
        if (!onlyWithRebuild || rebuildBatches)
            mark = EntryListRebuildBatches;
    };
    const CanvasEntrySlot& slot = pop ? m_PopSlot : m_MainSlot;
    const dynamic_array<int32_t>& materials = pop ? m_PopMaterials : m_Materials;
    const auto recomputeDrawCount = [&]() {
        // A submesh is drawn only if it has a material: three submeshes and two materials give 2.
        // Both the mesh and the material step call this, since either count may change alone.
        entry.drawCount = uint32_t(std::min({m_SubMeshes.size(), materials.size(), size_t(kMaxSubMeshes)}));
    };

    if (dirty & DirtyEntryIndex)
    {
        entry.index = slot.entryIndex;
        marks(false);
    }
    if (dirty & DirtyTransform)
    {
        const Transform* transform = GetTransformPtr();
        const Matrix4x4f localToWorld = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
        // Takes the element's local space to world space and on into the root's space, the one the
        // canvas bounds are in.
        MultiplyAffine(list.GetRootWorldToLocal(), localToWorld, entry.matrix);
        marks(true);
    }
    if (dirty & DirtyCull)
    {
        entry.cull = m_Cull;
        marks(false);
    }
    if (dirty & DirtyMesh)
    {
        // The entry may already hold this same mesh data. Releasing first cannot free it, because
        // the renderer still holds its own count.
        entry.ReleaseMeshData();
        entry.meshData = m_MeshData;
        if (m_MeshData != nullptr)
            m_MeshData->AddRef();
        // Places past the copied ones are reset, so no submesh of an earlier, larger mesh stays in
        // the entry.
        const size_t copied = std::min(m_SubMeshes.size(), size_t(kMaxSubMeshes));
        for (size_t i = 0; i < size_t(kMaxSubMeshes); ++i)
            entry.subMeshes[i] = i < copied ? m_SubMeshes[i] : SubMesh();
        recomputeDrawCount();
        marks(false);
    }
    if (dirty & DirtyLocalBounds)
    {
        entry.localBounds = m_Bounds;
        marks(false);
    }
    if (dirty & DirtyBounds)
    {
        // Has to come after the transform and local bounds steps, because it derives the canvas
        // bounds from the values they have just written.
        entry.UpdateCanvasBounds();
        marks(true);
    }
    if (dirty & DirtyClipping)
    {
        entry.clipped = m_RectClipping;
        entry.clipRect = m_ClipRect;
        marks(true);
    }
    if (dirty & DirtyColor)
    {
        entry.color = m_Color;
        marks(false);
    }
    if (dirty & DirtyGroupAlpha)
    {
        Transform* canvasTransform = m_Canvas != nullptr && m_Canvas->GetGameObjectPtr() != nullptr
            ? m_Canvas->GetGameObject().GetTransform()
            : nullptr;
        // Stops before the canvas's own transform, so groups on the canvas object or above it are
        // not part of this value. Without a canvas transform the walk runs to the root.
        entry.groupAlpha = ComputeGroupAlpha(GetTransformPtr(), canvasTransform, 1.0f);
        marks(false);
    }
    if (dirty & DirtyMaterials)
    {
        const size_t copied = std::min(materials.size(), size_t(kMaxSubMeshes));
        for (size_t i = 0; i < size_t(kMaxSubMeshes); ++i)
            entry.materialIDs[i] = i < copied ? materials[i] : 0;
        recomputeDrawCount();
        entry.textureID = m_TextureID;
        entry.textureInfo[0] = m_TexelWidth;
        entry.textureInfo[1] = m_TexelHeight;
        entry.textureInfo[2] = m_TextureWidth;
        entry.textureInfo[3] = m_TextureHeight;
        entry.alphaOnly = m_AlphaOnlyTexture;
        marks(false);
    }
    // A mark of 0 leaves the list's flags as they were, since SetFlags only adds bits.
    list.SetFlags(mark);
}

void CanvasRenderer::FlushToCanvas()
{
    // Without a main slot the bits are kept, ready for the time the renderer is attached.
    if (!m_MainSlot.IsAttached() || m_Dirty == 0)
        return;
    Radir::GameObject* gameObject = GetGameObjectPtr();
    // An inactive renderer also keeps its bits, unless one of them belongs to DirtyEvenIfInactive.
    if ((gameObject == nullptr || !gameObject->IsActiveInHierarchy()) && (m_Dirty & DirtyEvenIfInactive) == 0)
        return;
    // The build in flight still reads these entries.
    m_MainSlot.list->WaitForReaders();
    if (m_Dirty & (DirtyCull | DirtyMesh))
        UpdateGeometryTotals();
    const CanvasEntrySlot* slots[2] = {&m_MainSlot, m_PopSlot.IsAttached() ? &m_PopSlot : nullptr};
    for (int s = 0; s < 2; ++s)
    {
        const CanvasEntrySlot* slot = slots[s];
        if (slot == nullptr)
            continue;
        dynamic_array<CanvasDrawEntry>& entries = slot->list->GetEntries();
        // A slot whose index is outside the list, such as the -1 of a slot without an entry, is
        // passed over.
        if (slot->entryIndex < 0 || size_t(slot->entryIndex) >= entries.size())
            continue;
        FlushEntry(entries[size_t(slot->entryIndex)], *slot->list, s == 1, m_Dirty);
    }
    // Cleared only after the loop, because both entries must receive the same changes.
    m_Dirty = 0;
}

// ---- Messages --------------------------------------------------------------------------------------------

void CanvasRenderer::OnTransformChanged(int mask)
{
    // The flag counts for one message only: it is cleared here whichever way the test below goes.
    if (m_CanvasMoved)
    {
        m_CanvasMoved = false;
        if ((mask & kChangedThroughAncestor) != 0 && !IsPixelPerfectScreenCanvas(m_Canvas))
        {
            // The canvas rebuilds its batches for its own move.
            AddDirty(DirtyBounds | DirtyTransform | DirtyClipping);
            return;
        }
    }
    // Stays true unless the steps below ask for a new list, which makes the dirty marks at the end
    // unnecessary.
    bool rebuild = true;
    if ((mask & kParentChanged) != 0)
    {
        // Must come before FindCanvas, which overwrites m_Canvas; afterwards the old canvas's
        // dirty set could no longer be found.
        if (CanvasManager* manager = GetCanvasManagerPtr())
            manager->RemoveDirtyRenderer(m_Canvas, this);
        FindCanvas();
        if (m_Canvas != nullptr)
        {
            // The renderer now belongs to another canvas. FindCanvas has marked that one's list,
            // but the old list still holds the entry and has to be collected again too.
            if (m_MainSlot.IsAttached() && &m_Canvas->GetEntryList() != m_MainSlot.list)
                m_MainSlot.list->SetFlags(EntryListRebuildList);
            rebuild = false;
        }
        else if (m_MainSlot.IsAttached())
        {
            // No canvas lies above any more, so the old list is rebuilt to drop the entry.
            m_MainSlot.list->SetFlags(EntryListRebuildList);
            rebuild = false;
        }
    }
    if ((mask & kSiblingOrderChanged) != 0 && m_MainSlot.IsAttached())
    {
        // Entries lie in collection order, so a new sibling order calls for a new collection, not
        // just new batches.
        m_MainSlot.list->SetFlags(EntryListRebuildList);
        rebuild = false;
    }
    // On a pixel-perfect screen canvas even a plain move is reported as a change of dimensions, so
    // that components on this object can react to the new position.
    if ((mask & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0 && IsPixelPerfectScreenCanvas(m_Canvas))
    {
        if (Radir::GameObject* gameObject = GetGameObjectPtr())
            gameObject->DispatchMessage(kRectTransformDimensionsChange);
    }
    if (rebuild)
        AddDirty(DirtyBounds | DirtyTransform | DirtyClipping | DirtyRebuildBatches);
}

void CanvasRenderer::OnCanvasGroupChanged()
{
    AddDirty(DirtyGroupAlpha | DirtyRebuildBatches);
}

void CanvasRenderer::OnCanvasHierarchyChanged()
{
    // Marking starts at the parent of the canvas held so far, and that canvas's own list is not
    // marked here.
    if (m_Canvas != nullptr)
        MarkListsUpwards(m_Canvas->GetParentCanvas());
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RemoveDirtyRenderer(m_Canvas, this);
    // Cleared only after the removal above, which needs the old canvas as its key. Until
    // FindCanvas or AttachToCanvas sets a canvas again, changes gather in the dirty bits without
    // being queued.
    m_Canvas = nullptr;
}

Transform* CanvasRenderer::GetTransformPtr() const
{
    Radir::GameObject* gameObject = GetGameObjectPtr();
    // Null when the component has no game object; FlushEntry then uses the identity matrix.
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}
} // namespace UI
