#pragma once

namespace Radir
{
class Material;
}
class LevelSceneWriter;

// A material of the scene over a shader built from its text (`shaderName` is the name the text
// gives it, for the error); null, with an error logged, when the shader does not build here.
Radir::Material* CreateSampleShaderMaterial(
    LevelSceneWriter& writer, const char* shaderText, const char* shaderName, const char* materialName);

// The screen overlay's material, over its shader "Hidden/ScreenOverlay" of one pass: the blit's
// texture drawn over the frame by its alpha.
Radir::Material* CreateSampleScreenOverlayMaterial(LevelSceneWriter& writer);
