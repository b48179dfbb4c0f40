#include "app/config.hpp"

namespace app {

bool AchievementIds::isKnown(const std::string& id) const {
  if (id.empty()) return false;
  for (const std::string* known : all())
    if (*known == id) return true;
  return false;
}

std::string Config::reviewUrl(bool android) const {
  if (android) {
    if (amazon) return "http://" + amazonHost + "/gp/mas/dl/android?p=" + storePackage;
    return googlePlayPrefix + storePackage;
  }
  return "itms-apps://" + iosStoreHost + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" +
         iosAppId;
}

std::string Config::crossPromoUrl() const { return "http://" + partnerHost + "/xpromo/?game=tumbix&store=nook"; }

namespace {
Config& storage() {
  static Config c;
  return c;
}
}  // namespace

Config& config() { return storage(); }
void resetConfig() { storage() = Config{}; }

}  // namespace app
