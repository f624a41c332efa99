#pragma once

#include "Runtime/Particles/Modules/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleStore;

// Texture sheet animation: the frame each particle shows, by normalized age.
class UVModule : public ParticleSystemModule
{
public:
    // Stored as "animationType".
    enum AnimationType : int32_t
    {
        WholeSheet = 0,
        SingleRow = 1, // one row of the sheet, fixed by "rowIndex" or picked per particle
    };

    UVModule()
        : ParticleSystemModule(false)
    {
    }

    void CheckConsistency();
    // The sheet position (0..1) of rows first..end-1 into out[0 ..].
    void ComputeSheetPositions(const ParticleStore& store, float* out, size_t first, size_t end) const;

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
    int32_t animationType = WholeSheet;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};
