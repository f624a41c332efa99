#pragma once

#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"

#include <vector>

namespace Radir
{
class Material;
}

namespace RadirEngine
{
struct Material;
}

namespace RadirEngine::UI
{
struct Graphic;
struct Image;
struct Mask;
} // namespace RadirEngine::UI

// Graphics under stencil and rect masks, drawn with a material whose shader takes the stencil
// properties. The stencil cache is emptied (and its instances destroyed) with the fixture.
namespace WidgetsTests
{
class MaskTest : public GraphicTest
{
public:
    // What a material's stencil properties hold.
    struct Stencil
    {
        int ref, operation, comparison, readMask, writeMask, colourMask;
        bool operator==(const Stencil&) const = default;
    };

protected:
    void TearDown() override;

    // A material with the six stencil properties (as the UI shaders declare them), all 0.
    RadirEngine::Material* NewStencilReady(const char* name = "Panel");
    // An image drawn with the stencil-ready material, `width` x `height` centred on its parent.
    RadirEngine::UI::Image* NewMasked(
        const char* name, Radir::GameObject& parent, float width = 100.0f, float height = 100.0f);
    // An image with a mask on its object.
    RadirEngine::UI::Mask* NewMask(
        const char* name, Radir::GameObject& parent, float width = 100.0f, float height = 100.0f);
    static Radir::GameObject& ObjectOf(RadirEngine::UI::Graphic* graphic);

    static Stencil StencilOf(Radir::Material* material);
    static Stencil StencilOf(RadirEngine::Material* material);
    // The materials the graphic's renderer was handed: slot 0 and pop slot 0.
    static Radir::Material* DrawnMaterial(RadirEngine::UI::Graphic* graphic);
    static Radir::Material* PopMaterial(RadirEngine::UI::Graphic* graphic);

    RadirEngine::Material* m_Base = nullptr;

private:
    std::vector<int32_t> m_Materials;
};
} // namespace WidgetsTests
