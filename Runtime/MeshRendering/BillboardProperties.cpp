/*
 * Derives an upright billboard's axes and angle from the view matrix and hands them to shaders
 * through built-in vectors and a keyword. SetBillboardProperties computes and writes the values,
 * while BillboardPropertiesScope wraps it and puts the earlier keyword state and vectors back when
 * it ends. Both rely on a keyword index and vector indices that are cached at file level, where a
 * negative index means not available.
 */
#include "Runtime/MeshRendering/BillboardProperties.h"

#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <cmath>

namespace
{
// -1 means not registered yet. Shutdown sets it back to -1, so an index from a discarded registry
// is not used again.
int32_t gFaceCameraPositionKeyword = -1;

// The names billboard shaders read, interned with the other start-up names.
struct BillboardPropertyNames
{
    int32_t tangent = FastPropertyName::kInvalid;
    int32_t normal = FastPropertyName::kInvalid;
    int32_t cameraParams = FastPropertyName::kInvalid;
    int32_t info = FastPropertyName::kInvalid;
    int32_t size = FastPropertyName::kInvalid;
    int32_t imageTexCoords[16] = {};
    BillboardPropertyNames()
    {
        static const char* const kImageTexCoords[16] = {"radir_BillboardImageTexCoords0",
            "radir_BillboardImageTexCoords1", "radir_BillboardImageTexCoords2", "radir_BillboardImageTexCoords3",
            "radir_BillboardImageTexCoords4", "radir_BillboardImageTexCoords5", "radir_BillboardImageTexCoords6",
            "radir_BillboardImageTexCoords7", "radir_BillboardImageTexCoords8", "radir_BillboardImageTexCoords9",
            "radir_BillboardImageTexCoords10", "radir_BillboardImageTexCoords11", "radir_BillboardImageTexCoords12",
            "radir_BillboardImageTexCoords13", "radir_BillboardImageTexCoords14", "radir_BillboardImageTexCoords15"};
        FastPropertyName::Init(tangent, "radir_BillboardTangent");
        FastPropertyName::Init(normal, "radir_BillboardNormal");
        FastPropertyName::Init(cameraParams, "radir_BillboardCameraParams");
        FastPropertyName::Init(info, "radir_BillboardInfo");
        FastPropertyName::Init(size, "radir_BillboardSize");
        for (int i = 0; i < 16; ++i)
        {
            // The array's = {} gives zeros, so each entry is set to kInvalid here to begin like
            // the fields above.
            imageTexCoords[i] = FastPropertyName::kInvalid;
            FastPropertyName::Init(imageTexCoords[i], kImageTexCoords[i]);
        }
    }
};
BillboardPropertyNames gBillboardPropertyNames;

// After the shader start-up, which makes the keyword registry anew.
const StartupShutdownRegistration gBillboardStartup(
    &BillboardStartup, [](void*) { gFaceCameraPositionKeyword = -1; }, 1);

int32_t FaceCameraPositionKeyword()
{
    if (gFaceCameraPositionKeyword < 0) // a program that ran no start-up
        BillboardStartup(nullptr);
    return gFaceCameraPositionKeyword;
}

// Positions of the three billboard vectors in BuiltinShaderParams::vectors. An index still at -1
// is treated as absent by the code that reads and writes the vectors.
struct BillboardIndices
{
    int normal = -1;
    int tangent = -1;
    int cameraParams = -1;
    BillboardIndices()
    {
        FindBuiltinVector("radir_BillboardNormal", normal);
        FindBuiltinVector("radir_BillboardTangent", tangent);
        FindBuiltinVector("radir_BillboardCameraParams", cameraParams);
    }
    // Fixes the slot order normal, tangent, camera parameters. The scope saves and restores
    // through this operator, so its slots match whatever the order is.
    int operator[](int i) const { return i == 0 ? normal : (i == 1 ? tangent : cameraParams); }
};

const BillboardIndices& Indices()
{
    // Looked up once, on first use, and kept for the rest of the run.
    static const BillboardIndices indices;
    return indices;
}
} // namespace

void BillboardStartup(void*)
{
    gFaceCameraPositionKeyword = ShaderKeywordRegistry::GetOrCreate("BILLBOARD_FACE_CAMERA_POS");
}

