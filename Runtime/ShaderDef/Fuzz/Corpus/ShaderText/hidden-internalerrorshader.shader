Shader "Hidden/InternalErrorShader" {
SubShader {
  Pass {
    Program "vp" { SubProgram "gles3 " { "#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 in_POSITION0;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
out lowp vec4 color;
void main() { color = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
" } }
    Program "fp" { SubProgram "gles3 " { "#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 in_POSITION0;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
out lowp vec4 color;
void main() { color = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
" } }
  }
}
Fallback Off
}
