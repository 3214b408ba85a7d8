#pragma once
// The tutorial steps a station or a crate ends. The station decides when (the
// stored "CurrentTutorial*" names the step running); the tutorial owns the
// step chain itself (next ids, unlocks, the hint on screen) and answers
// through this interface on its component. A scene without it simply keeps
// its stored step.
namespace bistro {

class TutorialSteps {
 public:
  virtual void EndTutorial(bool startNext) = 0;
  virtual void StartTutorial(int id, bool saveToPref) = 0;

  // The first active component in the scene implementing it; none if none.
  static TutorialSteps* Find();
  // Stored "CurrentTutorial*" (0 when not stored).
  static int StoredStep();
  // Ends the running step if it is `step`.
  static void EndIfStep(int step, bool startNext);

 protected:
  ~TutorialSteps() = default;
};

}  // namespace bistro
