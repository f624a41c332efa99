Shader "Sprites/Default" {
Properties {
  [PerRendererData] _MainTex ("Sprite Texture", 2D) = "white" {}
  _Color ("Tint", Color) = (1,1,1,1)
}
SubShader {
  Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
  Cull Off Lighting Off ZWrite Off Blend One OneMinusSrcAlpha
  Pass {
    Program "vp" { SubProgram "gles3 " { "#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; in highp vec2 in_TEXCOORD0;
out lowp vec4 vs_COLOR0; out highp vec2 vs_TEXCOORD0;
void main() { vs_COLOR0 = in_COLOR0 * _Color; vs_TEXCOORD0 = in_TEXCOORD0;
  gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
precision mediump float; uniform sampler2D _MainTex;
in lowp vec4 vs_COLOR0; in highp vec2 vs_TEXCOORD0; out vec4 color;
void main() { color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0; color.rgb *= color.a; }
#endif
" } }
    Program "fp" { SubProgram "gles3 " { "#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
in highp vec4 in_POSITION0; in lowp vec4 in_COLOR0; in highp vec2 in_TEXCOORD0;
out lowp vec4 vs_COLOR0; out highp vec2 vs_TEXCOORD0;
void main() { vs_COLOR0 = in_COLOR0 * _Color; vs_TEXCOORD0 = in_TEXCOORD0;
  gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
precision mediump float; uniform sampler2D _MainTex;
in lowp vec4 vs_COLOR0; in highp vec2 vs_TEXCOORD0; out vec4 color;
void main() { color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0; color.rgb *= color.a; }
#endif
" } }
  }
}
Fallback Off
}
