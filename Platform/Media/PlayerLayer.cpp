/*
 * Gives the gravity names one definition; a new layer starts with ResizeAspect.
 */
#include "Platform/Media/PlayerLayer.h"

const char* const kLayerVideoGravityResizeAspect = "ResizeAspect";
const char* const kLayerVideoGravityResizeAspectFill = "ResizeAspectFill";
