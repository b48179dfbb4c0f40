#pragma once
// The game-network login, the set of achievements already earned, and the one rule by which
// every part of the game reports an achievement.

#include <string>

namespace app {

// Logs in (the game does so at application start on "iPhone OS"). Success sets loggedIntoGC and
// loads the achievements already earned into `achievements`; failure shows "Not Connected".
void startGameNetworkLogin();

// Reports an achievement with the completion banner, when logged in, when the identifier is one
// of the game's twelve, and when it is neither in `achievements` nor already asked for and not
// yet answered. A reply with data adds the identifier it names (nothing when it names none). True when a
// request went out.
bool reportAchievement(const std::string& identifier);

// The short form (Android): the bare identifier, without consulting the set, nobody told of
// the outcome.
void reportAchievementBare(const std::string& identifier);

}  // namespace app
