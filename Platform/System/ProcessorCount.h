#pragma once

// Number of processors of the device; never 0.
int GetProcessorCount();
