#pragma once
// A bot that plays like a person. It sees what a player sees: whether a ship is in the jump
// area, whether an obstacle is there or on its way, and where things are and how fast they move
// right now; it never looks at what the game will do. It starts a hold a reaction time (200 to
// 300 ms, drawn per hold, plus timing noise) after a ship is in the area with no obstacle in
// the way, and lets go when it judges, from the ship's present position and speed, that the
// ship is a fixed distance from leaving (a faster ship gives less time in hand) or an obstacle a
// fixed time from arriving, plus timing noise.
// The noise is Gaussian with the given deviation on both ends of every hold, drawn from the
// bot's own stream seeded from --seed, so the game's random source is untouched.
//
// Between levels it shops: at the start of each level, while the store strip shows, it buys the
// cheapest thing of the world's store it can afford (characters and their upgrades, elements),
// again and again, cheapest first (ties: characters before elements, in the store's order),
// then closes the drawer and plays. On the lose screen it continues when the button takes a
// press, else tries again.
#include <cstdint>
#include <memory>

#include "app/Bot.h"

namespace app {

inline constexpr int HumanBotDefaultNoiseMs = 100;
// Released this long before an obstacle is judged to arrive.
inline constexpr int HumanBotLeadMs = 250;
// Released when the ship is judged this far (world units) from leaving the area, and never more
// than the lead above: a quarter of a second at level 1's speed (5 units a second on the lane),
// less time as ships speed up.
inline constexpr float HumanBotLeadDistance = 1.25f;
// The fastest start of a hold after the ship is in the area, however the noise falls.
inline constexpr int HumanBotFastestMs = 120;

std::unique_ptr<Bot> MakeHumanBot(int noiseMs, uint64_t seed);

}  // namespace app
