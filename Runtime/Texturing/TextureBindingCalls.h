#pragma once

// The internal calls of the texture script classes (RadirEngine.Texture and Texture2D). Added to
// the runtime's list by RegisterTexturing.
void RegisterTextureBindingCalls();
