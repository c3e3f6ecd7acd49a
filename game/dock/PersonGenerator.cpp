/*
 * Keeps the passengers as children of this object, in queue order from the front.
 * GenearateNewCharacters applies the normal or zip layout, refills the template list and has
 * GeneratePersons place the line. After that MovePerson, called directly or through the timer in
 * MovePersonRow, sends off the front child, shifts the others by one index and fills the back from
 * personsInLevel. Start must have saved the normal layout before a zip layout is left.
 */
#include "game/dock/PersonGenerator.h"

#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/core/GamePreferences.h"
#include "game/core/LevelProgression.h"
#include "game/dock/PassengerAnimation.h"
#include "game/world/SceneType.h"
#include "game/world/WorldGenerator.h"

eng::Ref<PersonGenerator> PersonGenerator::instance;

void PersonGenerator::fields(eng::Fields& f) {
  f("personCoinToGenerate", personCoinToGenerate, {.minCount = 1});
  f("personOffset", personOffset, {.min = 0.01});
  f("turnAtNumber", turnAtNumber, {.min = 0});
  f("intialPessengerCount", intialPessengerCount, {.min = 1});
  f("timeNeededToJump", timeNeededToJump, {.min = 0.01});
  f("zipOffset", zipOffset);
  f("turnAtNumberZip", turnAtNumberZip, {.min = 0});
  f("intialPessengerCountZip", intialPessengerCountZip, {.min = 1});
  f("jumpArea", jumpArea, {.required = true});
  f("jumpAreaZip", jumpAreaZip);
}

void PersonGenerator::methods(eng::Methods& m) {
  m("GenearateNewCharacters", &PersonGenerator::GenearateNewCharacters);
  m("UnlockNewCharacters", &PersonGenerator::UnlockNewCharacters);
  m("MovePerson", &PersonGenerator::MovePerson);
  m("MovePersonRow", &PersonGenerator::MovePersonRow);
}

void PersonGenerator::Start() {
  backupintialPessengerCount = intialPessengerCount;
  backupturnAtNumber = turnAtNumber;
}

bool PersonGenerator::StageLevel() const {
  WorldGenerator* wg = WorldGenerator::instance.get();
  GameManager* gm = GameManager::instance.get();
  return wg && wg->currentSceneType && wg->currentSceneType->stageForPassengers && !wg->usingZipLine &&
         !(gm && gm->isBonusLevel);
}

glm::vec3 PersonGenerator::QueuePosition(int i, float y) const {
  if (StageLevel()) {
    if (i <= 4)
      y = 1.76f;
    else if (i == 5)
      y = 1.69f;
    else if (i == 6)
      y = 0.58f;
  }
  // The line is L-shaped: along -X up to index turnAtNumber, then along +Z. With personOffset 1
  // and turnAtNumber 4, index 3 is at (-3, y, 0) and index 6 at (-4, y, 2).
  const int c = turnAtNumber;
  if (i <= c) return {-personOffset * static_cast<float>(i), y, 0.f};
  return {-personOffset * static_cast<float>(c), y, personOffset * static_cast<float>(i - c)};
}

eng::GameObject* PersonGenerator::ChooseTemplate() {
  eng::Random& r = engine().random;
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->isBonusLevel && !personCoinToGenerate.empty())
    return personCoinToGenerate[static_cast<size_t>(r.Range(0, static_cast<int>(personCoinToGenerate.size())))].get();
  const int n = static_cast<int>(personToGenerate.size());
  if (n == 0) return nullptr;
  // One pick from the first two templates is followed by n - 1 picks from the rest. With five
  // templates the counter is set to 2, climbs through 3, 4 and 5, and wraps to 0 on reaching 6,
  // which makes four such picks.
  if (newPersonLooop >= 2 && n > 2) {
    eng::GameObject* t = personToGenerate[static_cast<size_t>(r.Range(2, n))].get();
    ++newPersonLooop;
    if (newPersonLooop > n) newPersonLooop = 0;
    return t;
  }
  eng::GameObject* t = personToGenerate[static_cast<size_t>(r.Range(0, std::min(n, 2)))].get();
  newPersonLooop = n >= 3 ? 2 : 0;
  return t;
}

eng::GameObject& PersonGenerator::Place(eng::GameObject& tmpl, int i) {
  eng::GameObject& p = scene().Instantiate(tmpl, &transform());
  p.transform.setLocalPosition(QueuePosition(i, tmpl.transform.localPosition().y));
  if (i <= turnAtNumber)
    p.transform.setLocalEulerAngles({0.f, 270.f, 0.f});
  else
    p.transform.setEulerAngles({0.f, 1.f, 0.f});
  return p;
}

void PersonGenerator::UnlockNewCharacters() {
  personToGenerate.clear();
  LevelProgression* lp = LevelProgression::instance.get();
  if (!lp) return;
  const int world = GamePreferences::GetCurrentWorld();
  for (size_t i = 0; i < lp->characterSkins.size(); ++i) {
    Skins* s = lp->characterSkins[i].get();
    if (!s || !s->skinTemplate) continue;
    PassengerAnimation* pa = s->skinTemplate->GetComponent<PassengerAnimation>();
    // The first two skins need no status or world check; the others must be active and belong to
    // the current world.
    if (i < 2) {
      personToGenerate.push_back(s->skinTemplate);
      if (pa) pa->coinValue = s->coinValue;
    } else if (s->skinStatus == SkinSatus::active && s->world == world) {
      personToGenerate.push_back(s->skinTemplate);
      // Up to level 1 the base value is paid, and each further level adds half of it. A coinValue
      // of 5 gives 7 at level 2, the fraction being dropped, and 10 at level 3.
      if (pa)
        pa->coinValue = s->upgradeLevel <= 0 ? s->coinValue : s->coinValue + (s->coinValue * (s->upgradeLevel - 1)) / 2;
    }
  }
}

