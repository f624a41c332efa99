#pragma once

// The host's motion sensors: accelerometer samples into the engine's acceleration queue, and
// once per frame the gyroscope and device-motion values, all turned to the content orientation.
// This machine has no motion hardware: nothing is sampled, and each frame pushes zero rates and
// the upright attitude turned to the orientation. Main thread.
void StartHostMotionSensors();
void StopHostMotionSensors();
void PushHostMotionValues();
