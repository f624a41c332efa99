#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"
#include "Runtime/ShaderSystem/TexEnvData.h"

#include <cstdint>

class Shader;
class ShaderPropertySheet;
struct ShaderPassContext;
struct VertexChannelBinding;

namespace ShaderDef
{
class Pass;
class PassState;
class PreparedPassValues;
class SubProgram;

// What a grab pass needs of the camera that is rendering; the cameras install it. Without it
// (or without a current camera) a grab does nothing.
struct GrabPassCamera
{
    Rectf pixelRect; // the camera's pixel rectangle on its target
    Rectf targetRect; // the rectangle of the current target the camera renders into
    bool hdr = false; // renders with HDR this frame
};
struct PassApplicationHooks
{
    bool (*currentCamera)(GrabPassCamera& camera) = nullptr;
};
const PassApplicationHooks& GetPassApplicationHooks();
void SetPassApplicationHooks(const PassApplicationHooks& hooks);

// Puts one pass of a shader on the graphics device: a normal pass's programs for the context's
// keywords with their parameter values and its state objects, or a grab pass's copy of the
// current target. The vertex program's channel binding, or null (grab passes, nothing to draw).
// With `prepared` the value streams are kept there between calls (see PreparedPassValues).
const VertexChannelBinding* ApplyPass(Pass& pass, int32_t stateKey, const ShaderPropertySheet* material,
    ShaderPassContext& context, Shader* shader, PreparedPassValues* prepared = nullptr);
const VertexChannelBinding* ApplyNormalPass(PassState& state, int32_t stateKey, const ShaderPropertySheet* material,
    ShaderPassContext& context, Shader* shader, Pass& pass, PreparedPassValues* prepared = nullptr);
// The variant of each of the six program slots for the context's keywords. Variants the device
// cannot run are dropped and the choice retried (at most 10 times); when nothing works the error
// shader's programs stand in and the shader is queued for a reload or reset. False after a
// fall-back.
bool SelectSubPrograms(Shader* shader, Pass& pass, SubProgram* (&out)[6], const ShaderPassContext& context);
// A hash of the values the pass's programs would read, for batching shadow casters.
int32_t ComputeParameterHash(Pass& pass, const ShaderKeywordSet& keywords, const ShaderPropertySheet* material,
    const ShaderPropertySheet* global, Shader* shader);
// Gives every grab texture of the camera back to the temporary pool (after each camera).
void ReleaseGrabTextures();

// Value sources, the high word of a lookup's source code; the low word is the value's offset in
// its sheet or the built-in index.
enum LookupSource : int64_t
{
    kLookupMaterial = 0,
    kLookupGlobal = 1,
    kLookupBuiltin = 2,
    kLookupNoProperty = 3,
    kLookupNotFound = 4,
};
inline int64_t LookupSourceOf(int64_t code)
{
    return code >> 32;
}
// Material sheet, global sheet, the device's built-ins, then the default (zero, identity, handle
// 0, the default texture of the asked dimension, 5 meaning any).
float LookupFloat(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id, int64_t& source);
Vector4f LookupVector(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id, int64_t& source);
Matrix4x4f LookupMatrix(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id, int64_t& source);
int32_t LookupTexture(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id, int dimension,
    int64_t& source);
int32_t LookupBuffer(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id, int64_t& source);

struct ResolvedTextureBinding
{
    int32_t textureUnit;
    int32_t samplerUnit;
    int32_t textureID;
};
// The slot's texture, or the default texture of its dimension when it has none.
ResolvedTextureBinding ResolveTextureBinding(const TexEnvData& slot, int32_t textureUnit, int32_t samplerUnit);

// The per-frame built-in vectors: time, sine and cosine of time, delta time and the colour-space
// constants. A negative time means the time manager's current time.
void SetBuiltinTimeValues(float time);
} // namespace ShaderDef
