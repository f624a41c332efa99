#pragma once

// The internal calls of "RadirEngine.Mesh" and "RadirEngine.MeshFilter" for the scripting
// bridge's list.
void RegisterMeshBindingCalls();
