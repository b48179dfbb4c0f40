#include "game/gameMenu.hpp"

#include "app/globals.hpp"
#include "engine/Engine.hpp"
#include "engine/scene/SceneManager.hpp"

namespace game {

engine::SpriteSheetPtr MCPWinSheet;

namespace {

constexpr const char* kHudPosterFile = "Sprites/MenuAndBtns/MissingCatPosterUI.png";
constexpr const char* kWinPosterFile = "Sprites/MenuAndBtns/MissingCatPosterWin.png";
constexpr const char* kFont = "Alfredo Heavy";
// The HUD's restart button, at 0.8 of its width and 0.85 of its height from the top left.
constexpr double kRestartW = 37, kRestartH = 38;
const engine::Color kHalfBlack{0, 0, 0, 128.0 / 255.0};

// Places an object by the device screen's edges (beyond the content area when letterboxed), now
// and whenever the window changes size.
void byEdges(const engine::DisplayPtr& obj, engine::Display::EdgePlacement place) {
  engine::display().placeByScreenEdges(obj, std::move(place));
}
// At a distance from the screen's right edge and top edge.
void fromTopRight(const engine::DisplayPtr& obj, double right, double top) {
  byEdges(obj, [right, top](engine::DisplayObject& o, const engine::ScreenEdges& e) {
    o.setPosition(e.right - right, e.top + top);
  });
}

// The twelve one-frame poster sequences of either sheet.
engine::SpriteSetPtr posterSet(const engine::SpriteSheetPtr& sheet) {
  auto set = engine::SpriteSet::create(sheet, 1, 12);
  for (int t = 1; t <= 3; ++t)
    for (int p = 0; p <= 3; ++p) set->addSequence(posterSequence(t, p), posterFrame(t, p), 1, 10, 1);
  return set;
}

engine::SpriteSheetPtr makePosterSheet(const char* file, double w, double h) {
  return engine::SpriteSheet::create(file, w, h, 12);
}

MenuButtonPtr newButton(engine::Group* parent, const std::string& file, double w, double h, double x,
                        double y, std::string scene = {}) {
  auto& d = engine::display();
  auto b = std::make_shared<MenuButton>(d.resolveImage(file), w, h);
  b->name = file;
  b->scene = std::move(scene);
  b->setPosition(x, y);
  d.adopt(parent, b);
  return b;
}

std::shared_ptr<engine::Image> newImage(engine::Group* parent, const std::string& file, double w, double h,
                                        double x, double y) {
  auto img = engine::display().newImage(parent, file, w, h);
  img->setPosition(x, y);
  return img;
}

void playButtonSound() { app::playSound("button"); }

void showPopup(const std::string& name, const engine::SceneParams& params = {}) {
  if (auto& sm = app::globals().scenes) sm->showPopup(name, params);
}

// Sound on and off: the setting in the `system` row, the master volume, then the click (which a
// press that turns the sound off therefore does not sound).
void toggleSound(MenuGroup& menu) {
  const bool turnOff = menu.soundOn->isVisible();
  auto& db = app::db();
  if (db.isOpen()) db.setVolume(!turnOff);
  app::setMasterVolume(app::masterVolumeFor(!turnOff));
  playButtonSound();
  menu.soundOn->setVisible(!turnOff);
  menu.soundOff->setVisible(turnOff);
}

// The press-and-release of the four buttons that act here: shrink while pressed, restore when
// the finger slides off, act on a release inside.
void armButton(const MenuButtonPtr& button, std::function<void()> act) {
  std::weak_ptr<MenuButton> weak = button;
  const bool tracksFocus = button->scene == "info" || button->scene == "help";
  button->onTouch = [weak, tracksFocus, act = std::move(act)](engine::TouchEvent& ev) {
    auto b = weak.lock();
    if (!b) return true;
    auto& input = engine::Engine::get().input();
    const bool inside = app::ptInsideOnScreen(*b, ev.x, ev.y);
    if (ev.phase == engine::TouchPhase::Began) {
      b->setScale(0.95);
      b->active = true;
      input.setFocus(b.get(), ev.id);
      if (tracksFocus) b->isFocus = true;
      return true;
    }
    if (ev.phase == engine::TouchPhase::Moved && b->active) {
      b->setScale(inside ? 0.95 : 1.0);
      return true;
    }
    b->setScale(1.0);
    input.setFocus(nullptr, ev.id);
    if (tracksFocus) b->isFocus = false;
    if (ev.phase == engine::TouchPhase::Ended && b->active) {
      b->active = false;
      if (inside) act();
    }
    return true;
  };
}

}  // namespace

std::string posterSequence(int catType, int posters) {
  return "cat" + std::to_string(catType) + std::to_string(posters);
}

int posterFrame(int catType, int posters) { return (catType - 1) * 4 + posters + 1; }

GameMenuModule::GameMenuModule() : hudSheet_(makePosterSheet(kHudPosterFile, 168, 70)) {}

GameMenuModule::~GameMenuModule() = default;

MenuGroupPtr GameMenuModule::newMenu() {
  auto& d = engine::display();
  const auto& g = app::globals();
  const double W = g.contentW, H = g.contentH;

  auto menu = std::make_shared<MenuGroup>();
  menu->name = "menu";
  d.adopt(nullptr, menu);
  engine::Group* m = menu.get();

  // The pause overlay: the "Paused" image under five buttons down the right side.
  menu->pauseGroup = d.newGroup(m);
  menu->pauseGroup->setAlpha(0);
  engine::Group* pg = menu->pauseGroup.get();
  menu->pause_txt = newImage(pg, "Sprites/MenuAndBtns/Paused.png", 139, 55, W / 2, H / 2);
  menu->exit = newButton(pg, "Sprites/MenuAndBtns/BtnLevelSel.png", 56, 57, 0, 0, "levelSelectTransition");
  menu->soundOn = newButton(pg, "Sprites/MenuAndBtns/BtnSoundOn.png", 56, 57, 0, 0);
  menu->soundOff = newButton(pg, "Sprites/MenuAndBtns/BtnSoundOff.png", 56, 57, 0, 0);
  menu->soundOff->setVisible(false);
  menu->info = newButton(pg, "Sprites/MenuAndBtns/BtnInfo.png", 56, 57, 0, 0, "info");
  menu->help = newButton(pg, "Sprites/MenuAndBtns/BtnHelp.png", 56, 57, 0, 0, "help");
  const std::pair<const MenuButtonPtr*, double> column[] = {{&menu->exit, 100},
                                                            {&menu->soundOn, 175},
                                                            {&menu->soundOff, 175},
                                                            {&menu->info, 250},
                                                            {&menu->help, 325}};
  for (const auto& [button, top] : column) fromTopRight(*button, 56 * 0.6, top);

  // The HUD.
  if (!hudSheet_ || hudSheet_->isReleased()) hudSheet_ = makePosterSheet(kHudPosterFile, 168, 70);
  menu->UIPoster = engine::newSprite(m, posterSet(hudSheet_));
  byEdges(menu->UIPoster,
          [W](engine::DisplayObject& o, const engine::ScreenEdges& e) { o.setPosition(W / 2, e.top + 30); });
  menu->UIPoster->setScale(0.5);
  menu->UIPoster->prepare(posterSequence(1, 0));
  menu->UIPoster->play();

  // The score 95 from the right edge and 31 from the top, on its plate.
  menu->txtbg = d.newRoundedRect(m, 0, 0, 100, 30, 12);
  menu->txtbg->setFillColor(kHalfBlack);
  menu->txtbg->setReferencePoint(engine::RefPoint::CenterLeft);
  fromTopRight(menu->txtbg, 95 + 10, 31 - 2);

  menu->timer_txt = app::newScaledText("10000", 0, 0, kFont, 25, m);
  menu->timer_txt->setFillColor({1, 1, 1, 1});
  menu->timer_txt->setReferencePoint(engine::RefPoint::CenterLeft);
  fromTopRight(menu->timer_txt, 95, 31);
  menu->timer_txt->setVisible(false);

  menu->restart = newButton(m, "Sprites/MenuAndBtns/BtnRestart.png", kRestartW, kRestartH, 0, 0);
  byEdges(menu->restart, [](engine::DisplayObject& o, const engine::ScreenEdges& e) {
    o.setPosition(e.left + kRestartW * 0.8, e.top + kRestartH * 0.85);
  });

  menu->tumbix = newImage(m, "Sprites/MenuAndBtns/Title.png", 312, 122, W / 2, H / 2 - 50);
  menu->tumbix->setScale(3.5);
  menu->tumbix->setVisible(false);

  menu->flash = d.newRect(m, W / 2 - 400, H / 2 - 400, 800, 800);
  menu->flash->setFillColor({1, 1, 1, 1});
  menu->flash->setAlpha(0);
  menu->flash->setVisible(false);

  // The four buttons that act here. Hidden objects and those in a group at alpha 0 take no
  // touches, so they act only while the play scene shows the overlay, and of the two sound
  // buttons only the one shown.
  std::weak_ptr<MenuGroup> weak = menu;
  auto sound = [weak] {
    if (auto mg = weak.lock()) toggleSound(*mg);
  };
  armButton(menu->soundOn, sound);
  armButton(menu->soundOff, sound);
  armButton(menu->info, [] {
    playButtonSound();
    showPopup("lvlStats", {{"currScreen", "playGame"}});
  });
  armButton(menu->help, [] {
    playButtonSound();
    showPopup("helpPop");
  });
  return menu;
}

WinScreenPtr GameMenuModule::newWin() {
  auto& d = engine::display();
  const auto& g = app::globals();
  const double W = g.contentW, H = g.contentH;

  // A second win screen without cleanWin between lets go of the sheet it replaces.
  if (MCPWinSheet) MCPWinSheet->release();
  MCPWinSheet = makePosterSheet(kWinPosterFile, 280, 116);

  auto win = std::make_shared<WinScreen>();
  win->name = "winScreen";
  d.adopt(nullptr, win);
  engine::Group* w = win.get();
  auto hide = [](engine::DisplayObject& o, double alpha) {
    o.setAlpha(alpha);
    o.setVisible(false);
  };

  win->win = newImage(w, "Sprites/MenuAndBtns/TabWin.png", 315, 166, W / 2 + 5, H / 2 - 90);
  hide(*win->win, 0);
  win->tabScore = newImage(w, "Sprites/MenuAndBtns/TabScore.png", 144, 103, W / 5 * 1.5, H / 8 * 4.7);
  hide(*win->tabScore, 0);
  win->scoreText = app::newScaledText("0", win->tabScore->x(), win->tabScore->y() + 10, kFont, 30, w);
  win->scoreText->setFillColor({0, 0, 0, 1});
  hide(*win->scoreText, 1);
  win->levelName = app::newScaledText("", 0, 0, kFont, 35, w);
  win->levelName->setFillColor(kHalfBlack);
  // A pale ring around the half-black letters, so the name reads over the old town's brick and
  // the towers' glass as well as over the suburb's pastel walls.
  win->levelName->setHalo({1, 0.965, 0.878, 0.8}, 2);
  win->levelName->setReferencePoint(engine::RefPoint::CenterRight);
  hide(*win->levelName, 0);
  win->WinPoster = engine::newSprite(w, posterSet(MCPWinSheet));
  win->WinPoster->setPosition(W / 5 * 1.5, H / 8 * 6.2);
  win->WinPoster->setScale(0.5);
  win->WinPoster->prepare(posterSequence(1, 0));
  win->WinPoster->play();
  hide(*win->WinPoster, 0);
  win->next =
      newButton(w, "Sprites/MenuAndBtns/BtnNext.png", 101, 126, W / 5 * 4, H / 8 * 4.7, "changeLevel");
  hide(*win->next, 0);
  win->levelSel = newButton(w, "Sprites/MenuAndBtns/BtnLevelSel.png", 56, 57, W / 5 * 3.6, H / 8 * 6.2,
                            "levelSelectTransition");
  hide(*win->levelSel, 0);

  // The name 12 from the right edge (70 while there is none); the names are short enough to end
  // short of the restart button at their full size.
  // When the file cannot be read just then (another program holds it), the name the game read
  // before.
  auto& db = app::db();
  if (db.isOpen()) {
    bool failed = false;
    if (auto row = db.levelRow(g.selectedLvl, {app::LevelColumn::LevelName}, failed)) {
      const auto column = app::columnName(app::LevelColumn::LevelName);
      if (row->has(column)) win->levelName->setText(row->asText(column));
    } else if (failed) {
      win->levelName->setText(db.knownLevelName(g.selectedLvl));
    }
  }
  byEdges(win->levelName, [](engine::DisplayObject& o, const engine::ScreenEdges& e) {
    auto& name = static_cast<engine::Text&>(o);
    name.setPosition(e.right - (name.text().empty() ? 70 : 12), e.top + 30);
  });
  return win;
}

void GameMenuModule::cleanMenu() {
  if (!hudSheet_) return;
  hudSheet_->release();
  hudSheet_.reset();
}

void GameMenuModule::cleanWin() {
  if (!MCPWinSheet) return;
  MCPWinSheet->release();
  MCPWinSheet.reset();
}

GameMenuModule& gameMenu() { return app::modules().require<GameMenuModule>(kGameMenuModule); }

}  // namespace game
