#pragma once

#include "Platform/AppKit/UI/View.h"
#include "Platform/GLContext/DrawableLayer.h"
#include "Platform/MetalFake/MetalLayer.h"

// The view class the engine draws in: its layer class comes from the rendering API chosen at
// launch, so the class is only complete once the choice is made.
class RadirRenderingView : public View
{
public:
    using View::View;

    // The layer class's name; null until InitializeForAPI installs one.
    static const char* LayerClass();
    // OpenGL ES 2 and 3: "CAEAGLLayer"; Metal: "CAMetalLayer" when the graphics framework that
    // holds it loads (never on this machine); any other code: none.
    static void InitializeForAPI(int api);

    // The view's presentable layer, its bounds and scale those of the view.
    DrawableLayer* Layer();
    // The layer under Metal; its drawables follow the view's pixel size, as a Metal layer's do.
    mtl::MetalLayer* MetalLayer();

private:
    DrawableLayer m_Layer;
    mtl::MetalLayer m_MetalLayer;
};
