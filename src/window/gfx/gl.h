#pragma once
// OpenGL 3.3 core entry points. Mesa's libGL exports every core function, so
// the prototypes are declared directly instead of loaded by hand.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>
