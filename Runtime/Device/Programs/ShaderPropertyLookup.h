#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

#include <cstdint>

class ShaderPropertySheet;
struct BuiltinShaderParams;

// Where a looked-up value came from.
enum ShaderPropertySource : int
{
    kPropertySourceLocal = 0,
    kPropertySourceGlobal = 1, // `position` is the value's offset in the global sheet
    kPropertySourceBuiltin = 2, // `position` is the built-in index
    kPropertySourceNoName = 3,
    kPropertySourceMissing = 4,
};

struct ShaderPropertyOrigin
{
    int source = kPropertySourceMissing;
    int position = -1;
};

// The value a program reads for a name: the local sheet first, then the global sheet; names with
// built-in ids come from the built-in block. A name found nowhere (or id -1) gives the default:
// zero, the identity matrix, buffer 0, or the default texture of the dimension.
class ShaderPropertyLookup
{
public:
    // Either sheet may be null; null built-ins read as a block of defaults.
    ShaderPropertyLookup(
        const ShaderPropertySheet* local, const ShaderPropertySheet* global, const BuiltinShaderParams* builtins);

    float Float(int32_t id, ShaderPropertyOrigin& origin) const;
    Vector4f Vector(int32_t id, ShaderPropertyOrigin& origin) const;
    Matrix4x4f Matrix(int32_t id, ShaderPropertyOrigin& origin) const;
    // Accepts a sheet entry only with a texture id and the asked dimension (any for 5).
    int32_t Texture(int32_t id, int dimension, ShaderPropertyOrigin& origin) const;
    int32_t Buffer(int32_t id, ShaderPropertyOrigin& origin) const;

private:
    const ShaderPropertySheet* m_Local;
    const ShaderPropertySheet* m_Global;
    const BuiltinShaderParams& m_Builtins;
};

// The engine's default texture of a dimension, installed by the texture layer; 0 until then.
using DefaultTextureIDFunction = int32_t (*)(int dimension);
void SetDefaultTextureIDFunction(DefaultTextureIDFunction function);
int32_t GetDefaultTextureIDForDimension(int dimension);
