/*
 * Restores the built-in parameter block to its defaults and records where a program takes a
 * per-draw matrix, found by name.
 */
#include "Runtime/Device/BuiltinShaderParams.h"

void BuiltinShaderParams::Reset()
{
    for (Vector4f& vector : vectors)
        vector = Vector4f();
    // Covers vectors 8 to 15. It must follow the clearing loop, which would otherwise overwrite x.
    for (int light = 0; light < 8; ++light)
        vectors[kBuiltinVectorLightPosition0 + light].x = 1.0f;
    for (Matrix4x4f& matrix : matrices)
        matrix = Matrix4x4f();
    for (TextureBinding& texture : textures)
        texture = TextureBinding();
}

bool SetBuiltinMatrixBinding(BuiltinMatrixBinding (&bindings)[kBuiltinPerDrawMatrixCount], const char* name, int index,
    int rows, int columns, int constantBufferKey)
{
    int matrix = -1;
    if (!FindBuiltinPerDrawMatrix(name, matrix))
        return false;
    bindings[matrix] = BuiltinMatrixBinding {index, int16_t(rows), int16_t(columns), constantBufferKey};
    return true;
}
