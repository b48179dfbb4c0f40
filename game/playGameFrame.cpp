// The play scene's per-frame update: particles (where the scene has them), skyline parallax,
// trajectory preview, the cat's animation by speed, the camera follow, the shadow, the score
// clock and the clouds.

#include <cmath>

#include "engine/particles/Particles.hpp"
#include "game/playGame.hpp"

namespace game {

void PlayGame::onPlayFrame() {
  if (!levelRecord || leaving) return;
  auto& st = statics();
  auto& c = cat();
  auto& spr = catSprite();
  meetBorderBeyond();
  // 1.
  if (variant.particles) engine::particles().update();
  // 2. The skyline grows as the camera zooms in (a level no larger than the screen never zooms).
  if (farBackground) {
    const double s0 = wholeLevelScale(), s = scale();
    const auto& px = variant.skyline;
    const double k = s0 < 1 ? px.base + px.range * std::abs(s0 - s) / (1 - s0) : 1.0;
    farBackground->setScale(k);
  }
  // 3.
  trajectoryPreviewStep();
  // 4. Animation by speed.
  if (auto* b = catBody()) {
    const auto v = b->getLinearVelocity();
    st.vx = v.x;
    st.vy = v.y;
  }
  const double speed = std::abs(st.vx) + std::abs(st.vy);
  if (!inputFrozen && !levelOver && !c.animate) {
    if (speed > 1 && spr.sequence() != "flying") {
      spr.prepare("flying");
      spr.play();
    } else if (speed < 1 && spr.sequence() != "standing") {
      c.jumpHeight = spr.y();
      spr.prepare("standing");
      spr.play();
    }
  }
  // 5.
  if (inputFrozen) physics().pause();
  // 6. Camera follow.
  if (speed > 1 && !inputFrozen) {
    const double s = scale(), x = spr.x(), y = spr.y();
    if (y < levelRecord->YMax - (H() - cameraAnchorY) / s && y > cameraAnchorY / s)
      levelRecord->setY(-y * s + cameraAnchorY);
    if (x < levelRecord->XMax - (W() - cameraAnchorX) / s && x > cameraAnchorX / s)
      levelRecord->setX(-x * s + cameraAnchorX);
  }
  // 7.
  if (c.shadow) c.shadow->setPosition(spr.x(), spr.y() + 25);
  // 8. and 9. The score clock.
  if (!inputFrozen && !levelOver) {
    ++frameTick;
    score -= play::kScorePerFrame;
    if (score < 0) {
      score = 0;
      if (!loseStarted) {
        loseStarted = true;
        loseSequence();
      }
    }
    menu->timer_txt->setText(std::to_string(score));
  }
  if (frameTick > play::kFramesPerSecond - 1) {
    ++elapsedSeconds;
    frameTick = 0;
  }
  // 10. Clouds drift, the smaller ones slower.
  for (auto& cl : clouds) {
    cl->setX(cl->x() + 0.3 * cl->xScale());
    if (cl->x() > W() + 200) cl->setX(-250);
  }
}

}  // namespace game
