/*
 * Exercises the game network: login, achievements, high scores, the unlock banner and the built-in
 * views. A request goes to the backend and its reply is delivered on a later tick, to a listener
 * if one was given, with hasData telling success from failure. The local backend keeps its records
 * in a folder, so a new instance on the same folder stands for the next run; the scripted one lets
 * a test choose what fails. Banner and views are drawn in the engine's overlay, apart from the
 * stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/device/Device.hpp"
#include "engine/device/GameNetwork.hpp"
#include "support/Headless.hpp"

using namespace engine;

namespace {

std::vector<std::string> ids(const GameNetworkEvent& e) {
  std::vector<std::string> v;
  for (const auto& a : e.achievements) v.push_back(a.identifier);
  return v;
}

struct Network : ::testing::Test {
  Engine eng;
  testing_support::TempDir docs;
  std::vector<GameNetworkEvent> replies;
  GameNetworkListener record() {
    return [this](const GameNetworkEvent& e) { replies.push_back(e); };
  }
  // Each call builds a new network and backend over the same folder, so what one instance stored
  // is there for the next. The caller owns the result, which must go before the fixture's engine.
  std::unique_ptr<GameNetwork> local(bool offline = false) {
    return std::make_unique<GameNetwork>(eng, std::make_unique<LocalGameNetworkBackend>(docs.path, offline));
  }
};

TEST_F(Network, LoginRepliesOnALaterTickWithDataOnlyWhenOnline) {
  for (bool offline : {false, true}) {
    replies.clear();
    auto net = local(offline);
    eng.tick();  // the reply is for the tick after the request
    net->init("Game Center", record());
    EXPECT_TRUE(replies.empty());
    eng.tick();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].type, "init");
    EXPECT_EQ(replies[0].hasData, !offline);
    EXPECT_EQ(net->isLoggedIn(), !offline);
    // Being offline does not swallow the request: the listener is still called, only without data.
    net->request("loadAchievements", record());
    eng.tick();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1].hasData, !offline);
  }
}

TEST_F(Network, UnlocksAreKeptOnceAndShowTheBannerTheFirstTime) {
  auto net = local();
  const auto r = GameNetworkRequest::achievement("stage1Complete", true);
  ASSERT_TRUE(net->request("unlockAchievement", r, record()));
  EXPECT_FALSE(net->isBannerShown());
  eng.tick();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(replies[0].hasData);
  EXPECT_EQ(replies[0].identifier, "stage1Complete");
  EXPECT_TRUE(net->isBannerShown());
  EXPECT_EQ(net->bannerText(), "stage1Complete");  // no title given: the identifier
  EXPECT_EQ(eng.overlay().numChildren(), 1u);
  // The banner came up in the tick before, and 89 + 1 ticks at 30 a second make its three seconds.
  // It must still show after 89.
  eng.runTicks(89);
  EXPECT_TRUE(net->isBannerShown());
  eng.runTicks(1);  // three seconds
  EXPECT_FALSE(net->isBannerShown());
  EXPECT_EQ(eng.overlay().numChildren(), 0u);

  net->request("unlockAchievement", r, record());     // again: answered, nothing new
  net->request("unlockAchievement", "youreAwesome");  // bare, nobody told
  net->request("loadAchievements", record());
  eng.tick();
  // One reply from the first unlock and two from the three requests above, since the bare one has
  // no listener. Its unlock is stored all the same, as the list below shows.
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_TRUE(replies[1].hasData);
  EXPECT_EQ(replies[1].identifier, "stage1Complete");
  EXPECT_FALSE(net->isBannerShown());
  EXPECT_EQ(ids(replies[2]), (std::vector<std::string>{"stage1Complete", "youreAwesome"}));
  EXPECT_EQ(net->requestLog(),
            (std::vector<std::string>{"unlockAchievement stage1Complete", "unlockAchievement stage1Complete",
                                      "unlockAchievement youreAwesome", "loadAchievements"}));
}

TEST_F(Network, RepliesKeepTheirOrderAndOnesAskedByAReplyWaitATick) {
  auto net = std::make_unique<GameNetwork>(eng, std::make_unique<ScriptedGameNetworkBackend>());
  std::vector<std::string> order;
  net->init("Game Center", [&](const GameNetworkEvent& e) {
    order.push_back(e.type + "@" + std::to_string(eng.frame()));
    // This inner listener runs after the outer one has returned. Its references stay good because
    // they lead to the test's locals and the fixture, not to the outer call's own variables.
    net->request("loadAchievements", [&](const GameNetworkEvent& l) {
      order.push_back(l.type + "@" + std::to_string(eng.frame()));
    });
  });
  net->request("setHighScore", GameNetworkRequest::score("tumbix", 5), [&](const GameNetworkEvent& e) {
    order.push_back(e.type + "@" + std::to_string(eng.frame()));
  });
  eng.runTicks(3);
  // Both first requests were made before any tick and are answered in frame 1, in the order asked.
  // The one made inside a reply is held until frame 2 and does not join the batch being delivered.
  EXPECT_EQ(order, (std::vector<std::string>{"init@1", "setHighScore@1", "loadAchievements@2"}));
  EXPECT_EQ(net->pendingReplies(), 0u);
  EXPECT_FALSE(net->request("resetAchievements", record()));
}

TEST_F(Network, ScriptedFailuresReplyWithoutData) {
  auto backend = std::make_unique<ScriptedGameNetworkBackend>();
  backend->loginSucceeds = false;
  backend->failingUnlocks = {"elec50X"};
  // Fetched before the move so the test can still inspect the backend, which net then owns.
  auto* b = backend.get();
  GameNetwork net(eng, std::move(backend));
  net.init("Game Center", record());
  net.request("unlockAchievement", GameNetworkRequest::achievement("elec50X", true), record());
  net.request("unlockAchievement", GameNetworkRequest::achievement("splat50X"), record());
  eng.tick();
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_FALSE(replies[0].hasData);
  EXPECT_FALSE(net.isLoggedIn());
  EXPECT_FALSE(replies[1].hasData);
  EXPECT_TRUE(replies[1].identifier.empty());
  // The failed unlock had asked for a banner and gets none; the one that succeeded had not asked.
  EXPECT_FALSE(net.isBannerShown());
  EXPECT_TRUE(replies[2].hasData);
  EXPECT_EQ(b->unlockedIds, std::vector<std::string>{"splat50X"});
}

TEST_F(Network, RecordsSurviveToTheNextRun) {
  {
    // The inner scope destroys this instance, so the one created below can know the records only
    // from the folder.
    auto net = local();
    net->request("unlockAchievement", "millionPoints");
    net->request("setHighScore", GameNetworkRequest::score("tumbix", 1200));
    net->request("setHighScore", GameNetworkRequest::score("tumbix", 900), record());  // not better
    eng.tick();
    ASSERT_EQ(replies.size(), 1u);
    // The reply carries the best score kept, 1200, and not the 900 just sent.
    EXPECT_EQ(replies[0].value, 1200);
  }
  EXPECT_TRUE(Device::fileExists(docs.file(LocalGameNetworkBackend::kFileName)));
  replies.clear();
  auto net = local();
  net->request("loadAchievements", record());
  net->request("setHighScore", GameNetworkRequest::score("tumbix", 1500.5), record());
  eng.tick();
  EXPECT_EQ(ids(replies.at(0)), std::vector<std::string>{"millionPoints"});
  EXPECT_EQ(replies.at(1).value, 1500.5);
  // net is still alive here, so finding 1500.5 proves that the score was written when it was
  // handled and not at destruction.
  auto third = local();
  EXPECT_EQ(third->backend().scores().at("tumbix"), 1500.5);
  auto offline = local(true);
  offline->request("unlockAchievement", GameNetworkRequest::achievement("stage2Complete"), record());
  eng.tick();
  EXPECT_FALSE(replies.back().hasData);
  // Read through a fresh online instance: the unlock refused while offline left no trace in the
  // stored records.
  EXPECT_EQ(local()->backend().unlocked(), std::vector<std::string>{"millionPoints"});
}

TEST_F(Network, BannerAndViewsShowTheTitlesGiven) {
  auto net = local();
  net->setTitles({{"1000109", "Suburbs Escaped"}, {"tumbix", "Total Score"}});
  net->request("unlockAchievement", GameNetworkRequest::achievement("1000109", true));
  // Unlocked without asking for a banner, so the banner keeps the first title. It has no title
  // either, and the view lists it by its identifier.
  net->request("unlockAchievement", GameNetworkRequest::achievement("1000999"));
  net->request("setHighScore", GameNetworkRequest::score("tumbix", 35268));
  eng.tick();
  EXPECT_EQ(net->bannerText(), "Suburbs Escaped");
  ASSERT_TRUE(net->show("achievements"));
  EXPECT_EQ(net->viewLines(), (std::vector<std::string>{"Suburbs Escaped", "1000999"}));
  // Only one view can be open at a time; without this the next show would return false.
  net->closeView();
  ASSERT_TRUE(net->show("leaderboards"));
  EXPECT_EQ(net->viewLines(), std::vector<std::string>{"Total Score: 35268"});
}

TEST_F(Network, ViewsOpenInTheOverlayAndCloseAtATouch) {
  auto net = local();
  int stageTouches = 0;
  auto bg = eng.display().newRect(&eng.stage(), 0, 0, 320, 480);
  bg->onTouch = [&](TouchEvent& e) { return stageTouches += e.phase == TouchPhase::Began, true; };
  EXPECT_FALSE(net->show("friends"));
  for (const char* v : {"leaderboards", "achievements", ""}) {
    ASSERT_TRUE(net->show(v)) << v;
    EXPECT_FALSE(net->show("achievements"));
    EXPECT_EQ(net->openView(), v);
    // The press alone must leave the view open and the release closes it. The point lies on the
    // stage's rectangle too, which must see neither.
    eng.input().queueTouch(TouchPhase::Began, 0, 160, 240);
    eng.tick();
    EXPECT_TRUE(net->isViewOpen());
    eng.input().queueTouch(TouchPhase::Ended, 0, 160, 240);
    eng.tick();
    EXPECT_FALSE(net->isViewOpen());
  }
  EXPECT_EQ(stageTouches, 0);
  EXPECT_EQ(eng.overlay().numChildren(), 0u);
}

}  // namespace
