/*
 * Splits the shadow distance into cascades and fits an orthographic light projection to each one.
 * SetupShadowCascadeSplits runs first and fills the count, splits and defaults; FitShadowCascades
 * then needs these together with the map size, light axes and caster bounds. Each fit works in
 * three stages: cut a slice of the camera frustum, measure it along the light's axes, and snap the
 * result to whole texels. Caster masks and atlas placement follow once all cascades are fitted,
 * since both read the finished cascades. Everything is exchanged through the job header.
 */
#include "Runtime/RenderLoops/Shadows/ShadowCascades.h"

#include "Runtime/CoreServices/Math/Geometry/FrustumGeometry.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapJobHeader.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kStableFit = 1;
constexpr int kCloseFit = 0;

Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(a, b, out);
    return out;
}

// Scale 0.5 and offset 0.5 on the three axes: -1 becomes 0, 0 becomes 0.5 and 1 becomes 1.
Matrix4x4f MakeTextureBiasMatrix()
{
    Matrix4x4f bias;
    bias.SetIdentity();
    for (int i = 0; i < 3; ++i)
    {
        bias.Get(i, i) = 0.5f;
        bias.Get(i, 3) = 0.5f;
    }
    return bias;
}

// Leaves a harmless but invertible transform behind, so the fields hold defined values even though
// the cascade is marked off.
void DisableCascade(ShadowCascadeInfo& cascade)
{
    cascade.enabled = false;
    cascade.lightToWorld.SetIdentity();
    cascade.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
}

