#pragma once

class AwakeFromLoadQueue;

// The renderer side of an additive scene merge: the loaded renderers' lightmap indices move past
// the active tables (0xFFFE and above stay). Installed in the lightmap settings by
// RegisterMeshRendering.
void ShiftLoadedRendererLightmapIndices(AwakeFromLoadQueue& loaded, int lightmapShift, int atlasShift);
