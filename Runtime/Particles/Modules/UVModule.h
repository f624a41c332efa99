#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstdint>

// Texture sheet animation: the frame each particle shows, by normalized age.
class UVModule : public ParticleSystemModule
{
public:
    UVModule()
        : ParticleSystemModule(false)
    {
    }

    void CheckConsistency();

    static const char* GetTypeString() { return "UVModule"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }

    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = 0; // 0 whole sheet, 1 single row
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};
