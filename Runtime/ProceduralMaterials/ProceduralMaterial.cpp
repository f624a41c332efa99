#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"

#include "Runtime/ObjectModel/ClassRegistry.h"

RADIR_IMPLEMENT_OBJECT_CLASS(ProceduralMaterial)

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode)
    : Radir::Material(label, mode)
{
}
