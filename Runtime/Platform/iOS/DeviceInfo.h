#pragma once

// What the engine learns about the device. Text answers are copies kept for the process; each
// is computed on the first call that finds a value (a call that finds none answers null and the
// next call tries again). Main thread.

// The platform's advertising identifier (the one of zeros while tracking is limited, as it is
// by default here); null when the platform has none.
const char* GetAdvertisingIdentifier();
bool IsAdvertisingTrackingEnabled();
const char* GetVendorIdentifier();
// The identifier the engine reports for the device: the vendor identifier.
const char* GetDeviceIdentifier();
const char* GetSystemName();
const char* GetSystemVersion();
// The hardware model text, such as "iPhone7,2".
const char* GetDeviceModel();
int QueryProcessorCount();
// The first preferred language tag ("en-GB").
const char* GetPreferredLanguage();

// Device generation code of the model text: 0 when not recognised; kept once non-zero.
int GetDeviceGeneration();
// Generations 27 and 30.
bool DeviceSupportsStylus();
// Dots per inch by generation; kept once computed, 0 included.
float GetScreenDPI();

// The rules behind the two answers above.
int DeviceGenerationFromModel(const char* model);
float ScreenDPIForGeneration(int generation);

// Registers "RadirEngine.iOS.Device::get_generation" with the build's internal calls; before
// the scripting runtime starts.
void RegisterDeviceInternalCalls();
