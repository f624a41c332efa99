#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>

class ShaderPropertySheet;
class SharedSpriteRenderData;
class SpriteRenderData;

// The sprite channels a pass gets: position, colour and uv0 always, the normal when asked, the
// tangent only with the normal.
uint32_t GetSpriteVertexChannels(uint32_t requestedChannels);
// The vertex colour: gamma to linear in a linear colour space (alpha unchanged), as bytes r g b a.
uint32_t SpriteVertexColor(const ColorRGBAf& color, bool linear);

// Draws one sprite at its game object's transform, tinted and optionally mirrored. Nothing is
// kept on the GPU: every draw writes the sprite's triangles into the dynamic vertex buffer.
// Batched runs are transformed into world space on job workers, up to 8129 sprites and 32767
// vertices per draw.
//
// Threads: main thread; the batch jobs touch only their records, the acquired triangles
// (read-only) and their part of the chunk.
class SpriteRenderer : public Renderer
{
    RADIR_OBJECT_CLASS(SpriteRenderer, Renderer, 212)

public:
    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SpriteRenderer() override;

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void ResetAfterAdd() override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    bool SupportsBatching() const override { return true; }
    void RenderMultiple(const BatchInstance* instances, int count, const VertexChannelBinding& channels) override;
    // The node draws from its own copy of the sprite's triangles, tint and flips; -1 without a
    // sprite to draw.
    int AddAsRenderNode(RenderNodeQueue& queue, int listIndex, int nodeIndex, int replacementTag) override;

    static void InitializeClass();
    static void CleanupClass();
    // The built-in "Sprites-Default.mat", looked up at the end of graphics start-up.
    static void LoadDefaultMaterial();
    static InstanceID GetDefaultMaterialInstanceID();
    static void SetDefaultMaterialInstanceID(InstanceID material);
    // Creates the one animation binding and registers it with the animation module for class 212
    // when the module exists; nothing without it. Defined with the binding.
    static void RegisterAnimationBinding();
    // Frees the binding.
    static void UnregisterAnimationBinding();
    // Runs on job workers: writes one batch job's sprites into its part of the shared chunk and
    // releases their render data.
    static void BatchGeometryJob(void* argument);

    void SetSprite(InstanceID sprite);
    InstanceID GetSpriteInstanceID() const { return m_Sprite.GetInstanceID(); }
    Sprite* GetSprite() const { return m_Sprite; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    bool GetFlipX() const { return m_FlipX; }
    bool GetFlipY() const { return m_FlipY; }
    void SetFlipX(bool flip);
    void SetFlipY(bool flip);

    // A counted reference to the sprite's triangles (null without them); release with label 78.
    SharedSpriteRenderData* AcquireRenderData() const;
    // The same triangles uncounted, for a caller that holds or takes a reference of its own.
    SharedSpriteRenderData* GetDrawableRenderData() const;
    void RefreshSpriteProperties();

private:
    void SetSpriteTextureProperties(ShaderPropertySheet& sheet, const SpriteRenderData& data);
    // Takes the last refreshed renderer's sheet when its values equal this one's.
    void ShareEqualCustomProperties();

    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color {1.0f, 1.0f, 1.0f, 1.0f};
    bool m_FlipX = false;
    bool m_FlipY = false;
};

template<class TransferFunction> void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    ColorRGBAfTransferProxy color {m_Color};
    transfer.Transfer(color, "m_Color");
    transfer.Align();
    transfer.Transfer(m_FlipX, "m_FlipX");
    transfer.Transfer(m_FlipY, "m_FlipY");
}
