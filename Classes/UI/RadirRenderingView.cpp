/*
 * Holds the layer class name for the chosen rendering API and brings the view's two layer objects
 * up to date on request. InitializeForAPI writes a process-wide name that LayerClass returns, so
 * it has to run first. The layer getters copy bounds and scale on each call; a pointer kept from
 * an earlier call does not follow later resizes.
 */
#include "Classes/UI/RadirRenderingView.h"

#include "Platform/AppKit/GraphicsApis.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

namespace
{
const char* gRenderingLayerClass = nullptr;
constexpr const char* kQuartzCoreBundlePath = "/System/Library/Frameworks/QuartzCore.framework";
} // namespace

const char* RadirRenderingView::LayerClass()
{
    return gRenderingLayerClass;
}

void RadirRenderingView::InitializeForAPI(int api)
{
    if (api == apiOpenGLES2 || api == apiOpenGLES3)
        gRenderingLayerClass = "CAEAGLLayer";
    else if (api == apiMetal)
        gRenderingLayerClass = LoadFrameworkBundle(kQuartzCoreBundlePath) ? "CAMetalLayer" : nullptr;
    else
        gRenderingLayerClass = nullptr;
}

DrawableLayer* RadirRenderingView::Layer()
{
    m_Layer.SetBounds(Bounds().width, Bounds().height);
    m_Layer.SetContentsScale(ContentScaleFactor());
    return &m_Layer;
}

mtl::MetalLayer* RadirRenderingView::MetalLayer()
{
    // Pixel sizes are cut to whole numbers: 100.5 points at scale 3 give 301, not 301.5.
    m_MetalLayer.drawableWidth = int(Bounds().width * ContentScaleFactor());
    m_MetalLayer.drawableHeight = int(Bounds().height * ContentScaleFactor());
    return &m_MetalLayer;
}
