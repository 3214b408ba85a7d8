/*
 * Turns pooled kinds, roles and names into colours with pure functions that share no state. Kinds
 * and roles are looked up in fixed tables, with the grey kOther for a value that has no case.
 * Free-form names are hashed to a hue that Hsv converts, and a tray's colour starts from its entry
 * in the kind table.
 */
#include "window/palette.h"

#include <cmath>
#include <cstdint>

namespace bistro::palette {

namespace {

// Hue counts in turns and wraps, so 1.25 equals 0.25. The circle has six sectors: h = 0.5, s =
// 0.45, v = 0.62 gives i = 3, f = 0 and the cyan {0.341, 0.62, 0.62}.
Color Hsv(float h, float s, float v) {
  h = h - std::floor(h);
  float i = std::floor(h * 6);
  float f = h * 6 - i;
  float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

}  // namespace

Color ForKind(PoolTypes kind) {
  switch (kind) {
    case PoolTypes::Potato: return {0.80f, 0.65f, 0.35f, 1};
    case PoolTypes::Meat: return {0.70f, 0.22f, 0.20f, 1};
    case PoolTypes::Tomato: return {0.93f, 0.18f, 0.12f, 1};
    case PoolTypes::Orange: return {1.00f, 0.55f, 0.05f, 1};
    case PoolTypes::Hamburger: return {0.62f, 0.38f, 0.16f, 1};
    case PoolTypes::Pizza: return {0.98f, 0.78f, 0.30f, 1};
    case PoolTypes::Taco: return {0.95f, 0.85f, 0.45f, 1};
    case PoolTypes::Nachos: return {0.98f, 0.90f, 0.10f, 1};
    case PoolTypes::Pepper: return {0.25f, 0.70f, 0.15f, 1};
    case PoolTypes::MexicanSoup: return {0.80f, 0.35f, 0.10f, 1};
    case PoolTypes::Quesedilla: return {0.90f, 0.70f, 0.55f, 1};
    case PoolTypes::Watermelon: return {0.95f, 0.35f, 0.50f, 1};
    case PoolTypes::Tray: return {0.55f, 0.60f, 0.62f, 1};
    case PoolTypes::FoodBox: return {0.60f, 0.45f, 0.30f, 1};
    case PoolTypes::Customer: return kCustomer;
    case PoolTypes::MoneyPrefab: return {0.30f, 0.72f, 0.30f, 1};
    case PoolTypes::Plate:
    case PoolTypes::PlateReady: return kPlate;
    case PoolTypes::TakeAwayBag: return {0.65f, 0.50f, 0.32f, 1};
    case PoolTypes::PvPOrder: return {0.85f, 0.15f, 0.20f, 1};
    default: return kOther;
  }
}

Color ForRole(Role role) {
  switch (role) {
    case Role::Cook: return kCook;
    case Role::Helper: return kHelper;
    case Role::Customer: return kCustomer;
    case Role::Rival: return kRival;
    default: return kOther;
  }
}

Color ForName(std::string_view name) {
  // FNV-1a: stable across runs and machines, unlike std::hash.
  uint32_t h = 2166136261u;
  // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
  // change the hash between platforms.
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return Hsv(static_cast<float>(h % 360) / 360.0f, 0.45f, 0.62f);
}

Color ForTrayMaterial(std::string_view material) {
  Color clean = ForKind(PoolTypes::Tray);
  // Just these two spellings count as dirty. The tray's {0.55, 0.60, 0.62} then becomes about
  // {0.50, 0.40, 0.22}, a brown.
  if (material.find("Dirty") != std::string_view::npos || material.find("dirty") != std::string_view::npos)
    return {clean.r * 0.55f + 0.2f, clean.g * 0.5f + 0.1f, clean.b * 0.35f, 1};
  return clean;
}

}  // namespace bistro::palette
