#pragma once
// The tags on physics bodies and trigger zones that zone rules test, spelled
// once. A body's tag says who it is: the player, the versus opponent, a helper
// by job, a customer's colliders, the versus zones, food boxes and dishes.
#include <string_view>

namespace bistro::Tags {

inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kPvPPlayer = "PvPPlayer";

// Staff, by job.
inline constexpr std::string_view kTrayHelper = "TrayHelper";
inline constexpr std::string_view kDishHelper = "DishHelper";
inline constexpr std::string_view kFoodHelper = "FoodHelper";
inline constexpr std::string_view kPotHelper = "PotHelper";
inline constexpr std::string_view kCookHelper = "CookHelper";

// A customer and the zones it meets on its way.
inline constexpr std::string_view kCustomer = "Customer";
inline constexpr std::string_view kTrayCustomerCollider = "TrayCustomerCollider";
inline constexpr std::string_view kServiceAreaCustomerCol = "ServiceAreaCustomerCol";
inline constexpr std::string_view kMoneyStackManager = "MoneyStackManager";
inline constexpr std::string_view kLastPos = "lastPos";

inline constexpr std::string_view kMoneyCollectTrigger = "MoneyCollectTrigger";

// The versus mode.
inline constexpr std::string_view kPvPArea = "PvPArea";
inline constexpr std::string_view kMyPvpCusTrigger = "myPvpCusTrigger";
inline constexpr std::string_view kOpponentPvPCusTrigger = "opponentPvPCusTrigger";
inline constexpr std::string_view kPvpCustomerPooler = "pvpCustomerPooler";

// Mini-events.
inline constexpr std::string_view kEscapePos = "EscapePos";
inline constexpr std::string_view kSmoke = "Smoke";

// On carried objects.
inline constexpr std::string_view kFoodBox = "FoodBox";
inline constexpr std::string_view kPlateReady = "PlateReady";

}  // namespace bistro::Tags
