/*
 * Gives the binding tests a component to animate: a float, a bool, a nested struct, an array, a
 * float flagged 0x800000 and an int. The Transfer functions hand over each value under a text
 * name, and curves find their target by those names, joined with a dot for nested ones, as in
 * "m_Tint.g".
 */
#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Component.h"

struct ProbeTint
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    static const char* GetTypeString() { return "ProbeTint"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};

// A component with one field of each kind a curve may or may not drive.
class AnimatedFieldProbe : public Radir::Component
{
    RADIR_OBJECT_CLASS(AnimatedFieldProbe, Radir::Component, 314)

public:
    AnimatedFieldProbe(MemoryLabel label, ObjectCreationMode mode)
        : Radir::Component(label, mode)
    {
    }
    RADIR_DECLARE_RUN_TRANSFER
    // Counts the notifications animation writers send after changing fields (mode 16).
    void OnAfterLoad(AwakeFromLoadMode mode) override
    {
        if (mode == AwakeFromLoadMode(16))
            ++m_AnimatedNotifications;
        Super::OnAfterLoad(mode);
    }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_Visible, "m_Visible");
        // The bool before this takes one byte, so the stream is padded before the floats of the
        // tint follow.
        transfer.Align();
        transfer.Transfer(m_Tint, "m_Tint");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_Locked, "m_Locked", 0x800000); // not animatable
        transfer.Transfer(m_Count, "m_Count");
    }

    float m_Speed = 0.0f;
    bool m_Visible = false;
    ProbeTint m_Tint;
    dynamic_array<float> m_Weights;
    float m_Locked = 0.0f;
    int32_t m_Count = 0;
    // Left out of Transfer, so no curve can reach it by name.
    int m_AnimatedNotifications = 0;
};
