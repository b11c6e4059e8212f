#pragma once
// The bot's elevation search: which elevation's predicted flight (the bow's ballistic model,
// stepped at the physics step) passes closest to a point. A sweep by whole degrees, then by
// twentieths around the best of it; the first of equal errors wins. Search follows only the
// flights that can win, screened by the model's closed form; SearchEvery follows every one, and
// both give the same answer.
#include "game/campaign/BotAim.h"

namespace Game::Campaign::ShotSearch {

Game::Campaign::BotAim::Shot Search(const Engine::Vector3& from, const Engine::Vector3& to,
                                    const Game::Campaign::BotAim::Launch& launch, float dt,
                                    const Engine::Vector3& gravity);
Game::Campaign::BotAim::Shot SearchEvery(const Engine::Vector3& from, const Engine::Vector3& to,
                                         const Game::Campaign::BotAim::Launch& launch, float dt,
                                         const Engine::Vector3& gravity);

} // namespace Game::Campaign::ShotSearch
