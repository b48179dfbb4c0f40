/*
 * Logs in to the game network and reports achievements, keeping the outcome in Globals. A
 * successful login requests the list of earned achievements, and its reply fills the set that
 * reportAchievement() checks, along with the pending one, before sending. Callbacks fetch
 * globals() again when they run instead of keeping a reference. reportAchievementBare() consults
 * none of this state.
 */
#include "app/network.hpp"

#include "app/config.hpp"
#include "app/globals.hpp"
#include "engine/device/Alert.hpp"
#include "engine/device/GameNetwork.hpp"

namespace app {

namespace {

// Only the game's own identifiers enter the set, whatever a reply carries.
void acceptIdentifier(const std::string& id) {
  if (config().achievementIds.isKnown(id)) addToSet(globals().achievements, id);
}

void onAchievementList(const engine::GameNetworkEvent& e) {
  if (!e.hasData) return;
  for (const auto& record : e.achievements) acceptIdentifier(record.identifier);
}

void onLogin(const engine::GameNetworkEvent& e) {
  Globals& g = globals();
  if (e.hasData) {
    g.loggedIntoGC = true;
    if (g.network) g.network->request("loadAchievements", onAchievementList);
    return;
  }
  g.loggedIntoGC = false;
  if (g.alerts) g.alerts->showAlertInTurn("Not Connected", "Not logged into Game Center", {"OK"});
}

}  // namespace

void startGameNetworkLogin() {
  if (auto* n = globals().network) n->init("gamecenter", onLogin);
}

bool reportAchievement(const std::string& identifier) {
  Globals& g = globals();
  if (!g.loggedIntoGC || !g.network) return false;
  if (!config().achievementIds.isKnown(identifier)) {
    console("Not an achievement of the game: " + identifier);
    return false;
  }
  if (setContains(g.achievements, identifier) || setContains(g.pendingAchievements, identifier)) return false;
  engine::GameNetworkRequest r;
  r.identifier = identifier;
  r.showsCompletionBanner = true;
  // Marked before sending, so a reply that arrives during the call finds its mark to remove.
  addToSet(g.pendingAchievements, identifier);
  // The callback holds its own copy of the identifier, as the reply may come after the caller's
  // string is gone.
  const bool sent =
      g.network->request("unlockAchievement", r, [identifier](const engine::GameNetworkEvent& e) {
        Globals& gl = globals();
        // Removed on failure too, so the achievement can be reported again.
        removeFromSet(gl.pendingAchievements, identifier);
        // The reply names what was unlocked; one that names nothing adds nothing.
        if (e.hasData) acceptIdentifier(e.identifier);
      });
  // Without this, an identifier whose request never went out would stay pending and be refused
  // from then on.
  if (!sent) removeFromSet(g.pendingAchievements, identifier);
  return sent;
}

void reportAchievementBare(const std::string& identifier) {
  if (auto* n = globals().network) n->request("unlockAchievement", identifier);
}

}  // namespace app
