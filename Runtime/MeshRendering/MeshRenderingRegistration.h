#pragma once

// Hands the renderer and sprite classes and the renderers' per-frame services to the program: the renderer
// scene's visibility pass, the pending scene updates, the clearing of the frame's intermediate
// renderers, the frame counter and the real dynamic vertex buffer. Called before the engine starts.
void RegisterMeshRendering();

// Applies the renderers' pending scene changes, the deferred ones included.
void UpdateAllRenderers();

// Counts the player's frames for the renderers: answers the frame number that ends and advances
// it. The player loop hands that number to the dynamic vertex buffer, whose chunks and buffers of
// the frame are then reused; without the call every frame's geometry would take new ones.
int AdvanceFrameCounter();
