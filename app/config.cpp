#include "app/config.hpp"

namespace app {

bool AchievementIds::isKnown(const std::string& id) const {
  if (id.empty()) return false;
  for (const std::string* known : all())
    if (*known == id) return true;
  return false;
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
void resetConfig() { storage() = Config{}; }

}  // namespace app
