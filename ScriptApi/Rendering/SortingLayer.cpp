/*
 * Registers the sorting layer struct with its private id, and answers static lookups from an id to
 * a drawing position by asking the engine.
 */
#include "ScriptApi/Rendering/SortingLayer.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
int32_t SortingLayer::GetLayerValueFromID(int32_t id)
{
    return RADIR_INTERNAL_CALL(int32_t(*)(int32_t), "RadirEngine.SortingLayer::GetLayerValueFromID(System.Int32)")(id);
}

RADIR_MANAGED_STRUCT(SortingLayer, "RadirEngine", "SortingLayer")
{
    RADIR_FIELD(m_Id).Private();
    RADIR_METHOD(GetLayerValueFromID);
}
} // namespace RadirEngine
