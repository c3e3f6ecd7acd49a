#pragma once
// The passenger queue on the dock: builds it, sends the front passenger, moves everybody one
// place forward and adds passengers at the back while the level has some left.
#include <vector>

#include "engine/scene/GameObject.h"

class PersonGenerator : public eng::Behaviour<PersonGenerator> {
 public:
  static constexpr const char* TypeName = "PersonGenerator";
  static eng::Ref<PersonGenerator> instance;

  std::vector<eng::Ref<eng::GameObject>> personToGenerate;
  std::vector<eng::Ref<eng::GameObject>> personCoinToGenerate;
  std::vector<eng::Ref<eng::GameObject>> Pessengers;
  float personOffset = 1;
  int turnAtNumber = 4;
  int intialPessengerCount = 10;
  float timeNeededToJump = 0.2f;
  float timerJumpReseter = 0;
  glm::vec3 zipOffset{0.f};
  int turnAtNumberZip = 4;
  int intialPessengerCountZip = 10;
  eng::Ref<eng::GameObject> jumpArea;
  eng::Ref<eng::GameObject> jumpAreaZip;
  int personsInLevel = 0;

  void Awake() override { instance = ref<PersonGenerator>(); }
  void Start() override;
  void OnDestroy() override {
    if (instance.raw() == this) instance.reset();
  }
  void fields(eng::Fields& f) override;
  void methods(eng::Methods& m) override;

  void GenearateNewCharacters();
  void UnlockNewCharacters();
  void GeneratePersons(bool isContinueGame, int numberToGenerate);
  void MovePerson();
  void MovePersonRow();

  // The local position of queue index i, with the stage heights where they apply.
  glm::vec3 QueuePosition(int i, float templateY) const;
  int newPersonLooopForTest() const { return newPersonLooop; }

 private:
  eng::GameObject* ChooseTemplate();
  bool StageLevel() const;
  eng::GameObject& Place(eng::GameObject& tmpl, int index);

  bool previouseWasZip = false;
  int backupintialPessengerCount = 0;
  int backupturnAtNumber = 0;
  int newPersonLooop = 0;
};
