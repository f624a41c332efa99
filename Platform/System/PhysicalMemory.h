#pragma once

// The device's physical memory in megabytes, computed once; 0 when it cannot be read.
int GetPhysicalMemoryMB();
