#include "Runtime/MeshRendering/BillboardProperties.h"

#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <cmath>

namespace
{
struct BillboardIndices
{
    int normal = -1;
    int tangent = -1;
    int cameraParams = -1;
    int32_t faceCameraPosition = -1;
    BillboardIndices()
    {
        FindBuiltinVector("radir_BillboardNormal", normal);
        FindBuiltinVector("radir_BillboardTangent", tangent);
        FindBuiltinVector("radir_BillboardCameraParams", cameraParams);
        faceCameraPosition = ShaderKeywordRegistry::GetOrCreate("BILLBOARD_FACE_CAMERA_POS");
    }
    int operator[](int i) const { return i == 0 ? normal : (i == 1 ? tangent : cameraParams); }
};

const BillboardIndices& Indices()
{
    static const BillboardIndices indices;
    return indices;
}
} // namespace

float CalculateBillboardAxes(const Matrix4x4f& view, Vector3f& tangent, Vector3f& normal, float& angle)
{
    // The camera's z axis in world space is the view matrix's third row.
    const Vector3f d(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
    tangent = Vector3f(-d.z, 0.0f, d.x);
    if (SqrMagnitude(tangent) <= 1e-6f)
        tangent = Vector3f(view.Get(0, 0), view.Get(0, 1), view.Get(0, 2)); // looking straight up or down
    else
        tangent = Normalize(tangent);
    normal = Normalize(Vector3f(tangent.z, 0.0f, -tangent.x));
    angle = std::atan2(-tangent.x, tangent.z);
    if (angle < 0.0f)
        angle += 6.2831855f;
    return angle;
}

float SetBillboardProperties(ShaderKeywordSet& keywords, BuiltinShaderParams& params, bool faceCameraPosition,
    const Matrix4x4f& view, const Vector3f& cameraPosition)
{
    const BillboardIndices& indices = Indices();
    keywords.Set(indices.faceCameraPosition, faceCameraPosition);
    Vector3f tangent;
    Vector3f normal;
    float angle = 0.0f;
    CalculateBillboardAxes(view, tangent, normal, angle);
    if (indices.tangent >= 0)
        params.vectors[indices.tangent] = Vector4f(tangent, 0.0f);
    if (indices.normal >= 0)
        params.vectors[indices.normal] = Vector4f(normal, 0.0f);
    if (indices.cameraParams >= 0)
        params.vectors[indices.cameraParams] = Vector4f(cameraPosition, angle);
    return angle;
}

BillboardPropertiesScope::BillboardPropertiesScope(ShaderKeywordSet& keywords, BuiltinShaderParams& params)
    : m_Keywords(keywords)
    , m_Params(params)
{
    const BillboardIndices& indices = Indices();
    m_SavedFaceCameraPosition = keywords.IsEnabled(indices.faceCameraPosition);
    for (int i = 0; i < 3; ++i)
        m_Saved[i] = indices[i] >= 0 ? params.vectors[indices[i]] : Vector4f();
}

BillboardPropertiesScope::~BillboardPropertiesScope()
{
    if (!m_Changed)
        return;
    const BillboardIndices& indices = Indices();
    m_Keywords.Set(indices.faceCameraPosition, m_SavedFaceCameraPosition);
    for (int i = 0; i < 3; ++i)
        if (indices[i] >= 0)
            m_Params.vectors[indices[i]] = m_Saved[i];
}

void BillboardPropertiesScope::Set(bool faceCameraPosition, const Matrix4x4f& view, const Vector3f& cameraPosition)
{
    SetBillboardProperties(m_Keywords, m_Params, faceCameraPosition, view, cameraPosition);
    m_Changed = true;
}
