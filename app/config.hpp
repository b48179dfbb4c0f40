#pragma once
// The game's settings: the content area, the edition flags, the game-network identifiers, the
// store and web addresses and the font table. They are constants of the build; tests replace
// them through config() before the game starts.

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct AchievementIds {
  std::string elec50X = "1000101";
  std::string catLady50X = "1000102";
  std::string splat50X = "1000103";
  std::string animalControl50X = "1000104";
  std::string millionPoints = "1000105";
  std::string stage1Posters = "1000106";
  std::string stage2Posters = "1000107";
  std::string stage3Posters = "1000108";
  std::string stage1Complete = "1000109";
  std::string stage2Complete = "1000110";
  std::string stage3Complete = "1000111";
  std::string youreAwesome = "1000112";

  // All twelve, in the order above.
  std::array<const std::string*, 12> all() const {
    return {&elec50X,        &catLady50X,     &splat50X,       &animalControl50X,
            &millionPoints,  &stage1Posters,  &stage2Posters,  &stage3Posters,
            &stage1Complete, &stage2Complete, &stage3Complete, &youreAwesome};
  }
  // Whether `id` is one of the twelve (replies from the game network are checked against this).
  bool isKnown(const std::string& id) const;
  // The titles the game network shows for them, in the order of all().
  static const std::array<const char*, 12>& titles();
};

struct FontEntry {
  std::string name;  // the name the game asks for
  std::string file;  // the file under the resources folder that draws it
};

struct Config {
  // Content area: 320 x 480 points, letterboxed and centred; "_2x" / "@2x" files at scale 2.
  int contentWidth = 320;
  int contentHeight = 480;
  std::vector<std::string> imageSuffixes{"_2x", "@2x"};
  double imageSuffixScale = 2.0;

  // Edition flags.
  bool amazon = true;      // Android review link goes to the Amazon appstore
  bool rateLink = true;    // the loading card may ask for a store review
  bool kelpWorks = false;  // partner edition: more-games button, and the splash first on Android

  AchievementIds achievementIds;
  std::string leaderboardCategory = "tumbix";
  std::string leaderboardID = "1000201";  // the same leaderboard's identifier on Android
  std::string leaderboardTitle = "Total Score";

  // Store review addresses.
  std::string storePackage = "com.vorlask.tumbix";  // Android package identifier
  std::string iosAppId = "584210397";               // application identifier in the iOS store
  std::string googlePlayPrefix = "market://details?id=";
  std::string amazonHost = "www.amazon.com";
  std::string googlePlayWebHost = "play.google.com";
  std::string iosStoreHost = "itunes.apple.com";

  // Main-menu links.
  std::string websiteUrl = "http://www.vorlaskstudios.com";
  std::string socialUrl = "http://www.facebook.com/tumbixgame";
  std::string microblogUrl = "http://twitter.com/vorlaskstudios";
  std::string partnerHost = "www.kelpworks.com";

  // Credits. The team's two names stand 12.8 apart on the page: the first reaches nowhere below
  // its line, so the two never touch.
  std::string teamMember1 = "Ada Brennick";
  std::string teamMember2 = "Milo Strand";

  std::vector<FontEntry> fonts{{"Helvetica", "fonts/LiberationSans-Regular.ttf"},
                               {"Alfredo Heavy", "fonts/LeagueSpartan-Black.otf"}};

  // The store's review address for a platform ("Android" or anything else), and the web page
  // of the same review, opened when the device cannot open the store's own address.
  std::string reviewUrl(bool android) const;
  std::string reviewWebUrl(bool android) const;
  // The partner's cross-promotion page.
  std::string crossPromoUrl() const;
  // What the game network shows for each achievement identifier and for the leaderboard.
  std::map<std::string, std::string> gameNetworkTitles() const;
};

// The settings in force. Change them only before the game starts.
Config& config();
// Back to the defaults of the build (tests).
void resetConfig();

}  // namespace app
