#pragma once

#include <cstdint>

// The names of the device's built-in shader parameters. A built-in name's index is its position
// in its table; the property-name registry turns it into a tagged id (see FastPropertyName) and
// the device keeps one value per index. Aliases map to an existing index and are never returned
// by the by-index lookups.
constexpr int kBuiltinPerDrawMatrixCount = 6;
constexpr int kBuiltinVectorCount = 118;
constexpr int kBuiltinMatrixCount = 17;
constexpr int kBuiltinTextureCount = 24;
constexpr int kShaderChannelCount = 8;

// Sorted indices for the lookups; idempotent. The property-name registry calls it at start-up
// and DestroyBuiltinParamNames at shut-down. Lookups also answer, by a plain scan, outside that
// time.
void InitBuiltinParamNames();
void DestroyBuiltinParamNames();

// Exact, case-sensitive search of one table (names, then aliases).
bool FindBuiltinVector(const char* name, int& index);
bool FindBuiltinMatrix(const char* name, int& index);
bool FindBuiltinTexture(const char* name, int& index);
bool FindBuiltinPerDrawMatrix(const char* name, int& index);

// The primary name at an index; null outside the table, since indices come from tagged ids in
// shader data.
const char* GetBuiltinVectorName(int index);
const char* GetBuiltinMatrixName(int index);
const char* GetBuiltinTextureName(int index);
const char* GetBuiltinPerDrawMatrixName(int index);

// "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT" (0-7),
// compared after upper-casing the name; -1 for any other name.
int GetShaderChannelFromName(const char* name);
