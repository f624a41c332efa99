#pragma once

// The internal calls of "RadirEngine.Renderer" and "RadirEngine.Sprite" for the scripting
// bridge's list.
void RegisterRendererBindingCalls();
