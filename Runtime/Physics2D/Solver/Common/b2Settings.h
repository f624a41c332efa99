#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>

// Constants of the 2D solver that stay fixed at compile time; the limits that the project's 2D
// settings may change live in Box2DTunables.

constexpr float b2Epsilon = FLT_EPSILON;
constexpr float b2Pi = 3.14159265359f;
constexpr float b2TwoPi = 6.2831855f;

// Collision and constraint tolerance.
constexpr float b2LinearSlop = 0.005f;
constexpr float b2AngularSlop = 0.03490659f;
constexpr float b2AABBMargin = 0.1f;
constexpr float b2AABBMultiplier = 2.0f;
constexpr int b2MaxPolygonVertices = 8;
constexpr int b2MaxManifoldPoints = 2;

// Heap entry points: the engine allocator under the 2D physics label.
void* b2Alloc(int32_t size);
void b2Free(void* memory);

// Prints to standard output; the joints' description dumps use it.
void b2Log(const char* format, ...);
