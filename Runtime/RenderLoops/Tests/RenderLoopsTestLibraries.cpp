#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/RenderLoops/RenderLoopsRegistration.h"

// The render loops' tests run in the cameras' test environment with the renderers and the loops
// registered as the player registers them.
void RegisterLibrariesAboveCamerasForTests()
{
    RegisterMeshRendering();
    RegisterRenderLoops();
}
