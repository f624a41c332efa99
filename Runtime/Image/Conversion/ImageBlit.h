#pragma once

#include "Runtime/Image/ImageReference.h"

// The paths of ImageReference::BlitImage, one per file; each expects views with data.
// Float or half pixels on either side (modes 0-2).
void BlitImageFloatingPoint(const ImageReference& destination, const ImageReference& source, BlitMode mode);
// Mode 3: cubic resampling through the image-resize library.
void BlitImageHighQuality(const ImageReference& destination, const ImageReference& source);
// 16.16 start and step of one axis for the point (mode 1) and bilinear (mode 2) samplers.
void ComputeBlitSteps(BlitMode mode, int32_t sourceSize, int32_t destinationSize, uint64_t& start, uint64_t& step);
