#pragma once
// Component types by name, for scene files, dumps and template copies. Types
// register during static initialisation; from the first world on the registry
// is only read, so worlds on several threads share it safely.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.h"

namespace bistro {

class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  static ComponentRegistry& Get();

  void Add(std::string_view name, Factory f);
  // None when the name is unknown.
  std::unique_ptr<Component> Create(std::string_view name) const;
  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;  // sorted
  // No more types from here on.
  void Seal() { sealed_.store(true, std::memory_order_relaxed); }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
  std::atomic<bool> sealed_{false};
};

template <class T>
bool RegisterComponentType() {
  ComponentRegistry::Get().Add(T::kTypeName, []() -> std::unique_ptr<Component> {
    return std::make_unique<T>();
  });
  return true;
}

// In the component's .cpp: BISTRO_REGISTER_COMPONENT(PlayerController)
#define BISTRO_REGISTER_COMPONENT(T) \
  [[maybe_unused]] static const bool bistro_registered_##T = ::bistro::RegisterComponentType<T>()

}  // namespace bistro
