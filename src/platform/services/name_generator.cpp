/*
 * Picks a first name from a fixed table using the caller's Random, so equal seeds and equal
 * earlier draws give equal names.
 */
#include "platform/services/name_generator.h"

#include <array>

namespace bistro {
namespace {

// Position matters: adding, removing or reordering names changes which ones an existing seed
// yields.
constexpr std::array<std::string_view, 60> kNames = {
    "Aiko",    "Amara",  "Ana",    "Anders", "Arjun",  "Ava",   "Benjamin", "Carlos", "Chen",
    "Chloe",   "Daniel", "Dmitri", "Elena",  "Emeka",  "Emma",  "Fatima",   "Felix",  "Freya",
    "Gabriel", "Hana",   "Hassan", "Ingrid", "Isabel", "Ivan",  "Jamal",    "Javier", "Kenji",
    "Kofi",    "Lars",   "Leila",  "Liam",   "Lucia",  "Mai",   "Marco",    "Maria",  "Mateo",
    "Mei",     "Mia",    "Nadia",  "Noah",   "Olga",   "Omar",  "Priya",    "Rafael", "Ravi",
    "Rosa",    "Sakura", "Samir",  "Sofia",  "Sven",   "Tariq", "Thomas",   "Uma",    "Viktor",
    "Wei",     "Yara",   "Yusuf",  "Zainab", "Zara",   "Zoe",
};

}  // namespace

std::string_view NameGenerator::Next(Random& random) const {
  // The upper bound is exclusive, so 60 names give indexes 0 to 59.
  return kNames[static_cast<std::size_t>(random.Range(0, static_cast<int>(kNames.size())))];
}

std::size_t NameGenerator::count() { return kNames.size(); }

}  // namespace bistro
