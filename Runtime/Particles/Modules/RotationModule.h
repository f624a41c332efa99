#pragma once

#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleStore;

// What the two rotation modules add to the rotational speeds of rows [first, end): per axis its
// own curve with separateAxes, else "curve" on every axis the store keeps; read at the normalized
// age, or (bySpeed) at the speed mapped through range. Each row's sign reverses with the
// probability randomizeRotationDirection.
void AddRotationalSpeeds(ParticleStore& store, size_t first, size_t end, float randomizeRotationDirection,
    const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& curve, bool separateAxes, uint32_t curveSalt,
    const Vector2f* bySpeedRange);

// The fields both rotation modules store first: "x", "y", "curve" (z, or every axis without
// separate axes) and "separateAxes", aligned.
template<class TransferFunction>
void TransferRotationFields(TransferFunction& transfer, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& curve, bool& separateAxes)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(curve, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

// Rotation over lifetime: angular speed by normalized age, per axis or about z only.
class RotationModule : public ParticleSystemModule
{
public:
    RotationModule()
        : ParticleSystemModule(false)
    {
    }

    void Update(ParticleStore& store, size_t first, size_t end, float randomizeRotationDirection) const;
    // Adds to every row the rotation its spin produced from birth to its age: x, y and z with
    // separateAxes, else z alone.
    void ApplyClosedForm(ParticleStore& store, float randomizeRotationDirection) const;

    static const char* GetTypeString() { return "RotationModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        TransferRotationFields(transfer, x, y, curve, separateAxes);
    }

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes = false;
};
