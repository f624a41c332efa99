/*
 * Records a texture assignment in a property, then compares its dimension with the declared one
 * and logs a mismatch with both dimensions spelled out.
 */
#include "Runtime/ShaderSystem/TexEnvData.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

const char* GetTextureDimensionName(int32_t dimension)
{
    static constexpr const char* kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    // The enum's values index the names, so 4 gives "cubemap", while -1 or 6 gives "unknown"
    // instead of reading outside the array.
    return dimension >= 0 && dimension <= kTexDimAny ? kNames[dimension] : "unknown";
}

void CheckTextureDimension(int32_t declared, int32_t assigned, int32_t textureID, int32_t propertyName)
{
    // Id 0 alone is not enough to skip the check: id 0 with dimension 2D on a property declared as
    // a cube is still reported.
    if (textureID == 0 && assigned == kTexDimNone)
        return;
    if (declared != kTexDimAny && declared != assigned)
    {
        const CoreString message
            = FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                GetTextureDimensionName(assigned), GetTextureDimensionName(declared), FastPropertyName::GetName(propertyName));
        WriteLogEntry(message.c_str(), 0, __FILE_NAME__, __LINE__, kLogModeError, 0);
    }
}

void TexEnvData::SetTexture(int32_t newTextureID, int32_t newDimension, int32_t propertyName)
{
    textureID = newTextureID;
    dimension = newDimension;
    CheckTextureDimension(declaredDimension, newDimension, newTextureID, propertyName);
}
