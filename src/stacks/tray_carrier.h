#pragma once
// A helper who carries trays between stations: a tray carrier ("TrayHelper")
// from the pile to the service line, a dish carrier ("DishHelper") from the
// tables to the dishwasher. The stations ask it only for its carry stack; the
// helper implements this on its component.
namespace bistro {

class GameObject;
class TypedStack;

class TrayCarrier {
 public:
  virtual TypedStack* TrayStack() = 0;

  // The carrier on the body or on one of its parents; none if there is none.
  static TrayCarrier* On(const GameObject& body);

 protected:
  ~TrayCarrier() = default;
};

}  // namespace bistro
