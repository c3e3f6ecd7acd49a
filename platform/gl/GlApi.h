/*
 * Keeps the renderer's OpenGL entry points in a single macro list and turns that list into a
 * struct of function pointers. The list is expanded twice with different helper macros: here to
 * declare one member per entry, and in load() to look each one up, so the members and the lookups
 * cannot drift apart. A GlApi starts with every pointer null and is ready for use only after
 * load() has returned true. If load() fails, the entries before the missing one are already filled
 * in, so a false result means the table as a whole must not be used.
 */
#pragma once
// The OpenGL functions the renderer uses, loaded at run time through the context's
// GetProcAddress. The list is the common subset of GL 3.3 core and OpenGL ES 3.0.
#include <GL/glcorearb.h>

// Each entry is X(pointer type, name without the "gl" prefix). X(PFNGLCLEARPROC, Clear) becomes
// the member "PFNGLCLEARPROC Clear = nullptr;" and, in load(), a lookup of "glClear". To add a
// function, add one line here and keep the trailing backslash, or the macro ends early. Every
// entry is required: a context that lacks just one of them makes load() fail.
// PLAT_GL_SYNC_FUNCTIONS may be defined further down because a macro body is expanded where it is
// used, not where it is written, but its definition has to come before the first use of this list.
#define PLAT_GL_FUNCTIONS(X)                                             \
  X(PFNGLGETSTRINGPROC, GetString)                                       \
  X(PFNGLGETERRORPROC, GetError)                                         \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                   \
  X(PFNGLVIEWPORTPROC, Viewport)                                         \
  X(PFNGLSCISSORPROC, Scissor)                                           \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                     \
  X(PFNGLCLEARPROC, Clear)                                               \
  X(PFNGLENABLEPROC, Enable)                                             \
  X(PFNGLDISABLEPROC, Disable)                                           \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                       \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                       \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                       \
  X(PFNGLCULLFACEPROC, CullFace)                                         \
  X(PFNGLFRONTFACEPROC, FrontFace)                                       \
  X(PFNGLCREATESHADERPROC, CreateShader)                                 \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                 \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                               \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                   \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                         \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                 \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                               \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                 \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                   \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                 \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                       \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                               \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                     \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                     \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                       \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                       \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                       \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                       \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                       \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                         \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                           \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                           \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                     \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                     \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                     \
  X(PFNGLBUFFERDATAPROC, BufferData)                                     \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                               \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                               \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)           \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                   \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                   \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                     \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                   \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                 \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)               \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                   \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                   \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                     \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                               \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                               \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                             \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                             \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                               \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                   \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                     \
  X(PFNGLFINISHPROC, Finish)                                             \
  X(PFNGLFLUSHPROC, Flush)                                               \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                           \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                           \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                     \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                 \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)           \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)             \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                         \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                         \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                   \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                           \
  PLAT_GL_SYNC_FUNCTIONS(X)

// The frame fence. Polled only (glGetSynciv), never waited on: a blocking wait takes a 64-bit
// timeout that a browser's GL binding cannot pass, and WebGL forbids it anyway. The browser
// paces frames itself, so the web build has no fence at all.
#ifdef __EMSCRIPTEN__
#define PLAT_GL_SYNC_FUNCTIONS(X)
#else
// These three entries belong together: one creates the fence, one polls it and one deletes it. In
// the browser build the macro is empty, so GlApi has no such members at all, and code that names
// them must be compiled out under the same condition.
#define PLAT_GL_SYNC_FUNCTIONS(X)                                        \
  X(PFNGLFENCESYNCPROC, FenceSync)                                       \
  X(PFNGLGETSYNCIVPROC, GetSynciv)                                       \
  X(PFNGLDELETESYNCPROC, DeleteSync)
#endif

namespace plat {

using GlProcLoader = void* (*)(const char* name);

// One table per renderer rather than process-wide pointers: calls read gl.Clear(...).
struct GlApi {
// The helper supplies its own semicolon, so the expansion below needs none. The null default gives
// a table that was never loaded a defined state, but calling through it is still undefined
// behaviour.
#define PLAT_GL_DECLARE(type, name) type name = nullptr;
  // The helper is passed by name and applied to each entry, and the list hands it on to the sync
  // list as well, so the fence members are declared by this same line. Undefining it afterwards
  // keeps the short-lived macro out of the files that include this header.
  PLAT_GL_FUNCTIONS(PLAT_GL_DECLARE)
#undef PLAT_GL_DECLARE

  // Resolves every function above; false (and the first missing name) if one is absent.
  bool load(GlProcLoader loader, const char** missing);
};

}  // namespace plat
