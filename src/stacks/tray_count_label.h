#pragma once
// The tray label at the service line: the count of trays waiting there, or
// the warning when there are none. The dining room's label implements it on
// its component; only the active level's runs, so the first active one in
// the scene is the level's. Without one nothing shows the count.
namespace bistro {

class TrayCountLabel {
 public:
  virtual void SetTrayCount(int count) = 0;
  virtual void ChangeText() = 0;

  static TrayCountLabel* Find();

 protected:
  ~TrayCountLabel() = default;
};

}  // namespace bistro
