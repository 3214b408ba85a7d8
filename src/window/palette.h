#pragma once
// The colours the window draws the game in, with no assets: each pooled kind
// (every food and dish, trays, plates, banknotes, customers) its own, the
// characters by role, and stations by the kind of component that runs them.
#include <string_view>

#include "platform/core/math.h"
#include "shared/pool_types.h"

namespace bistro {

enum class Role { Cook, Helper, Customer, Rival, Other };

namespace palette {

// Strong and used by nothing else, so the cook is found at a glance (and by
// the render test).
inline constexpr Color kCook{0.10f, 0.38f, 1.00f, 1};
inline constexpr Color kHelper{0.15f, 0.75f, 0.70f, 1};
inline constexpr Color kCustomer{0.72f, 0.45f, 0.80f, 1};
inline constexpr Color kRival{0.85f, 0.15f, 0.20f, 1};
inline constexpr Color kOther{0.70f, 0.70f, 0.70f, 1};
inline constexpr Color kFloor{0.86f, 0.82f, 0.74f, 1};
inline constexpr Color kFloorLine{0.78f, 0.74f, 0.66f, 1};
inline constexpr Color kPlate{0.96f, 0.96f, 0.94f, 1};
inline constexpr Color kWalkable{0.20f, 0.85f, 0.30f, 1};
inline constexpr Color kPath{1.00f, 0.85f, 0.10f, 1};

Color ForKind(PoolTypes kind);
Color ForRole(Role role);
// A muted colour of its own for each name (a station's component type, a
// material), the same in every run.
Color ForName(std::string_view name);
// A tray's look by its material: dirty trays are darker.
Color ForTrayMaterial(std::string_view material);

}  // namespace palette
}  // namespace bistro
