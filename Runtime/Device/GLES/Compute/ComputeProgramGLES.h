/*
 * Carries a GL program name as a ComputeProgram; destroying the object does not delete the
 * program.
 */
#pragma once

#include "Runtime/Device/ComputeTypes.h"
#include "Runtime/Device/GLES/GLApiGLES.h"

// A linked GL compute program.
class ComputeProgramGLES : public ComputeProgram
{
public:
    explicit ComputeProgramGLES(GLuint program)
        : name(program)
    {
    }

    GLuint name;
};
