#pragma once

// Fills the screenshot services with the device's read-back and the image library's PNG
// writing; the super-size steps belong to the cameras and textures. Main thread, before the
// first frame.
void InstallScreenshotDeviceServices();
