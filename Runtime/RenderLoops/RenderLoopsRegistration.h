#pragma once

// Hands the render loops to the program: the cameras' render-loop hooks (the loop itself, the
// per-camera loop state, image effects, the skybox and the command buffers of the cameras' and
// lights' lists) and the skybox meshes' release at clean-up. Programs that draw call it where
// they call RegisterCameras, before start-up.
void RegisterRenderLoops();
