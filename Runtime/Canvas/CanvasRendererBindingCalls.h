#pragma once

// Registers the "RadirEngine.CanvasRenderer::..." internal calls.
void RegisterCanvasRendererBindingCalls();
