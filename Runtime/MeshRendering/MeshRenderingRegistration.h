#pragma once

// Hands the renderer and sprite classes and the renderers' per-frame services to the program: the renderer
// scene's visibility pass, the pending scene updates, the clearing of the frame's intermediate
// renderers and the real dynamic vertex buffer. Called before the engine starts.
void RegisterMeshRendering();

// Applies the renderers' pending scene changes, the deferred ones included.
void UpdateAllRenderers();