// With an identity view the z axis is (0, 0, 1), so the tangent is (-1, 0, 0), the normal (0, 0,
// 1) and the angle atan2(1, 0), about 1.571.
float CalculateBillboardAxes(const Matrix4x4f& view, Vector3f& tangent, Vector3f& normal, float& angle)
{
    // The camera's z axis in world space is the view matrix's third row.
    const Vector3f d(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
    // Horizontal and at right angles to d, as the dot product -d.z * d.x + d.x * d.z is 0. Leaving
    // out y keeps the billboard upright however the camera pitches.
    tangent = Vector3f(-d.z, 0.0f, d.x);
    // When d is almost vertical its horizontal part vanishes and cannot be normalized reliably.
    // The bound is on the squared length, so it applies below a length of 0.001; the camera's x
    // axis is used instead.
    if (SqrMagnitude(tangent) <= 1e-6f)
        tangent = Vector3f(view.Get(0, 0), view.Get(0, 1), view.Get(0, 2)); // looking straight up or down
    else
        tangent = Normalize(tangent);
    normal = Normalize(Vector3f(tangent.z, 0.0f, -tangent.x));
    angle = std::atan2(-tangent.x, tangent.z);
    // atan2 returns values from -pi to pi; negative ones are moved up a full turn. A z axis of (0,
    // 0, -1) gives -1.571, which becomes about 4.712.
    if (angle < 0.0f)
        angle += 6.2831855f;
    return angle;
}

float SetBillboardProperties(ShaderKeywordSet& keywords, BuiltinShaderParams& params, bool faceCameraPosition,
    const Matrix4x4f& view, const Vector3f& cameraPosition)
{
    const BillboardIndices& indices = Indices();
    // The keyword is switched either way, so a false argument also clears one left on earlier.
    keywords.Set(FaceCameraPositionKeyword(), faceCameraPosition);
    Vector3f tangent;
    Vector3f normal;
    float angle = 0.0f;
    CalculateBillboardAxes(view, tangent, normal, angle);
    // The check keeps a negative index from reaching the array. The axes are directions and carry
    // 0 in w.
    if (indices.tangent >= 0)
        params.vectors[indices.tangent] = Vector4f(tangent, 0.0f);
    if (indices.normal >= 0)
        params.vectors[indices.normal] = Vector4f(normal, 0.0f);
    // The w component carries the billboard angle beside the camera position.
    if (indices.cameraParams >= 0)
        params.vectors[indices.cameraParams] = Vector4f(cameraPosition, angle);
    return angle;
}

// Takes the snapshot at construction, before any Set. The keywords and parameters must outlive the
// scope, because the destructor writes to them.
BillboardPropertiesScope::BillboardPropertiesScope(ShaderKeywordSet& keywords, BuiltinShaderParams& params)
    : m_Keywords(keywords)
    , m_Params(params)
{
    const BillboardIndices& indices = Indices();
    m_SavedFaceCameraPosition = keywords.IsEnabled(FaceCameraPositionKeyword());
    for (int i = 0; i < 3; ++i)
        m_Saved[i] = indices[i] >= 0 ? params.vectors[indices[i]] : Vector4f();
}

BillboardPropertiesScope::~BillboardPropertiesScope()
{
    // If Set was never called nothing is restored, so changes made by other code in the meantime
    // stay in place.
    if (!m_Changed)
        return;
    const BillboardIndices& indices = Indices();
    m_Keywords.Set(FaceCameraPositionKeyword(), m_SavedFaceCameraPosition);
    for (int i = 0; i < 3; ++i)
        if (indices[i] >= 0)
            m_Params.vectors[indices[i]] = m_Saved[i];
}

void BillboardPropertiesScope::Set(bool faceCameraPosition, const Matrix4x4f& view, const Vector3f& cameraPosition)
{
    // Set can be called repeatedly: it leaves the snapshot alone, so the destructor returns to the
    // state from before the scope, not to that of the previous call.
    SetBillboardProperties(m_Keywords, m_Params, faceCameraPosition, view, cameraPosition);
    m_Changed = true;
}
