#pragma once

#include "Runtime/Canvas/CanvasEntryList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/ObjectModel/Component.h"

#include <cstdint>

class Mesh;
class Texture;
class Transform;
namespace Radir
{
class Material;
}

namespace UI
{
class Canvas;

// Pending changes of a canvas renderer, written into its draw entries at the next flush.
enum CanvasRendererDirtyFlags : uint16_t
{
    DirtyBounds = 0x1,
    DirtyTransform = 0x2,
    DirtyLocalBounds = 0x4,
    DirtyMaterials = 0x8,
    DirtyClipping = 0x10,
    DirtyMesh = 0x20,
    DirtyColor = 0x40,
    DirtyGroupAlpha = 0x80,
    DirtyEntryIndex = 0x100,
    DirtyCull = 0x200,
    DirtyEvenIfInactive = 0x400,
    DirtyRebuildBatches = 0x800,
};

// What a UI element hands its canvas to draw: a mesh's shared data, materials per submesh, a
// texture, a colour and an optional clip rectangle. Setters only record dirty bits and enlist the
// renderer with the canvas manager; the canvas flushes them into its draw entries (a main entry
// and, with a pop instruction, a pop entry after the element's children) once a frame.
//
// Threads: main thread only; batch jobs read the draw entries, never the component.
class CanvasRenderer : public Radir::Component
{
    RADIR_OBJECT_CLASS(CanvasRenderer, Radir::Component, 222)

public:
    static constexpr int kMaxSubMeshes = kCanvasMaxSubMeshes;

    CanvasRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~CanvasRenderer() override;

    static void InitializeClass();
    static void CleanupClass() { }

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // ---- Mutators -------------------------------------------------------------------------------
    void SetColor(const Vector4f& color);
    const Vector4f& GetColor() const { return m_Color; }
    void SetMesh(Mesh* mesh);
    void SetMaterialCount(int32_t count);
    void SetPopMaterialCount(int32_t count);
    void SetMaterial(Radir::Material* material, int32_t index);
    void SetPopMaterial(Radir::Material* material, int32_t index);
    void SetTexture(Texture* texture);
    void EnableRectClipping(float x, float y, float width, float height);
    void DisableRectClipping();
    void SetCull(bool cull);
    void SetHasPopInstruction(bool hasPop);
    void Clear();

    int32_t GetAbsoluteDepth() const { return m_MainSlot.IsAttached() ? m_MainSlot.absoluteDepth : -1; }
    bool HasMoved() const { return (m_Dirty & (DirtyBounds | DirtyTransform | DirtyLocalBounds | DirtyEvenIfInactive)) != 0; }
    int32_t GetMaterialCount() const { return int32_t(m_Materials.size()); }
    int32_t GetPopMaterialCount() const { return int32_t(m_PopMaterials.size()); }
    bool GetCull() const { return m_Cull; }
    bool GetHasPopInstruction() const { return m_HasPopInstruction; }
    // The instance ids in the material slots (0 for an empty or absent slot).
    int32_t GetMaterialID(int32_t index) const { return index < GetMaterialCount() ? m_Materials[index] : 0; }
    int32_t GetPopMaterialID(int32_t index) const { return index < GetPopMaterialCount() ? m_PopMaterials[index] : 0; }
    bool GetRectClipping() const { return m_RectClipping; }
    // x, y, width, height in the root canvas's space.
    const Vector4f& GetClipRect() const { return m_ClipRect; }
    uint16_t GetDirtyFlags() const { return m_Dirty; }
    Canvas* GetCanvas() const { return m_Canvas; }
    const CanvasEntrySlot& GetMainSlot() const { return m_MainSlot; }
    const CanvasEntrySlot& GetPopSlot() const { return m_PopSlot; }
    int32_t GetVertexContribution() const { return m_VertexContribution; }
    int32_t GetIndexContribution() const { return m_IndexContribution; }
    SharedMeshData* GetMeshData() const { return m_MeshData; }
    uint32_t GetSubMeshCount() const { return uint32_t(m_SubMeshes.size()); }

    // ---- The canvas's side ------------------------------------------------------------------------
    void AttachToCanvas(Canvas* canvas, bool pop);
    void FlushToCanvas();
    void MarkCanvasMoved() { m_CanvasMoved = true; }

    // Message handlers.
    void OnTransformChanged(int mask);
    void OnCanvasGroupChanged();
    void OnCanvasHierarchyChanged();

private:
    void AddDirty(uint16_t bits);
    void Notify();
    // Finds the nearest canvas above and marks the lists that must be rebuilt.
    void FindCanvas();
    void UpdateGeometryTotals();
    void FlushEntry(CanvasDrawEntry& entry, CanvasEntryList& list, bool pop, uint16_t dirty);
    void ReleaseMeshData();
    Transform* GetTransformPtr() const;
    bool StoreMaterial(dynamic_array<int32_t>& materials, Radir::Material* material, int32_t index);

    Vector4f m_Color {1, 1, 1, 1};
    SharedMeshData* m_MeshData = nullptr;
    CanvasBounds m_Bounds;
    dynamic_array<SubMesh> m_SubMeshes;
    dynamic_array<int32_t> m_Materials;
    dynamic_array<int32_t> m_PopMaterials;
    int32_t m_TextureID = 0;
    float m_TexelWidth = 0.0f;
    float m_TexelHeight = 0.0f;
    float m_TextureWidth = 0.0f;
    float m_TextureHeight = 0.0f;
    bool m_AlphaOnlyTexture = false;
    uint16_t m_Dirty = 0;
    bool m_Cull = false;
    bool m_RectClipping = false;
    Vector4f m_ClipRect {0, 0, 0, 0};
    bool m_HasPopInstruction = false;
    Canvas* m_Canvas = nullptr;
    int32_t m_VertexContribution = 0;
    int32_t m_IndexContribution = 0;
    bool m_CanvasMoved = false;
    CanvasEntrySlot m_MainSlot;
    CanvasEntrySlot m_PopSlot;
};

template<class TransferFunction> void CanvasRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
} // namespace UI
