#pragma once

// A sub-program of a shader pass as the device destroys it (DestroySubProgram): the shader
// system derives its variants from this.
class ShaderSubProgram
{
public:
    ShaderSubProgram() = default;
    ShaderSubProgram(const ShaderSubProgram&) = delete;
    ShaderSubProgram& operator=(const ShaderSubProgram&) = delete;
    virtual ~ShaderSubProgram() = default;
};
