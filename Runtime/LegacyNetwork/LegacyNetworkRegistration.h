#pragma once

// What a program calls to have the legacy network layer: once, before the engine starts. The
// network manager (class 149) joins the class list (the global managers file fills slot 13) and
// the networking script types get their internal calls.
void RegisterLegacyNetwork();
