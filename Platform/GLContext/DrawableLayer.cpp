/*
 * Ties presentable layers to GL renderbuffers: giving a layer to the bound renderbuffer allocates
 * colour storage of the layer's pixel size and records the pair. The record sits in two places,
 * the layer's own renderbuffer name and the file-wide layer list, and both must change together.
 * Presenting looks the bound renderbuffer up in that list and counts a present on the layer it
 * finds. A context must be current and a renderbuffer bound before either call.
 */
#include "Platform/GLContext/DrawableLayer.h"

#include "Platform/GLContext/GLContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr unsigned kRenderbuffer = 0x8D41;
constexpr unsigned kRenderbufferBinding = 0x8CA7;
constexpr unsigned kRGBA8 = 0x8058;
constexpr unsigned kSRGB8Alpha8 = 0x8C43;
using GetIntegervFunction = void (*)(unsigned, int*);
using RenderbufferStorageFunction = void (*)(unsigned, unsigned, int, int);

// Layers that are some renderbuffer's storage; the renderbuffer names are the share group's.
std::vector<DrawableLayer*> s_LayersWithStorage;

uint32_t BoundRenderbuffer()
{
    static const auto getIntegerv = reinterpret_cast<GetIntegervFunction>(GetGLLibraryProcAddress("glGetIntegerv"));
    int bound = 0;
    // Without a current context the result stays 0, a name GL never gives a renderbuffer, so
    // callers read 0 as nothing bound.
    if (getIntegerv != nullptr && GetCurrentGraphicsContextGLES() != nullptr)
        getIntegerv(kRenderbufferBinding, &bound);
    return uint32_t(bound);
}

DrawableLayer* LayerOfRenderbuffer(uint32_t renderbuffer)
{
    for (DrawableLayer* layer : s_LayersWithStorage)
        if (layer->StorageRenderbuffer() == renderbuffer)
            return layer;
    return nullptr;
}

void Forget(DrawableLayer* layer)
{
    // A layer that is not in the list leaves it unchanged, so the destructor can call this for a
    // layer that never had storage.
    s_LayersWithStorage.erase(
        std::remove(s_LayersWithStorage.begin(), s_LayersWithStorage.end(), layer), s_LayersWithStorage.end());
}
} // namespace

DrawableLayer::~DrawableLayer()
{
    Forget(this);
}

void DrawableLayer::SetBounds(double width, double height)
{
    m_BoundsWidth = width;
    m_BoundsHeight = height;
}

void DrawableLayer::SetDrawableProperties(bool retainedBacking, int colorFormat)
{
    m_RetainedBacking = retainedBacking;
    m_ColorFormat = colorFormat;
}

int DrawableLayer::PixelWidth() const
{
    // Rounds to nearest: 50.4 points at scale 2.0 are 100.8, so 101 pixels, where truncation would
    // give 100.
    return int(std::lround(m_BoundsWidth * m_ContentsScale));
}

int DrawableLayer::PixelHeight() const
{
    return int(std::lround(m_BoundsHeight * m_ContentsScale));
}

bool DrawableLayer::SetRenderbufferStorage(DrawableLayer* layer)
{
    static const auto storage
        = reinterpret_cast<RenderbufferStorageFunction>(GetGLLibraryProcAddress("glRenderbufferStorage"));
    const uint32_t renderbuffer = BoundRenderbuffer();
    if (renderbuffer == 0 || storage == nullptr)
        return false;
    // A renderbuffer has at most one layer, so the earlier one lets go first. This also covers the
    // same layer being set again after a resize: it is removed here and added once below.
    if (DrawableLayer* previous = LayerOfRenderbuffer(renderbuffer))
    {
        previous->m_Renderbuffer = 0;
        Forget(previous);
    }
    if (layer == nullptr)
        return true;
    // The layer moves here from another renderbuffer; dropping its old entry keeps it in the list
    // once.
    if (layer->m_Renderbuffer != 0)
        Forget(layer);
    const unsigned format = layer->m_ColorFormat == kColorFormatSRGBA8 ? kSRGB8Alpha8 : kRGBA8;
    // Size and format are read at this moment; later changes to the layer reach the renderbuffer
    // only through another call.
    storage(kRenderbuffer, format, layer->PixelWidth(), layer->PixelHeight());
    layer->m_Renderbuffer = renderbuffer;
    s_LayersWithStorage.push_back(layer);
    return true;
}

bool DrawableLayer::PresentBoundRenderbuffer()
{
    DrawableLayer* layer = LayerOfRenderbuffer(BoundRenderbuffer());
    if (layer == nullptr)
        return false;
    ++layer->m_Presents;
    return true;
}
