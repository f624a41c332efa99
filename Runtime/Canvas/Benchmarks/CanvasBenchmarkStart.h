#pragma once

// The engine's classes with the canvas's and a recording device, started once for the program.
void StartCanvasBenchmarks();
