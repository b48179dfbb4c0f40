// The addresses the settings make: the store review (with its web page for a device that cannot
// open the store) and the partner's cross-promotion page.
#include <gtest/gtest.h>

#include "app/config.hpp"

TEST(ConfigAddresses, ReviewByPlatformAndStore) {
  app::Config c;
  c.storePackage = "com.example.game";
  c.iosAppId = "123";
  c.amazonHost = "www.amazon.com";
  c.googlePlayWebHost = "play.google.com";
  c.iosStoreHost = "itunes.apple.com";
  const std::string iosPath =
      "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=123";
  struct Case {
    bool android, amazon;
    std::string store, web;
  } cases[] = {
      {true, false, "market://details?id=com.example.game",
       "https://play.google.com/store/apps/details?id=com.example.game"},
      {true, true, "http://www.amazon.com/gp/mas/dl/android?p=com.example.game",
       "https://www.amazon.com/gp/mas/dl/android?p=com.example.game"},
      // iOS ignores the Android store flag.
      {false, true, "itms-apps://itunes.apple.com" + iosPath, "https://itunes.apple.com" + iosPath},
      {false, false, "itms-apps://itunes.apple.com" + iosPath, "https://itunes.apple.com" + iosPath},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.android ? "android" : "ios") + (k.amazon ? " amazon" : ""));
    c.amazon = k.amazon;
    EXPECT_EQ(c.reviewUrl(k.android), k.store);
    EXPECT_EQ(c.reviewWebUrl(k.android), k.web);
  }
}

TEST(ConfigAddresses, CrossPromotionPage) {
  app::Config c;
  c.partnerHost = "partner.example.org";
  EXPECT_EQ(c.crossPromoUrl(), "http://partner.example.org/xpromo/?game=tumbix&store=nook");
}
