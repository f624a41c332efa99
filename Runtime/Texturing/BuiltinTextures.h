#pragma once

#include "Runtime/ShaderSystem/TexEnvData.h"

#include <cstdint>

class Cubemap;
class Texture2D;

// The small textures the engine makes in code once the graphics device is ready (constant
// colours, ramps, the halo, attenuation, dither masks, defaults per dimension) and binds to the
// device's built-in texture slots. They live until the process ends. Main thread.
void InitializeBuiltinTextures();

// Null (or 0) before InitializeBuiltinTextures.
Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
Cubemap* GetBlackCubeTexture();
int32_t GetBlackTextureID();
int32_t GetBlackCubeTextureID();
// Dimension 2 (2D), 3 (3D), 4 (cube), 5 (any); 0 for others and for 3D without device support.
int32_t GetDefaultTextureID(int dimension);
const TexEnvData& GetDefaultTexEnv(int dimension);

// The attenuation of a light at a squared distance over its squared range.
float LightAttenuation(float distanceSquaredOverRange);
