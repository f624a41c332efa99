#pragma once

// Registers the shader asset and the shader name registry with the class registry.
void RegisterMaterials();
