/*
 * Classifies kit input types by how many numbers they hold and whether these are integers. For
 * example, kSubstanceInteger3 gives 3 and true, while an image or an unknown type gives 0 and
 * false.
 */
#include "Runtime/ProceduralMaterials/SubstanceInput.h"

int GetSubstanceComponentCount(int32_t internalType)
{
    switch (internalType)
    {
    case kSubstanceFloat1:
    case kSubstanceInteger1:
        return 1;
    case kSubstanceFloat2:
    case kSubstanceInteger2:
        return 2;
    case kSubstanceFloat3:
    case kSubstanceInteger3:
        return 3;
    case kSubstanceFloat4:
    case kSubstanceInteger4:
        return 4;
    default:
        return 0;
    }
}

bool IsSubstanceIntegerType(int32_t internalType)
{
    return internalType == kSubstanceInteger1 || internalType == kSubstanceInteger2
        || internalType == kSubstanceInteger3 || internalType == kSubstanceInteger4;
}
