#pragma once

// The vertex stage of the sample's full-screen blits (GLSL ES 3 text, without its version line):
// the quad's position through the matrix, its texture coordinate handed on as vs_TEXCOORD0.
#define SAMPLE_BLIT_VERTEX_GLSL                                                                                        \
    "#ifdef VERTEX\n"                                                                                                  \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                                         \
    "in highp vec4 in_POSITION0; in highp vec2 in_TEXCOORD0; out highp vec2 vs_TEXCOORD0;\n"                           \
    "void main() { vs_TEXCOORD0 = in_TEXCOORD0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"                  \
    "#endif\n"
