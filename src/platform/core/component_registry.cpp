/*
 * Maps type names to factories in one process-wide registry, filled by static initialisers and
 * read by Create, Has and Names.
 */
#include "platform/core/component_registry.h"

#include "platform/core/assert.h"

namespace bistro {

ComponentRegistry& ComponentRegistry::Get() {
  // Built on the first call, so a registration from another .cpp finds it ready whatever order the
  // static initialisers run in.
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(std::string_view name, Factory f) {
  BISTRO_ASSERT(!sealed_.load(std::memory_order_relaxed),
                "component types register at static initialisation, before any world exists");
  BISTRO_ASSERT(factories_.find(name) == factories_.end(), "two component types of one name");
  factories_[std::string(name)] = f;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  auto it = factories_.find(name);
  if (it == factories_.end()) return nullptr;
  return it->second();
}

bool ComponentRegistry::Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  // The map iterates in key order, which is what makes the result sorted.
  for (auto& [k, v] : factories_) out.push_back(k);
  return out;
}

}  // namespace bistro
