#pragma once

// The engine's version text, as stored in serialized files and archives.
inline constexpr const char* kRadirVersion = "5.3.4p5";
// The version text with the build revision, as printed at engine start-up.
inline constexpr const char* kRadirVersionWithRevision = "5.3.4p5 (83b1f50dd5b8)";
