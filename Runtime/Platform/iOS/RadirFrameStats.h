#pragma once

// What a present reports to the host is the graphics device's frame report.
#include "Runtime/Device/GfxDeviceStats.h"
