#pragma once

// The internal calls of "RadirEngine.Shader" (property ids and the global property sheet) for the
// scripting bridge's list.
void RegisterShaderBindingCalls();