// How far the far plane may be pulled in so the stable-fit sphere still reaches the shadow
// distance: solves for the slice whose bounding sphere ends at d.
float StableFitDistanceScale(const ShadowMapJobHeader& job, float near, float far)
{
    Matrix4x4f projection;
    projection.SetPerspective(job.cameraFov, job.cameraAspect, near, far);
    Matrix4x4f inverse;
    InvertMatrixGeneral(projection, inverse);
    const Vector4f corner = inverse.MultiplyVector4(Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    if (std::fabs(corner.w) <= 1e-7f)
        return 1.0f;
    const Vector3f c(corner.x / corner.w, corner.y / corner.w, corner.z / corner.w);
    // With the shadow distance as unit, the sphere has its centre at b and radius 1 - b. Requiring
    // the far corner, scaled by t, to lie on it gives s*t*t - 2*b*t + b*b - (1-b)*(1-b) = 0, and
    // the larger root is returned. For b = 0 this is 1 / sqrt(s): s = 1.25 gives about 0.894.
    const float s = SqrMagnitude(c) / (far * far);
    const float b = GetShadowSphereOffsetFraction(job.cameraOrthographic, job.cameraFov);
    return (b + std::sqrt(b * b + (1.0f - b) * (1.0f - b) * s - b * b * s)) / s;
}

// Rectangle of points measured along the light's right and up axes. It starts inverted, so the
// first point added sets all four sides.
struct LightExtent
{
    float minX = std::numeric_limits<float>::infinity();
    float maxX = -std::numeric_limits<float>::infinity();
    float minY = std::numeric_limits<float>::infinity();
    float maxY = -std::numeric_limits<float>::infinity();

    void Add(const Vector3f& p, const Vector3f& eye, const Vector3f& right, const Vector3f& up)
    {
        const float x = Dot(p - eye, right);
        const float y = Dot(p - eye, up);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

// Fits cascade k and fills its matrices, or disables it when there is nothing to cover. Stable fit
// encloses the slice in a sphere, so turning the camera does not change the size; close fit uses
// the part of the slice that matters to the receivers; other modes take the slice's own rectangle.
void FitCascade(ShadowMapJobHeader& job, int k)
{
    ShadowCascadeInfo& cascade = job.cascades[k];
    const ShadowCullData& data = job.cullData;
    const float near = data.projectionNear;
    const float far = data.projectionFar;
    const float d = data.shadowDistance;
    const int fitMode = job.quality.shadowProjection;
    const float t = fitMode == kStableFit ? StableFitDistanceScale(job, near, far) : 1.0f;
    // Part of the near to far range that shadows use. Near 1, far 101, distance 51 and t = 1 give
    // 0.5; a split of 0.25 then lies at 0.125 of the frustum, or view distance 13.5. An empty
    // range or a distance at or before the near plane gives no usable fraction and disables the
    // cascade.
    const float f = far > near ? (d * t - near) / (far - near) : 0.0f;
    if (f <= 1e-5f)
    {
        DisableCascade(cascade);
        return;
    }

    Vector3f frustum[8];
    Matrix4x4f cameraProjectionInverse;
    // Stable fit keeps the corners in camera space, free of the camera's position and rotation,
    // and moves only the sphere centre to world space later. The other modes work on world-space
    // corners from the start.
    if (fitMode == kStableFit)
    {
        Matrix4x4f projection;
        projection.SetPerspective(job.cameraFov, job.cameraAspect, near, far);
        InvertMatrixGeneral(projection, cameraProjectionInverse);
        CalculateFrustumCorners(cameraProjectionInverse, frustum);
    }
    else
        CalculateFrustumCorners(data.clipToWorld, frustum);
    const float nearFraction = f * job.splitPercentages[k];
    const float farFraction = f * job.splitPercentages[k + 1];
    cascade.minViewDistance = near + (far - near) * nearFraction;
    cascade.maxViewDistance = near + (far - near) * farFraction;
    Vector3f slice[8];
    InterpolateFrustumCorners(frustum, nearFraction, farFraction, slice);

    dynamic_array<Vector3f> clipped(kMemTempJobAlloc);
    if (fitMode == kCloseFit)
    {
        // Clips the slice, extended along the light, against the receiver bounds. No points left
        // means no receiver needs this cascade.
        ExtrudeFrustumClippedToAABB(slice, job.lightDirection, *job.receiverBounds, clipped);
        if (clipped.empty())
        {
            DisableCascade(cascade);
            return;
        }
    }

    const Vector3f& right = job.lightAxes[0];
    const Vector3f& up = job.lightAxes[1];
    const Vector3f& forward = job.lightDirection;
    const float r = Magnitude(job.casterBounds.GetExtent());
    // A temporary origin for measuring. It cancels out when the centre is rebuilt below, so its
    // exact distance does not affect the result.
    Vector3f eye = job.casterBounds.GetCenter() - forward * (r * 1.2f);

    // Depth spans the whole receiver and caster bounds rather than the slice, because a caster
    // outside the slice can still throw a shadow into it.
    Vector3f corners[16];
    GetMinMaxAABBCorners(*job.receiverBounds, corners);
    GetMinMaxAABBCorners(job.casterBounds, corners + 8);
    float minDepth = std::numeric_limits<float>::infinity();
    float maxDepth = -std::numeric_limits<float>::infinity();
    for (const Vector3f& corner : corners)
    {
        const float depth = Dot(forward, corner - eye);
        minDepth = std::min(minDepth, depth);
        maxDepth = std::max(maxDepth, depth);
    }
    const float mid = (minDepth + maxDepth) * 0.5f;
    const float halfDepth = (maxDepth - minDepth) * 0.5f;

    float cx = 0.0f;
    float cy = 0.0f;
    float extentX = 0.0f;
    float extentY = 0.0f;
    if (fitMode == kStableFit)
    {
        Vector3f centre;
        float radius = 0.0f;
        CalculateFrustumBoundingSphere(slice, centre, radius);
        // The sphere reaches past the slice's far plane, so the cascade is valid further out,
        // though not beyond the shadow distance. The absolute value is needed because camera space
        // looks down negative z.
        cascade.maxViewDistance = std::min(std::fabs(centre.z) + radius, d);
        const Vector3f world = job.cameraToWorld.MultiplyPoint3(centre);
        cascade.sphereCenter = world;
        cascade.sphereRadius = radius;
        cx = Dot(world - eye, right);
        cy = Dot(world - eye, up);
        extentX = extentY = 2.0f * radius;
    }
    else
    {
        LightExtent extent;
        if (fitMode == kCloseFit)
            for (const Vector3f& p : clipped)
                extent.Add(p, eye, right, up);
        else
            for (const Vector3f& p : slice)
                extent.Add(p, eye, right, up);
        cx = (extent.minX + extent.maxX) * 0.5f;
        cy = (extent.minY + extent.maxY) * 0.5f;
        extentX = extent.maxX - extent.minX;
        extentY = extent.maxY - extent.minY;
    }

    // Must come before the texel sizes, which have to describe the widened extent. An extent of
    // 100 on a 1024 texel tile grows by about 0.98. A lone cascade has no neighbouring tile to
    // bleed into.
    if (job.cascadeCount > 1)
    {
        // A border of ten texels keeps filtering inside the tile.
        extentX += extentX / float(job.tileWidth) * 10.0f;
        extentY += extentY / float(job.tileHeight) * 10.0f;
    }
    cascade.texelSizeX = extentX / float(job.tileWidth);
    cascade.texelSizeY = extentY / float(job.tileHeight);

    // Snapping the eye to whole texels keeps edges from crawling while the camera moves; float
    // loses the remainder far from the origin, hence double.
    const Vector3f centre = eye + right * cx + up * cy + forward * mid;
    const auto dot = [](const Vector3f& a, const Vector3f& b)
    { return double(a.x) * double(b.x) + double(a.y) * double(b.y) + double(a.z) * double(b.z); };
    // Remainder of the position within a texel along each light axis. With texels of 0.1, a
    // coordinate of 12.34 leaves 0.04 and moves back to 12.30.
    const double rx = std::fmod(dot(centre, right), double(cascade.texelSizeX));
    const double ry = std::fmod(dot(centre, up), double(cascade.texelSizeY));
    eye = centre - right * float(rx) - up * float(ry) - forward * (halfDepth * 1.1f);
    cascade.lightToWorld.SetPositionAndAxes(eye, right, up, forward);

    // The eye sits 1.1 half depths before the middle, so the contents span 0.1 to 2.1 half depths.
    // With a half depth of 10 they lie from 1 to 21, between planes at 1 and 22. A positive offset
    // moves the near plane towards the light and may make it negative, which an orthographic
    // projection allows.
    cascade.lightNear = halfDepth * 0.1f - std::max(job.quality.shadowNearPlaneOffset, 0.0f);
    cascade.lightFar = halfDepth * 2.2f;
    cascade.projection.SetOrtho(
        -extentX * 0.5f, extentX * 0.5f, -extentY * 0.5f, extentY * 0.5f, cascade.lightNear, cascade.lightFar);
    // Negating the forward column makes the view look down negative z, as the projection expects.
    // lightToWorld itself keeps the light's real forward axis.
    Matrix4x4f flipped = cascade.lightToWorld;
    flipped.Get(0, 2) = -flipped.Get(0, 2);
    flipped.Get(1, 2) = -flipped.Get(1, 2);
    flipped.Get(2, 2) = -flipped.Get(2, 2);
    InvertMatrixGeneral(flipped, cascade.worldToView);
    cascade.viewProjection = Multiply(cascade.projection, cascade.worldToView);
    cascade.worldToShadow = Multiply(GetShadowTextureBiasMatrix(), cascade.viewProjection);
    cascade.enabled = true;
}

// Narrows each caster's mask to the cascades it can affect. Bounds and masks are copied to flat
// arrays for the shared routine, which gets the current masks as input, and the results are copied
// back. The cascades must be fitted before this.
void SetCasterCascadeMasks(ShadowMapJobHeader& job)
{
    const size_t count = job.casters.size();
    dynamic_array<AABB> bounds(kMemTempJobAlloc);
    dynamic_array<uint8_t> masks(kMemTempJobAlloc);
    bounds.resize_initialized(count);
    masks.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
    {
        bounds[i] = *job.casters[i].worldBounds;
        masks[i] = uint8_t(job.casters[i].visibleMask);
    }
    CalculateCasterCascadeMasks(bounds.data(), int(count), masks.data(), job.cascades, job.cascadeCount, job.lightAxes,
        job.lightDirection, job.cullData);
    for (size_t i = 0; i < count; ++i)
        job.casters[i].visibleMask = masks[i];
}

// Moves each enabled cascade's 0..1 coordinates into its tile. Cascade 3 of a 2 x 2 atlas is
// column 1, row 1, so 0.2 becomes 0.2 * 0.5 + 0.5 = 0.6.
void PlaceCascadesInAtlas(ShadowMapJobHeader& job)
{
    int lowestEnabled = kMaxShadowCascades - 1;
    bool anyEnabled = false;
    for (int k = 0; k < job.cascadeCount; ++k)
    {
        if (!job.cascades[k].enabled)
        {
            job.worldToShadow[k].SetZero();
            continue;
        }
        const int column = k % job.columns;
        const int row = k / job.columns;
        Matrix4x4f place;
        place.SetIdentity();
        place.Get(0, 0) = 1.0f / float(job.columns);
        place.Get(1, 1) = 1.0f / float(job.rows);
        place.Get(0, 3) = float(column) / float(job.columns);
        place.Get(1, 3) = float(row) / float(job.rows);
        job.worldToShadow[k] = Multiply(place, job.worldToShadow[k]);
        if (!anyEnabled)
            lowestEnabled = k;
        anyEnabled = true;
    }
    // A second pass, because the borrowed matrix must already include its tile placement. Disabled
    // cascades then sample the lowest enabled one. If none is enabled, the last slot is used,
    // which holds a zero matrix.
    for (int k = 0; k < job.cascadeCount; ++k)
        if (!job.cascades[k].enabled)
            job.worldToShadow[k] = job.worldToShadow[lowestEnabled];
}
} // namespace

const Matrix4x4f& GetShadowTextureBiasMatrix()
{
    static const Matrix4x4f bias = MakeTextureBiasMatrix();
    return bias;
}

void SetupShadowCascadeSplits(ShadowMapJobHeader& job)
{
    const float near = job.cullData.projectionNear;
    const float d = job.cullData.shadowDistance;
    int count = 1;
    // Several cascades need a directional light, a perspective camera and screen-space shadows.
    // Settings other than 2 and 4 fall back to one cascade.
    if (job.lightType == kShadowLightDirectional && !job.cameraOrthographic && job.quality.useScreenSpaceShadows)
        count = job.quality.shadowCascades == 4 ? 4 : (job.quality.shadowCascades == 2 ? 2 : 1);
    job.cascadeCount = count;
    job.splitDistances[0] = near;
    job.splitDistances[count] = d;
    job.splitPercentages[0] = 0.0f;
    job.splitPercentages[count] = 1.0f;
    if (count == 4)
    {
        job.splitPercentages[1] = job.quality.shadowCascade4Split.x;
        job.splitPercentages[2] = job.quality.shadowCascade4Split.y;
        job.splitPercentages[3] = job.quality.shadowCascade4Split.z;
    }
    else if (count == 2)
        job.splitPercentages[1] = job.quality.shadowCascade2Split;
    // Near 1, distance 101 and a split of 0.25 place the boundary at 26.
    for (int i = 1; i < count; ++i)
        job.splitDistances[i] = near + (d - near) * job.splitPercentages[i];
    for (int i = count + 1; i <= kMaxShadowCascades; ++i)
    {
        job.splitDistances[i] = job.splitDistances[i - 1] * 1.01f;
        job.splitPercentages[i] = job.splitPercentages[i - 1] * 1.01f;
    }
    // A squared radius of minus infinity contains no point, so a slot left unfitted cannot be
    // chosen by a sphere test.
    for (int i = 0; i < kMaxShadowCascades; ++i)
        job.splitSpheres[i] = Vector4f(0.0f, 0.0f, 0.0f, -std::numeric_limits<float>::infinity());
    for (int i = count; i < kMaxShadowCascades; ++i)
        job.worldToShadow[i].SetZero();
}

void FitShadowCascades(ShadowMapJobHeader& job)
{
    // One cascade fills the map, two sit side by side and four form a 2 x 2 grid. A 2048 x 1024
    // map with two cascades gives tiles of 1024 x 1024. Columns times rows equals the cascade
    // count, so the loops below visit each cascade once, row by row.
    job.columns = job.cascadeCount == 1 ? 1 : 2;
    job.rows = job.cascadeCount == 4 ? 2 : 1;
    job.tileWidth = job.width / job.columns;
    job.tileHeight = job.height / job.rows;
    job.cascadeCounter = 0;
    for (int row = 0; row < job.rows; ++row)
    {
        for (int column = 0; column < job.columns; ++column)
        {
            const int k = job.cascadeCounter;
            ShadowCascadeInfo& cascade = job.cascades[k];
            cascade.worldToShadow.SetIdentity();
            cascade.sphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
            cascade.sphereRadius = -1e9f;
            // Without valid caster bounds there is no depth range to fit, so the cascade is turned
            // off instead.
            if (!job.casterBounds.IsValid())
                DisableCascade(cascade);
            else
                FitCascade(job, k);
            job.worldToShadow[k] = cascade.worldToShadow;
            job.splitSpheres[k] = Vector4f(cascade.sphereCenter, cascade.sphereRadius * cascade.sphereRadius);
            job.cascadeCounter += 1;
        }
    }
    SetCasterCascadeMasks(job);
    PlaceCascadesInAtlas(job);
}
