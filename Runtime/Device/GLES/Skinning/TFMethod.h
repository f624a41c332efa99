#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GLES/GLApiGLES.h"

#include <cstdint>

class DataBufferGLES;

// How the bone matrices reach a transform-feedback skinning program: plain uniforms, a uniform
// block, or a float texture. The data is 12 floats per bone, the first three rows of its matrix.
// Main (GL) thread only.
class TFMethod
{
public:
    enum Kind
    {
        kUniform = 0,
        kUniformBuffer = 1,
        kTexture = 2,
    };

    explicit TFMethod(Kind kind)
        : m_Kind(kind)
    {
    }
    virtual ~TFMethod() = default;
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    // Room for `floatCount` floats, valid until Commit.
    virtual float* Map(int floatCount) = 0;
    virtual void Commit() = 0;
    // For the current program; `location` is the bone uniform's location or the block's index.
    virtual void Bind(GLint location) = 0;
    virtual void AfterDraw() = 0;
    virtual bool CanHandle(uint32_t boneCount) const = 0;

    Kind GetKind() const { return m_Kind; }

private:
    Kind m_Kind;
};

class UniformTFMethod : public TFMethod
{
public:
    UniformTFMethod();
    float* Map(int floatCount) override;
    void Commit() override { }
    void Bind(GLint location) override;
    void AfterDraw() override { }
    bool CanHandle(uint32_t boneCount) const override;

private:
    dynamic_array<float> m_Data;
};

class UniformBufferTFMethod : public TFMethod
{
public:
    UniformBufferTFMethod();
    ~UniformBufferTFMethod() override;
    float* Map(int floatCount) override;
    void Commit() override;
    void Bind(GLint location) override;
    void AfterDraw() override;
    bool CanHandle(uint32_t boneCount) const override;

private:
    DataBufferGLES* m_Buffer = nullptr;
    float* m_Mapped = nullptr;
};

// A ring of three textures, 3 RGBA float texels wide and one row per bone, so an update never
// overwrites the texture a previous draw still samples.
class TextureTFMethod : public TFMethod
{
public:
    static constexpr int kRingSize = 3;

    TextureTFMethod();
    ~TextureTFMethod() override;
    float* Map(int floatCount) override;
    void Commit() override;
    void Bind(GLint location) override;
    void AfterDraw() override;
    bool CanHandle(uint32_t boneCount) const override;

    int GetRingIndex() const { return m_RingIndex; }
    int GetTextureRows(int ringIndex) const { return m_Rows[ringIndex]; }

private:
    GLuint m_Textures[kRingSize] = {};
    int m_Rows[kRingSize] = {};
    int m_RingIndex = 0;
    dynamic_array<float> m_Data;
    int m_CurrentRows = 0;
};

// Whether the plain-uniform method holds `boneCount` bones on this device.
bool UniformTFMethodCanHandle(uint32_t boneCount);
