#pragma once

// What a program calls to have canvases: once, before the engine starts. The Canvas and
// CanvasGroup classes join the engine's class list (the canvas's class initialisation fills the
// player loop's canvas hooks), their internal calls the script bridge's, and the rect-transform
// utility gets the canvas's pixel snapping.
void RegisterCanvas();
