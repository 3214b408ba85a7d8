#pragma once
// Every unit of money earned is also experience. The experience counter lives
// with the player, above the wallet, so the wallet finds it through
// Seam<ExperienceCounter>; with none provided, gains are money only.
namespace bistro {

class ExperienceCounter {
 public:
  // `isLocal` as the wallet got it: only memory changes, the caller stores later.
  virtual void AddExp(int exp, bool isLocal) = 0;

 protected:
  ~ExperienceCounter() = default;
};

}  // namespace bistro
