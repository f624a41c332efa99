#include "Runtime/Cameras/Tests/CamerasTestSupport.h"

// The cameras' own tests run without the renderers and render loops above them: a camera renders
// through the missing hooks, so it only clears its target.
void RegisterLibrariesAboveCamerasForTests()
{
}
