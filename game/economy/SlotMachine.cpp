#include "game/economy/SlotMachine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void SlotMachine::fields(eng::Fields& f) {
  f("SlotMachineSpeed", SlotMachineSpeed);
  f("slotMachinePrizesHolder", slotMachinePrizesHolder, {.required = true});
  f("slotMachineItem", slotMachineItem, {.required = true});
  f("prizeSprites", prizeSprites);
  f("cellSpacing", cellSpacing, {.min = 1});
}

void SlotMachine::methods(eng::Methods& m) { m("SlotMachineStart", &SlotMachine::SlotMachineStart); }

void SlotMachine::SlotMachineStart() {
  for (auto& c : cells)
    if (c) scene().Destroy(*c);
  cells.clear();
  offset = 0;
  if (!slotMachinePrizesHolder || !slotMachineItem) return;
  for (const auto& pic : prizeSprites) {
    eng::GameObject& cell = scene().Instantiate(*slotMachineItem, &slotMachinePrizesHolder->transform());
    cell.SetActive(true);
    if (auto* img = cell.GetComponentInChildren<eng::Image>(true)) img->sprite = pic;
    cells.push_back(cell.ref());
  }
  place();
}

void SlotMachine::Update() {
  if (cells.empty() || SlotMachineSpeed == 0) return;
  const float span = cellSpacing * static_cast<float>(cells.size());
  offset = std::fmod(offset + SlotMachineSpeed * static_cast<float>(engine().time.unscaledDeltaTime), span);
  place();
}

// Cell i stands at i spacings less the offset, wrapped into the row; its pictures fade near
// the row's ends, where a cell leaves on one side and comes back on the other.
void SlotMachine::place() {
  const float n = static_cast<float>(cells.size());
  const float span = cellSpacing * n;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i]) continue;
    float x = std::fmod(cellSpacing * static_cast<float>(i) - offset + span, span);  // 0 .. span
    x -= (span - cellSpacing) * 0.5f;  // centred on the holder
    if (auto* rt = cells[i]->GetComponent<eng::RectTransform>()) rt->setAnchoredPosition({x, 0.f});
    const float edge = std::abs(x) / (span * 0.5f);  // 0 at the centre, 1 at the ends
    const float a = std::clamp(1.4f - 1.4f * edge * edge, 0.f, 1.f);
    images.clear();
    cells[i]->GetComponentsInChildren<eng::Image>(images);
    for (eng::Image* img : images) img->setAlpha(a);
  }
}
