#pragma once
// The clean and the dirty look of a tray, as the tables' purchase zones hold
// them. The tray stations take their looks from a table: their own (found on
// the station or above it) or the first one in the scene. The table purchase
// zone implements this on its component; in a scene without one, the stations
// keep the looks authored on them.
#include <string>

namespace bistro {

class GameObject;
class Scene;

class TrayLooks {
 public:
  virtual std::string ReturnDirty() const = 0;
  virtual std::string ReturnClean() const = 0;

  // The looks on `obj` or one of its parents; none if there are none.
  static TrayLooks* Above(const GameObject& obj);
  // The first active component in the scene holding looks; none if none.
  static TrayLooks* First(const Scene& scene);

 protected:
  ~TrayLooks() = default;
};

}  // namespace bistro
