#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Canvas/CanvasRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/RenderLoops/RenderLoopsRegistration.h"

// The canvas tests run in the cameras' test environment with the libraries up to the canvas
// registered as the player registers them.
void RegisterLibrariesAboveCamerasForTests()
{
    RegisterMeshRendering();
    RegisterRenderLoops();
    RegisterCanvas();
}
