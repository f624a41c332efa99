/*
 * Overwrites uv1 of each vertex in the helper with that vertex's x and y as they stand when the
 * effect runs, so an effect that moves vertices later does not change the copy.
 */
#include "ScriptApi/Widgets/Effects/PositionAsUV1.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Text/UIVertex.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
void PositionAsUV1::ModifyMesh(VertexHelper* helper)
{
    // One buffer serves the whole loop, and fields other than uv1 are written back as they were
    // read.
    UIVertex vertex {};
    for (int32_t i = 0; i < helper->get_currentVertCount(); ++i)
    {
        helper->ReadVertex(vertex, i);
        // z is dropped: a vertex at (3, -2, 5) gets 3 and -2.
        vertex.uv1 = {vertex.position.x, vertex.position.y};
        helper->WriteVertex(vertex, i);
    }
}

RADIR_MANAGED_CLASS(PositionAsUV1, BaseMeshEffect, kWidgetsNamespace, "PositionAsUV1")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Effects/Position As UV1", 16>);
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD_AS("ModifyMesh", static_cast<void (PositionAsUV1::*)(VertexHelper*)>(&PositionAsUV1::ModifyMesh))
        .Override();
}
} // namespace RadirEngine::UI
