#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector4.h"

#include <cstdint>

namespace RadirEngine
{
struct Texture;

// A shader asset; its statics give property ids and the global properties every shader sees. A name form looks its id
// up on every call; scripts that set a property each frame keep the id.
struct Shader : Object
{
    // -1 for a null name; the same name always gives the same id.
    static int32_t PropertyToID(managed::String* name);

    static void SetGlobalColorByName(managed::String* propertyName, Color color);
    static void SetGlobalColorById(int32_t nameID, Color color);
    // The vector's four floats stored as a colour's: one kind of property in the global sheet.
    static void SetGlobalVectorById(int32_t nameID, Vector4 vec);
    static void SetGlobalFloatByName(managed::String* propertyName, float value);
    static void SetGlobalFloat(int32_t nameID, float value);
    static void SetGlobalTexture(int32_t nameID, Texture* tex);

    static void INTERNAL_CALL_SetGlobalColor(int32_t nameID, Color* color);
};
RADIR_MANAGED_TYPE(Shader);
} // namespace RadirEngine
