#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Fonts/FontsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Platform/iOS/SystemFontLookup.h"
#include "Runtime/RenderLoops/RenderLoopsRegistration.h"

// The font tests run in the cameras' test environment with the libraries up to the fonts
// registered as the player registers them, and the host's font lookup over fontconfig.
void RegisterLibrariesAboveCamerasForTests()
{
    RegisterMeshRendering();
    RegisterRenderLoops();
    RegisterFonts();
    InstallSystemFontLookup();
}
