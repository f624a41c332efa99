#pragma once

class ShadowMapJobHeader;
class Matrix4x4f;

// The texture bias: clip space -1..1 to 0..1 on x, y and z.
const Matrix4x4f& GetShadowTextureBiasMatrix();

// Cascade count, split distances and percentages, split spheres and the zeroed receiver matrices
// of a new job. Splits past the cascade count grow by 1% each, so they never select.
void SetupShadowCascadeSplits(ShadowMapJobHeader& job);
// The directional light's cascades, fitted to the casters and receivers, with each caster's
// cascade mask and the receiver matrices placed in the atlas. Runs on the cull job's worker.
void FitShadowCascades(ShadowMapJobHeader& job);
