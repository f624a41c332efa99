#pragma once

#include <cstddef>

// A copy of `length` bytes of `text` plus a terminator on the shader label, owned by the caller
// (FreeLabeled with kMemShader): the name registries keep their texts this way.
char* CopyShaderText(const char* text, size_t length);
