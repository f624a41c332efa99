#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"

// The meta pass draws mesh renderers.
void RegisterLibrariesAboveCamerasForTests()
{
    RegisterMeshRendering();
}
