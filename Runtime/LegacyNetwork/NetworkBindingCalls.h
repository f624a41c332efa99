#pragma once

// The internal calls of the networking script types (BitStream, NetworkPlayer, NetworkViewID,
// NetworkMessageInfo), over the network manager and the state packer a BitStream holds during
// its callback. RegisterLegacyNetwork hands the table to the bridge.
void RegisterNetworkBindingCalls();
