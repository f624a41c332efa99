#pragma once

#include <string>

struct ifaddrs;

// This device's IPv4 addresses. The outside address whose route names the outgoing interface is
// a setting, empty by default: without it the interface list answers.
void SetLocalIPProbeAddress(const std::string& address);
// The outgoing interface's address, else the first listed address, else "0.0.0.0".
std::string GetLocalIP();
// Up to 10 addresses of interfaces that are up, the loopback address left out, each a NUL-padded
// 16-character text in the 160-byte buffer (zeroed first). The count.
int GetLocalIPAddresses(char (&addresses)[160]);
// The same over a given interface list.
int FillLocalIPAddresses(const ifaddrs* list, char (&addresses)[160]);
