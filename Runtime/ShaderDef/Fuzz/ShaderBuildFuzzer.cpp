// libFuzzer entry over the ShaderDef build past the parser: a shader text that parses is built into
// its runtime shader (sub-shaders, passes and their states, programs and their variants) on a
// recording device, post-loaded, its fallback and dependencies resolved by a finder that knows no
// shader, and its states made for the first keywords. Built by radir_fuzz_target and run by
// scripts/fuzz, seeded with Fuzz/Corpus/ShaderText.
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ShaderDef/ShaderBuilder.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderDef/ShaderParser.h"

#include <cstddef>
#include <cstdint>

namespace
{
RecordingGfxDevice& Device()
{
    static RecordingGfxDevice* device = []
    {
        RunStartupCallbacks();
        auto* made = new RecordingGfxDevice(kGfxRendererOpenGLES3x);
        made->Init(2);
        SetGfxDevice(made);
        return made;
    }();
    return *device;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Device();
    ShaderErrorList errors;
    const std::unique_ptr<ShaderDef::ParserShader> parsed
        = ShaderDef::ParseShaderText(reinterpret_cast<const char*>(data), size, ShaderDef::kRendererGLES3, errors);
    if (parsed == nullptr)
        return 0;
    ShaderDef::ShaderBuildContext context;
    context.shaderName = "Fuzzed";
    context.findShader = [](const std::string&) { return ShaderDef::RuntimeShader::FoundShader {}; };
    const std::unique_ptr<ShaderDef::RuntimeShader> shader = ShaderDef::BuildRuntimeShader(*parsed, errors, context);
    if (shader == nullptr)
        return 0;
    shader->PostLoad();
    shader->ResolveFallback(context.shaderName, context.findShader);
    shader->ResolveDependencies(context.shaderName, context.findShader);
    shader->RemoveUnsupportedSubShaders(context.shaderName);
    for (int32_t key = 0; key < 4; ++key)
        shader->CreateStatesForKey(key, nullptr, nullptr);
    return 0;
}
