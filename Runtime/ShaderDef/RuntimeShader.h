#pragma once

#include "Runtime/ShaderDef/ParserShader.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderDef/SubShader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ShaderPropertySheet;

namespace ShaderDef
{
// The global maximum LOD that shaders without their own use; the largest int32 until set.
int32_t GetGlobalMaximumShaderLOD();
void SetGlobalMaximumShaderLOD(int32_t lod);

// A shader's run-time form: its subshaders and the choices made on them after loading.
class RuntimeShader
{
public:
    // What a name lookup found: whether a shader of that name exists, and its runtime shader.
    struct FoundShader
    {
        bool exists = false;
        const RuntimeShader* runtime = nullptr;
    };
    using ShaderFinder = std::function<FoundShader(const std::string& name)>;

    RuntimeShader();
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    void PostLoad();
    int32_t GetTag(int32_t tag, bool activeSubShaderOnly) const;
    int32_t GetRenderQueue(int32_t subShader) const;
    void ResolveFallback(const std::string& shaderName, const ShaderFinder& find);
    void ResolveDependencies(const std::string& shaderName, const ShaderFinder& find);
    void RemoveUnsupportedSubShaders(const std::string& shaderName);
    // The render-state objects of every pass for one state key, made before drawing needs them.
    void CreateStatesForKey(int32_t key, const ShaderPropertySheet* material, const ShaderPropertySheet* global);

    std::vector<std::unique_ptr<SubShader>> subShaders;
    std::array<int32_t, 5> renderPathSubShader = {-1, -1, -1, -1, -1};
    int32_t activeSubShader = -1;
    int32_t renderQueue = 2000;
    int32_t maximumLOD = -1;
    bool ignoreProjector = false;
    int32_t disableBatching = 0;
    bool anySubShaderCoversMainPaths = false;
    std::vector<int32_t> stateProperties;
    ShaderPropertySheet* defaultProperties = nullptr; // one reference, released with the shader
    std::string fallbackName;
    std::string customEditorName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    ShaderErrorList errors;
};
} // namespace ShaderDef
