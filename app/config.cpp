/*
 * Builds the store addresses and the game-network titles from the fields of Config, and holds the
 * one Config object that config() hands out by reference. The builders read the fields on each
 * call, so a setting replaced through config() shows in their next result.
 */
#include "app/config.hpp"

namespace app {

bool AchievementIds::isKnown(const std::string& id) const {
  // Refused before comparing, so an identifier left blank in the settings cannot match a reply
  // that names nothing.
  if (id.empty()) return false;
  for (const std::string* known : all())
    if (*known == id) return true;
  return false;
}

const std::array<const char*, 12>& AchievementIds::titles() {
  static const std::array<const char*, 12> kTitles = {
      "Live Wire",       "Cat Lady's Pet",   "Pancake",           "Frequent Rider",
      "Millionaire",     "Suburb Sleuth",    "Old Town Sleuth",   "High Rise Sleuth",
      "Suburbs Escaped", "Old Town Escaped", "High Rise Escaped", "You're Awesome"};
  return kTitles;
}

std::map<std::string, std::string> Config::gameNetworkTitles() const {
  std::map<std::string, std::string> titles{{leaderboardCategory, leaderboardTitle},
                                            {leaderboardID, leaderboardTitle}};
  const auto ids = achievementIds.all();
  // Paired by position, so all() and titles() must keep the same order: index 0 joins "1000101" to
  // "Live Wire". An achievement identifier equal to a leaderboard key would replace the
  // leaderboard's title.
  for (size_t i = 0; i < ids.size(); ++i) titles[*ids[i]] = AchievementIds::titles()[i];
  return titles;
}

namespace {
const char* const kAmazonPath = "/gp/mas/dl/android?p=";
const char* const kIosReviewPath =
    "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=";
}  // namespace

std::string Config::reviewUrl(bool android) const {
  if (android) {
    if (amazon) return "http://" + amazonHost + kAmazonPath + storePackage;
    return googlePlayPrefix + storePackage;
  }
  return "itms-apps://" + iosStoreHost + kIosReviewPath + iosAppId;
}

std::string Config::reviewWebUrl(bool android) const {
  if (android) {
    if (amazon) return "https://" + amazonHost + kAmazonPath + storePackage;
    return "https://" + googlePlayWebHost + "/store/apps/details?id=" + storePackage;
  }
  return "https://" + iosStoreHost + kIosReviewPath + iosAppId;
}

std::string Config::crossPromoUrl() const {
  return "http://" + partnerHost + "/xpromo/?game=tumbix&store=nook";
}

namespace {
Config& storage() {
  static Config c;
  return c;
}
}  // namespace

Config& config() { return storage(); }
// Assigns into the existing object, so references obtained from config() stay valid and see the
// defaults.
void resetConfig() { storage() = Config{}; }

}  // namespace app
