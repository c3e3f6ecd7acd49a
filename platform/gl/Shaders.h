#pragma once
// The renderer's shaders, written once for GLSL 330 core and GLSL ES 300: only the first line
// differs, chosen by shaderSource().
#include <string>

namespace plat {

enum class ShaderStage { Vertex, Fragment };

struct ShaderPair {
  const char* name;
  const char* vertex;
  const char* fragment;
  const char* defines = "";  // put before both bodies
};

extern const ShaderPair kMeshShader;
// The same for opaque shapes: the colour without its alpha.
extern const ShaderPair kOpaqueMeshShader;
// The mesh shader drawing each instance's colour as it is (the visibility id pass).
extern const ShaderPair kFlatMeshShader;
extern const ShaderPair kSkyShader;
extern const ShaderPair kParticleShader;
// One per UiPass, in its order.
extern const ShaderPair kUiShaders[];
// The same with each pixel tested against the quad's clip rectangle (turned quads only).
extern const ShaderPair kUiClipShaders[];
extern const ShaderPair kPresentShader;

std::string shaderSource(const char* body, bool gles, const char* defines = "");

}  // namespace plat
