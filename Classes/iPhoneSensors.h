#pragma once

// The host's motion sensors: accelerometer samples into the engine's acceleration queue, and
// once per frame the gyroscope and device-motion values, all turned to the content orientation.
// The motion manager is made by the first start and lives until the stop; the gyroscope and
// device motion run only when the host's gyroscope feature is on. Main thread.
void StartHostMotionSensors();
void StopHostMotionSensors();
void PushHostMotionValues();
