/*
 * Translates engine lights into the kit's update commands. IssueLightUpdate first turns away
 * whatever cannot be sent, then fills the payload for the light's type, with the direction and
 * colour helpers supplying its vectors, and queues it by value on the update manager. Nothing is
 * kept here between calls, so each command carries the light's complete state under its id.
 */
#include "Runtime/GlobalIllumination/GILightCommands.h"

#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/GlobalIllumination/GIAmbientColors.h"
#include "Runtime/GlobalIllumination/HLRTManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
void Store(float (&target)[4], const Vector4f& value)
{
    target[0] = value.x, target[1] = value.y, target[2] = value.z, target[3] = value.w;
}

void Store(float (&target)[4], const ColorRGBAf& value)
{
    target[0] = value.r, target[1] = value.g, target[2] = value.b, target[3] = value.a;
}

Geo::GeoGuid ToGuid(const Hash128& id)
{
    return Geo::GeoGuid {id.u64[0], id.u64[1]};
}
} // namespace

Vector4f GetLightGIDirection(const Light& light)
{
    if (light.GetSharedData().m_Type == kLightPoint)
        return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    Quaternionf q;
    if (const Radir::GameObject* gameObject = light.GetGameObjectPtr())
        if (const Transform* transform = gameObject->GetTransform())
            q = transform->GetRotation();
    // This is (0, 0, 1) rotated by q, written out as the third column of the rotation matrix; it
    // has unit length only if q does. A quarter turn about y, q = (0, 0.7071, 0, 0.7071), gives x
    // = 2 * 0.5 = 1, y = 0 and z = 1 - 2 * 0.5 = 0.
    return Vector4f(
        2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y), 0.0f);
}

ColorRGBAf GetLightGIColour(const Light& light)
{
    const SharedLightData& data = light.GetSharedData();
    const float k = data.m_Intensity * light.GetBounceIntensity();
    // The factor goes in before the gamma conversion, so the linear result is not proportional to
    // intensity. Alpha is scaled too but stays unconverted.
    return ColorRGBAf(GammaToLinearChannel(data.m_Color.r * k), GammaToLinearChannel(data.m_Color.g * k),
        GammaToLinearChannel(data.m_Color.b * k), data.m_Color.a * k);
}

Light* FindLightByInstanceID(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    // The class id is compared for equality, so an object of a class derived from Light gives
    // null, as does an id with no object.
    return object != nullptr && object->GetClassID() == Light::kClassID ? static_cast<Light*>(object) : nullptr;
}

bool IssueLightUpdate(
    const Hash128& id, const Light& light, HLRTManager* updateManager, const Enlighten::LightFalloffTable* falloffTable)
{
    if (updateManager == nullptr)
        return false;
    const SharedLightData& data = light.GetSharedData();
    // This range check also guards the switch below, whose default case builds a spotlight from
    // any type that is neither point nor directional.
    if (data.m_Type > kLightPoint || data.m_Type < 0 || light.GetBounceIntensity() == 0.0f)
        return false;
    const Vector3f at = data.m_LocalToWorld.GetPosition();
    const Vector4f position(at.x, at.y, at.z, 1.0f);
    switch (data.m_Type)
    {
    case kLightPoint:
    {
        Enlighten::PointLight payload;
        Store(payload.position, position);
        Store(payload.colour, GetLightGIColour(light));
        payload.range = data.m_Range;
        payload.falloffTable = falloffTable;
        payload.id = ToGuid(id);
        updateManager->Enqueue(Enlighten::UpdateLightCommandGeneric<Enlighten::PointLight> {payload});
        break;
    }
    case kLightDirectional:
    {
        Enlighten::DirectionalLight payload;
        Store(payload.direction, GetLightGIDirection(light));
        Store(payload.colour, GetLightGIColour(light));
        payload.id = ToGuid(id);
        updateManager->Enqueue(Enlighten::UpdateLightCommandGeneric<Enlighten::DirectionalLight> {payload});
        break;
    }
    default:
    {
        Enlighten::Spotlight payload;
        Store(payload.position, position);
        Store(payload.direction, GetLightGIDirection(light));
        Store(payload.colour, GetLightGIColour(light));
        payload.range = data.m_Range;
        // Degrees become radians: 90 / 360 * 2 * pi is about 1.571.
        payload.spotAngle = data.m_SpotAngle / 360.0f * 2.0f * std::numbers::pi_v<float>;
        // Scaling the tangent of the half angle makes the inner cone's radius 0.71875 of the outer
        // one's at every distance. For 90 degrees, tan(45 degrees) = 1, and 2 * atan(0.71875) is
        // about 1.246 radians, or 71.4 degrees.
        payload.innerConeAngle = 2.0f * std::atan(std::tan(payload.spotAngle * 0.5f) * 0.71875f);
        payload.falloffTable = falloffTable;
        payload.id = ToGuid(id);
        updateManager->Enqueue(Enlighten::UpdateLightCommandGeneric<Enlighten::Spotlight> {payload});
        break;
    }
    }
    return true;
}
