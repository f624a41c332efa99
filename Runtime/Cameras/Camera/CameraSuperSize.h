#pragma once

// The super-size steps of screenshots over the cameras and textures: the on-screen cameras'
// viewports and every texture's mip bias are saved (textures sharpened for the factor, the
// anisotropic limits raised to 16), each tile moves the cameras' projections by its sub-pixel,
// and the end puts everything back. Installed into the screenshot services by the cameras'
// module. Main thread, inside a capture.
void InstallCameraSuperSizeServices();

void BeginCameraSuperSize(int factor);
void JitterCamerasForTile(int column, int row, int factor);
void EndCameraSuperSize();
