// A text on screen shows what it was last set to: every frame draws the rasterised picture of
// its current words, font and size, however the game measured or placed it in between.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.hpp"

using namespace engine;

namespace {

// Records the texts it is asked to rasterise and the pictures it is asked to draw.
class TextRecorder : public Renderer {
 public:
  struct Picture : Texture {
    std::string text;
    double px;
    Picture(std::string t, double p) : text(std::move(t)), px(p) {}
    int pixelWidth() const override { return 10; }
    int pixelHeight() const override { return 10; }
  };
  TexturePtr texture(const std::string&) override { return nullptr; }
  TexturePtr textTexture(const std::string&, double px, const std::string& text) override {
    rasterised.push_back(text + "@" + std::to_string(static_cast<int>(px)));
    return std::make_shared<Picture>(text, px);
  }
  void drawTriangles(Texture* tex, const Vertex*, int, const int*, int, BlendMode) override {
    if (auto* p = dynamic_cast<Picture*>(tex)) drawn.push_back(p->text + "@" + std::to_string(int(p->px)));
  }
  int screenWidth() const override { return 320; }
  int screenHeight() const override { return 480; }
  double pixelScale() const override { return 1; }

  std::vector<std::string> rasterised, drawn;
};

TEST(Text, EveryFrameDrawsTheCurrentWordsAtTheCurrentSize) {
  struct Case {
    const char* what;
    std::function<void(Text&)> change;
    std::vector<std::string> rasterised;  // by the frame after the change
    std::string drawn;
  };
  const Case cases[] = {
      {"nothing changed", [](Text&) {}, {}, "10000@25"},
      {"the same words again", [](Text& t) { t.setText("10000"); }, {}, "10000@25"},
      {"new words", [](Text& t) { t.setText("9997"); }, {"9997@25"}, "9997@25"},
      // The score plate's case: its width is read (to place it) before it is drawn.
      {"new words, width read",
       [](Text& t) {
         t.setText("9994");
         (void)t.width();
       },
       {"9994@25"},
       "9994@25"},
      {"new words, height read",
       [](Text& t) {
         t.setText("9991");
         (void)t.height();
       },
       {"9991@25"},
       "9991@25"},
      {"new words, reference point set",
       [](Text& t) {
         t.setText("9988");
         t.setReferencePoint(RefPoint::CenterRight);
         (void)t.contentBounds();
       },
       {"9988@25"},
       "9988@25"},
      {"a new size", [](Text& t) { t.setFontSize(30); }, {"10000@30"}, "10000@30"},
      {"a new font", [](Text& t) { t.setFont("Other"); }, {"10000@25"}, "10000@25"},
      {"moved and recoloured",
       [](Text& t) {
         t.setPosition(50, 60);
         t.setFillColor({1, 0, 0, 1});
       },
       {},
       "10000@25"},
  };
  for (const auto& c : cases) {
    Engine eng;
    auto text = eng.display().newText(nullptr, "10000", 100, 20, "Helvetica", 25);
    // Placed by its left edge, as the HUD places its score: every layout reads the width.
    text->setReferencePoint(RefPoint::CenterLeft);
    TextRecorder rec;
    eng.render(rec);
    ASSERT_EQ(rec.rasterised, std::vector<std::string>{"10000@25"}) << c.what;
    rec.rasterised.clear();
    rec.drawn.clear();
    c.change(*text);
    eng.render(rec);
    eng.render(rec);
    EXPECT_EQ(rec.rasterised, c.rasterised) << c.what;
    EXPECT_EQ(rec.drawn, (std::vector<std::string>{c.drawn, c.drawn})) << c.what;
  }
}

// A score counting down draws a new picture on every frame, not only on the first.
TEST(Text, ACountdownShowsEveryValue) {
  Engine eng;
  auto text = eng.display().newText(nullptr, "10000", 100, 20, "Helvetica", 25);
  text->setReferencePoint(RefPoint::CenterLeft);
  TextRecorder rec;
  std::vector<std::string> want;
  for (int score = 10000; score > 9970; score -= 3) {
    text->setText(std::to_string(score));
    (void)text->width();
    eng.render(rec);
    want.push_back(std::to_string(score) + "@25");
  }
  EXPECT_EQ(rec.drawn, want);
}

}  // namespace
