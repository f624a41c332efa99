#pragma once

#include <cstdint>

// The presentable layer of a view that GL ES draws into. A renderbuffer takes the layer as its
// storage: colour storage of the layer's pixel size (bounds times contents scale, rounded) in the
// layer's colour format, in the share group of every context. Presenting shows the renderbuffer's picture on the layer,
// which here only counts the presents. Main thread only.
class DrawableLayer
{
public:
    static constexpr int kColorFormatRGBA8 = 1;
    // Stores sRGB-encoded colour: writes are encoded, blending and reads happen in linear light.
    static constexpr int kColorFormatSRGBA8 = 2;

    // Bounds in points.
    void SetBounds(double width, double height);
    double BoundsWidth() const { return m_BoundsWidth; }
    double BoundsHeight() const { return m_BoundsHeight; }
    void SetContentsScale(double scale) { m_ContentsScale = scale; }
    double ContentsScale() const { return m_ContentsScale; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    bool IsOpaque() const { return m_Opaque; }
    // The drawable properties: retained backing and colour format.
    void SetDrawableProperties(bool retainedBacking, int colorFormat);
    bool RetainedBacking() const { return m_RetainedBacking; }
    int ColorFormat() const { return m_ColorFormat; }

    int PixelWidth() const;
    int PixelHeight() const;
    // The renderbuffer whose storage the layer is; 0 when none.
    uint32_t StorageRenderbuffer() const { return m_Renderbuffer; }
    int PresentCount() const { return m_Presents; }

    // Gives the renderbuffer bound in the current context the layer's storage; a null layer
    // takes the storage back from whichever layer the bound renderbuffer had. False without a
    // current context or a bound renderbuffer.
    static bool SetRenderbufferStorage(DrawableLayer* layer);
    // Shows the bound renderbuffer on its layer; false when it is no layer's storage.
    static bool PresentBoundRenderbuffer();

    DrawableLayer() = default;
    ~DrawableLayer();
    DrawableLayer(const DrawableLayer&) = delete;
    DrawableLayer& operator=(const DrawableLayer&) = delete;

private:
    double m_BoundsWidth = 0.0;
    double m_BoundsHeight = 0.0;
    double m_ContentsScale = 1.0;
    bool m_Opaque = false;
    bool m_RetainedBacking = true;
    int m_ColorFormat = kColorFormatRGBA8;
    uint32_t m_Renderbuffer = 0;
    int m_Presents = 0;
};
