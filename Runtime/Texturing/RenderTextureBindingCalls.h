#pragma once

// The internal calls of "RadirEngine.RenderTexture", "RadirEngine.Graphics" (render targets),
// "RadirEngine.Screen" and "RadirEngine.Cursor" for the scripting bridge's list.
void RegisterRenderTextureBindingCalls();
