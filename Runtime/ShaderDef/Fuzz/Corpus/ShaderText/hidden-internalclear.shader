Shader "Hidden/InternalClear" {
SubShader {
  ZTest Always Cull Off
  Pass {
    Program "vp" { SubProgram "gles3 " { "#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; out lowp vec4 vs_COLOR0;
void main() { vs_COLOR0 = in_COLOR0; gl_Position = in_POSITION0; }
#endif
#ifdef FRAGMENT
in lowp vec4 vs_COLOR0; out lowp vec4 color;
void main() { color = vs_COLOR0; }
#endif
" } }
    Program "fp" { SubProgram "gles3 " { "#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; out lowp vec4 vs_COLOR0;
void main() { vs_COLOR0 = in_COLOR0; gl_Position = in_POSITION0; }
#endif
#ifdef FRAGMENT
in lowp vec4 vs_COLOR0; out lowp vec4 color;
void main() { color = vs_COLOR0; }
#endif
" } }
  }
}
Fallback Off
}
