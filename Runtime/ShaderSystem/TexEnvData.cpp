#include "Runtime/ShaderSystem/TexEnvData.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

const char* GetTextureDimensionName(int32_t dimension)
{
    static constexpr const char* kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= kTexDimAny ? kNames[dimension] : "unknown";
}

void TexEnvData::SetTexture(int32_t newTextureID, int32_t newDimension, int32_t propertyName)
{
    textureID = newTextureID;
    dimension = newDimension;
    if (newTextureID == 0 && newDimension == kTexDimNone)
        return;
    if (declaredDimension != kTexDimAny && declaredDimension != newDimension)
    {
        const CoreString message
            = FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                GetTextureDimensionName(newDimension), GetTextureDimensionName(declaredDimension),
                FastPropertyName::GetName(propertyName));
        WriteLogEntry(message.c_str(), 0, __FILE_NAME__, __LINE__, kLogModeError, 0);
    }
}
