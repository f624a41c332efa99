#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"

namespace Radir
{
class Material;
}
class LevelSceneWriter;

// The level mirror's material, stored with the scene, over its shader "Level/Mirror": the
// reflection texture that `MirrorReflection` renders ("_ReflectionTex"), sampled where the
// fragment lies on the screen (the reflection camera draws the mirrored view through the same
// screen), mixed with the glass's `tint` by the tint's alpha.
Radir::Material* CreateSampleMirrorMaterial(LevelSceneWriter& writer, const ColorRGBAf& tint);
