/*
 * Registers MeshRenderer as a component; its behaviour is defined inline.
 */
#include "platform/present/mesh_renderer.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MeshRenderer);

}  // namespace bistro
