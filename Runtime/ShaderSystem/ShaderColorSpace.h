#pragma once

// The colour space shader values are stored in: 0 gamma, 1 linear. The player sets it when it
// decides the active colour space; until then values are stored as given (gamma).
void SetShaderColorSpace(int colorSpace);
bool IsLinearShaderColorSpace();

// Component conversions between gamma and linear space (alpha is never converted).
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);
