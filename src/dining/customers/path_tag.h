#pragma once
// Beside a customer path's spline: which of the customer paths it is.
#include "platform/core/scene.h"
#include "platform/path/spline_path.h"
#include "shared/path_types.h"

namespace bistro {

class PathTag : public Component {
  BISTRO_COMPONENT(PathTag)

 public:
  PathTypes pathType = PathTypes::First;

  void Describe(FieldVisitor& v) override { Field(v, "pathType", pathType); }
};

// The tag beside `path`; none for a spline that carries no tag.
inline const PathTag* PathTagOf(const SplinePath& path) { return path.gameObject().GetComponent<PathTag>(); }

}  // namespace bistro
