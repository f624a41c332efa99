#pragma once

class ComputeProgram;

// The cell the client hands out for a compute program; the worker fills it with the real one.
struct ClientComputeProgram
{
    ComputeProgram* realProgram = nullptr;
};
