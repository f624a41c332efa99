#pragma once

namespace Radir
{
class Material;
}
class LevelSceneWriter;

// The menus' blur material, stored with the scene, over its shader "Hidden/MenuBlur" of six
// passes: 0 a copy, 1 the composition (the image and its blurred copy by global B), 2 and 3 the
// four-tap reductions to a quarter and an eighth, 4 a three-by-three blur, 5 the image dimmed by
// B times C (the lower graphics levels' stand-in for the blur).
Radir::Material* CreateSampleMenuBlurMaterial(LevelSceneWriter& writer);
