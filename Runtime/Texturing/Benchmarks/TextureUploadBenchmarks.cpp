#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kUploadSide = 2048;

// A device whose 2D uploads go straight to glTexImage2D on the master context, so the texture's
// upload path and a bare GL upload are timed on the same driver.
class GLUploadDevice : public RecordingGfxDevice
{
public:
    explicit GLUploadDevice(GLInterfaceGLES& gl)
        : RecordingGfxDevice(11)
        , m_GL(gl)
    {
        m_Texture = gl.GenTexture();
    }
    void UploadTexture2D(int32_t, int, const uint8_t* data, size_t, int width, int height, int, int, uint32_t,
        int) override
    {
        lastData = data;
        m_GL.BindTexture(m_Texture, 2);
        m_GL.gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    }
    void SetTextureParams(int32_t, int, const GfxSamplerSettings&) override { }

    const uint8_t* lastData = nullptr;
    GLuint m_Texture = 0;

private:
    GLInterfaceGLES& m_GL;
};

GLUploadDevice* BenchmarkDevice()
{
    static GLUploadDevice* const s_Device = []() -> GLUploadDevice* {
        RunStartupCallbacks();
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        auto* gl = new GLInterfaceGLES();
        if (!gl->Init(2))
            return nullptr;
        gl->ResetState(GLContextRecordGLES {});
        auto* device = new GLUploadDevice(*gl);
        SetGfxDevice(device);
        SetRealGfxDevice(device);
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().npotSupport = 2;
        return device;
    }();
    return s_Device;
}

// A readable 2048x2048 RGBA32 texture through Texture2D::UploadTexture: the device reads the
// texture's own pixels (counter "copied" is the bytes the path copied, 0 when it hands them over).
void BM_Texture2DUpload2048(benchmark::State& state)
{
    GLUploadDevice* device = BenchmarkDevice();
    if (device == nullptr)
        return state.SkipWithError("no GL context");
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    texture.InitTexture(kUploadSide, kUploadSide, kTexFormatRGBA32, 0, 1, -1, nullptr);
    for (auto _ : state)
        texture.UploadTexture(true);
    const bool byReference = device->lastData == texture.GetTextureData()->GetPixels();
    state.counters["copied"] = byReference ? 0.0 : double(kUploadSide) * kUploadSide * 4;
    state.SetBytesProcessed(state.iterations() * int64_t(kUploadSide) * kUploadSide * 4);
}
BENCHMARK(BM_Texture2DUpload2048)->Unit(benchmark::kMillisecond);

// The same pixels with one bare glTexImage2D.
void BM_BareTexImage2D2048(benchmark::State& state)
{
    GLUploadDevice* device = BenchmarkDevice();
    if (device == nullptr)
        return state.SkipWithError("no GL context");
    std::vector<uint8_t> pixels(size_t(kUploadSide) * kUploadSide * 4, 0xCD);
    for (auto _ : state)
        device->UploadTexture2D(
            0, 2, pixels.data(), pixels.size(), kUploadSide, kUploadSide, kTexFormatRGBA32, 1, 3, 0);
    state.SetBytesProcessed(state.iterations() * int64_t(pixels.size()));
}
BENCHMARK(BM_BareTexImage2D2048)->Unit(benchmark::kMillisecond);
} // namespace
