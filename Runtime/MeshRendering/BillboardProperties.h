#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

struct BuiltinShaderParams;
struct ShaderKeywordSet;

// Looks up the "BILLBOARD_FACE_CAMERA_POS" keyword once; registered with the start-up table.
void BillboardStartup(void*);

// Camera-facing quads orient themselves in the vertex shader from these values, set per camera
// and per shadow view. The angle is the yaw of the tangent in [0, 2 pi).
float CalculateBillboardAxes(const Matrix4x4f& view, Vector3f& tangent, Vector3f& normal, float& angle);
float SetBillboardProperties(ShaderKeywordSet& keywords, BuiltinShaderParams& params, bool faceCameraPosition,
    const Matrix4x4f& view, const Vector3f& cameraPosition);

// Lets shadow rendering set the values per shadow view and hand the camera's back afterwards.
// A scope that never set anything restores nothing.
class BillboardPropertiesScope
{
public:
    BillboardPropertiesScope(ShaderKeywordSet& keywords, BuiltinShaderParams& params);
    ~BillboardPropertiesScope();
    BillboardPropertiesScope(const BillboardPropertiesScope&) = delete;
    BillboardPropertiesScope& operator=(const BillboardPropertiesScope&) = delete;

    void Set(bool faceCameraPosition, const Matrix4x4f& view, const Vector3f& cameraPosition);

private:
    ShaderKeywordSet& m_Keywords;
    BuiltinShaderParams& m_Params;
    Vector4f m_Saved[3];
    bool m_SavedFaceCameraPosition = false;
    bool m_Changed = false;
};