void PersonGenerator::GenearateNewCharacters() {
  WorldGenerator* wg = WorldGenerator::instance.get();
  const bool zip = wg && wg->usingZipLine;
  if (jumpArea) jumpArea->SetActive(!zip);
  if (jumpAreaZip) jumpAreaZip->SetActive(zip);
  // previouseWasZip makes the offset apply once on entering and come off once on leaving, so
  // repeated calls in the same mode don't move the queue again.
  if (zip && !previouseWasZip) {
    turnAtNumber = turnAtNumberZip;
    intialPessengerCount = intialPessengerCountZip;
    transform().setPosition(transform().position() + zipOffset);
    previouseWasZip = true;
  } else if (!zip && previouseWasZip) {
    turnAtNumber = backupturnAtNumber;
    intialPessengerCount = backupintialPessengerCount;
    transform().setPosition(transform().position() - zipOffset);
    previouseWasZip = false;
  }
  UnlockNewCharacters();
  if (!(wg && wg->isEmptying)) GeneratePersons(false, 0);
}

void PersonGenerator::GeneratePersons(bool isContinueGame, int numberToGenerate) {
  Pessengers.clear();
  int count;
  if (isContinueGame) {
    // A continue splits the given number between the line and the reserve. With a queue size of
    // 10, 25 gives 10 placed and 15 to come, while 6 gives 6 and 0.
    const int q = intialPessengerCount, m = numberToGenerate;
    personsInLevel = m > q ? m - q : 0;
    count = std::min(q, m);
    for (eng::Transform* c : transform().children()) scene().Destroy(c->gameObject());
  } else {
    GameManager* gm = GameManager::instance.get();
    const int quota = gm && gm->CurrentLevelProgression ? gm->CurrentLevelProgression->personsInLevel : 0;
    personsInLevel = quota - intialPessengerCount;
    count = intialPessengerCount;
  }
  if (count < 1) return;
  for (int i = 0; i < count; ++i) {
    eng::GameObject* t = ChooseTemplate();
    if (!t) return;
    Pessengers.push_back(Place(*t, i).ref());
  }
}

void PersonGenerator::MovePerson() {
  eng::Transform& self = transform();
  // Children destroyed this frame (a continue rebuilding the queue) are no longer in the queue.
  eng::Transform* front = nullptr;
  for (eng::Transform* c : self.children())
    if (c->gameObject().alive()) {
      front = c;
      break;
    }
  if (!front) return;
  eng::GameObject& p = front->gameObject();
  p.transform.SetParent(nullptr, true);
  std::erase_if(Pessengers, [&](const eng::Ref<eng::GameObject>& r) { return r.get() == &p || !r; });
  if (PassengerAnimation* pa = p.GetComponent<PassengerAnimation>()) {
    pa->speedToJump = timeNeededToJump;
    pa->AnimateToShip();
  }
  eng::TweenSystem& tw = engine().tweens;
  const bool stage = StageLevel();
  int k = 0;
  for (eng::Transform* c : self.children()) {
    eng::GameObject& o = c->gameObject();
    if (!o.alive()) continue;
    eng::Ref<eng::GameObject> r = o.ref();
    // A step still running is finished first, because the next target is worked out from the
    // current position. Starting from halfway would leave the passenger off its place.
    tw.complete(eng::TweenTarget(r));
    if (stage && k <= 6) {
      const float y = k <= 4 ? 1.76f : (k == 5 ? 1.69f : 0.58f);
      tw.moveLocalAxis(r, eng::Axis::Y, y, timeNeededToJump);
    }
    // The front child is already detached, so k is the index each child moves to. Below
    // turnAtNumber it moves along X; from there on it moves along Z, and the one arriving at
    // turnAtNumber has reached the corner and turns.
    if (k < turnAtNumber) {
      tw.moveLocalAxis(r, eng::Axis::X, o.transform.localPosition().x + personOffset, timeNeededToJump);
      o.transform.setLocalEulerAngles({0.f, 270.f, 0.f});
    } else {
      tw.moveLocalAxis(r, eng::Axis::Z, o.transform.localPosition().z - personOffset, timeNeededToJump);
      if (k == turnAtNumber) o.transform.setLocalEulerAngles({0.f, 270.f, 0.f});
    }
    ++k;
  }
  if (personsInLevel >= 1) {
    if (eng::GameObject* t = ChooseTemplate()) {
      eng::GameObject& n = scene().Instantiate(*t, &self);
      // The last place of the line: with 10 places, turnAtNumber 4 and personOffset 1, z is 5, as
      // QueuePosition gives for index 9. Being added after the loop, this passenger isn't shifted
      // in the same move.
      n.transform.setLocalPosition({-personOffset * static_cast<float>(turnAtNumber), 0.f,
                                    personOffset * static_cast<float>(intialPessengerCount - (turnAtNumber + 1))});
      n.transform.setEulerAngles({0.f, 1.f, 0.f});
      Pessengers.push_back(n.ref());
    }
    --personsInLevel;
  }
}

void PersonGenerator::MovePersonRow() {
  timerJumpReseter += engine().time.deltaTime;
  if (timerJumpReseter > timeNeededToJump) {
    // Set to zero rather than reduced by the interval, so one long frame sends one passenger, not
    // several.
    timerJumpReseter = 0;
    MovePerson();
  }
}
