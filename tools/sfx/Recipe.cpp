/*
 * Turns the text of a sound recipe into a Recipe, or into an error message that names the
 * offending line where there is one. parseRecipe reads line by line: a 'sound' line sets the
 * recipe's own values, while 'tone' and 'seq' lines each add a layer, and a line starting with '|'
 * adds notes to the sequence just above it. Each line is cut into key and value pairs, and small
 * converters turn the values into numbers, waves or frequencies. Range checks on layers wait until
 * the whole text is read, since later lines can still add notes. Helpers report bad input by
 * throwing, and parseRecipe turns that into the returned error.
 */
#include "Recipe.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace sfx {
namespace {

// Carries a message without a line number; parseRecipe catches it and puts the current line in
// front. Other exception types are not caught there, so a helper that rejects input has to throw
// this one.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Keeps empty pieces, so "1,,2" gives three parts and an empty string gives one. Callers can
// therefore read parts[0] without a check, and a missing number reaches number(), which rejects
// it.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// Accepts the text only if strtod consumes all of it, so "12ms" fails instead of reading as 12.
// The finite test also turns away "inf", "nan" and values that overflow, such as 1e999.
double number(const std::string& s) {
  const std::string t = trim(s);
  if (t.empty()) throw ParseError("empty number");
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || !std::isfinite(v)) throw ParseError("not a number: '" + t + "'");
  return v;
}

std::vector<double> numbers(const std::string& s, size_t minCount, size_t maxCount) {
  std::vector<double> out;
  for (const auto& part : split(s, ',')) out.push_back(number(part));
  if (out.size() < minCount || out.size() > maxCount)
    throw ParseError("expected " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                     " comma-separated numbers in '" + s + "'");
  return out;
}

// "a" or "a:b": a value and an optional end value of a sweep (0 when absent).
std::pair<double, double> sweep(const std::string& s) {
  const auto parts = split(s, ':');
  if (parts.size() == 1) return {number(parts[0]), 0};
  if (parts.size() == 2) return {number(parts[0]), number(parts[1])};
  throw ParseError("expected a value or 'from:to' in '" + s + "'");
}

// Tries a note name first and falls back to plain Hz. The two can't be confused: a note name
// starts with a letter from A to G, which no number accepted by number() does.
double frequencyToken(const std::string& s) {
  if (auto f = noteFrequency(s)) return *f;
  return number(s);
}

Wave waveNamed(const std::string& s) {
  static const std::map<std::string, Wave> waves = {
      {"sine", Wave::Sine},   {"square", Wave::Square}, {"saw", Wave::Saw},    {"triangle", Wave::Triangle},
      {"noise", Wave::Noise}, {"pink", Wave::Pink},     {"brown", Wave::Brown}};
  auto it = waves.find(s);
  if (it == waves.end()) throw ParseError("unknown wave '" + s + "'");
  return it->second;
}

// Splits "key=value key2="quoted value"" into pairs; the first bare word is the directive.
std::vector<std::pair<std::string, std::string>> fields(const std::string& line) {
  // A bare word is stored with an empty value. An empty value after '=' is an error, so callers
  // can tell "key" from "key=" by the value alone.
  std::vector<std::pair<std::string, std::string>> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    size_t k = i;
    while (k < line.size() && line[k] != '=' && !std::isspace(static_cast<unsigned char>(line[k]))) ++k;
    std::string key = line.substr(i, k - i);
    std::string value;
    if (k < line.size() && line[k] == '=') {
      ++k;
      if (k < line.size() && line[k] == '"') {
        // A quoted value runs to the next quote and may hold spaces, as a list of notes does.
        // There is no escape for a quote inside it.
        const size_t close = line.find('"', k + 1);
        if (close == std::string::npos) throw ParseError("unclosed quote");
        value = line.substr(k + 1, close - k - 1);
        k = close + 1;
      } else {
        const size_t s = k;
        while (k < line.size() && !std::isspace(static_cast<unsigned char>(line[k]))) ++k;
        value = line.substr(s, k - s);
      }
      if (value.empty()) throw ParseError("'" + key + "' has no value");
    }
    out.emplace_back(key, value);
    i = k;
  }
  return out;
}

// Appends to what the layer already holds: patternSteps is both the length so far and the start of
// the next note, so a sequence can continue over several lines. For example "C4:2 - E4" puts C4 at
// step 0 and E4 at step 3, and leaves patternSteps at 4.
void appendNotes(Layer& layer, const std::string& text) {
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    if (tok == "|") continue;  // bar line, for the reader's eye
    Note n;
    n.step = layer.patternSteps;
    std::string body = tok;
    // The velocity is cut off before the length, so a token has to be written
    // note:length*velocity. "C4:2*0.5" lasts 2 steps at velocity 0.5, while "C4*0.5:2" fails
    // because "0.5:2" is not a number.
    if (auto star = body.find('*'); star != std::string::npos) {
      n.velocity = number(body.substr(star + 1));
      body = body.substr(0, star);
    }
    if (auto colon = body.find(':'); colon != std::string::npos) {
      n.steps = number(body.substr(colon + 1));
      if (n.steps <= 0) throw ParseError("note length must be positive in '" + tok + "'");
      body = body.substr(0, colon);
    }
    // Advances before the rest test, so a rest takes up time without leaving a note behind.
    layer.patternSteps += n.steps;
    if (body == "-" || body == ".") continue;  // rest
    // An "x" leaves freqs empty, which marks a hit at the layer's own frequency. Otherwise '+'
    // joins the notes of a chord, as in "C4+E4+G4".
    if (body != "x") {
      for (const auto& part : split(body, '+')) n.freqs.push_back(frequencyToken(part));
    }
    layer.notes.push_back(n);
  }
}

// Fields are applied from left to right, so a repeated key overwrites the earlier value, except
// 'notes', which adds to it. Only the form of a value is tested here; most ranges are left to
// check().
void setLayerField(Layer& L, const std::string& key, const std::string& v) {
  if (key == "wave")
    L.wave = waveNamed(v);
  else if (key == "t")
    L.start = number(v);
  else if (key == "dur")
    L.dur = number(v);
  else if (key == "f") {
    const auto parts = split(v, ':');
    if (parts.size() > 2) throw ParseError("expected 'f=from' or 'f=from:to'");
    L.freq = frequencyToken(parts[0]);
    // The end frequency is stored as a ratio to the start: f=440:880 gives a bend of 2. A later
    // 'bend' field on the same line replaces it.
    if (parts.size() == 2) L.bend = frequencyToken(parts[1]) / L.freq;
  } else if (key == "bend")
    L.bend = number(v);
  else if (key == "bendtime")
    L.bendTime = number(v);
  else if (key == "transpose")
    L.transpose = number(v);
  else if (key == "curve") {
    if (v != "lin" && v != "exp") throw ParseError("curve is 'lin' or 'exp'");
    L.bendLinear = v == "lin";
  } else if (key == "duty")
    L.duty = number(v);
  else if (key == "amp")
    L.amp = number(v);
  else if (key == "env") {
    const auto e = numbers(v, 4, 4);
    L.attack = e[0];
    L.decay = e[1];
    L.sustain = e[2];
    L.release = e[3];
  } else if (key == "vib") {
    const auto e = numbers(v, 2, 2);
    L.vibRate = e[0];
    L.vibDepth = e[1];
  } else if (key == "am") {
    const auto e = numbers(v, 2, 2);
    L.amRate = e[0];
    L.amDepth = e[1];
  } else if (key == "rough") {
    const auto e = numbers(v, 2, 2);
    L.roughRate = e[0];
    L.roughDepth = e[1];
  } else if (key == "fm") {
    const auto e = numbers(v, 2, 3);
    L.fmRatio = e[0];
    L.fmIndex = e[1];
    L.fmDecay = e.size() > 2 ? e[2] : 0;
  } else if (key == "drive")
    L.drive = number(v);
  else if (key == "lp")
    std::tie(L.lp, L.lp2) = sweep(v);
  else if (key == "hp")
    std::tie(L.hp, L.hp2) = sweep(v);
  else if (key == "bp")
    std::tie(L.bp, L.bp2) = sweep(v);
  else if (key == "rlp")
    std::tie(L.rlp, L.rlp2) = sweep(v);
  else if (key == "lpn")
    L.lpPoles = static_cast<int>(number(v));
  else if (key == "hpn")
    L.hpPoles = static_cast<int>(number(v));
  else if (key == "q")
    L.q = number(v);
  else if (key == "pan")
    L.pan = number(v);
  else if (key == "wide")
    L.wide = number(v) != 0;
  else if (key == "echo") {
    const auto e = numbers(v, 3, 3);
    L.echoDelay = e[0];
    L.echoFeedback = e[1];
    L.echoMix = e[2];
  } else if (key == "repeat") {
    const auto e = numbers(v, 1, 2);
    L.repeat = static_cast<int>(e[0]);
    L.every = e.size() > 1 ? e[1] : 0;
  } else if (key == "scatter") {
    const auto e = numbers(v, 2, 2);
    L.scatter = static_cast<int>(e[0]);
    L.span = e[1];
  } else if (key == "jitter")
    L.jitter = number(v);
  else if (key == "ampjit")
    L.ampJitter = number(v);
  else if (key == "step")
    L.stepLen = number(v);
  else if (key == "gate")
    L.gate = number(v);
  else if (key == "notes")
    appendNotes(L, v);
  else if (key == "seed")
    L.seed = static_cast<std::uint64_t>(number(v));
  else
    throw ParseError("unknown field '" + key + "'");
}

// Runs once per layer after all lines are read, when fields that depend on each other and notes
// from continuation lines are in place.
void check(const Layer& L) {
  auto positive = [](double v, const char* what) {
    // Written as !(v > 0) so that a NaN is refused as well; v <= 0 would let it through.
    if (!(v > 0)) throw ParseError(std::string(what) + " must be positive");
  };
  auto nonNegative = [](double v, const char* what) {
    if (v < 0) throw ParseError(std::string(what) + " must not be negative");
  };
  positive(L.freq, "f");
  positive(L.bend, "the sweep's end");
  nonNegative(L.start, "t");
  nonNegative(L.attack, "attack");
  nonNegative(L.decay, "decay");
  nonNegative(L.release, "release");
  if (L.sustain < 0 || L.sustain > 1) throw ParseError("sustain is 0..1");
  if (L.duty <= 0 || L.duty >= 1) throw ParseError("duty is between 0 and 1");
  if (L.pan < -1 || L.pan > 1) throw ParseError("pan is -1..1");
  if (L.echoFeedback < 0 || L.echoFeedback >= 1) throw ParseError("echo feedback is 0..1 (exclusive)");
  if (L.repeat < 1) throw ParseError("repeat is at least 1");
  if (L.scatter < 0) throw ParseError("scatter must not be negative");
  if (L.lpPoles < 1 || L.lpPoles > 4 || L.hpPoles < 1 || L.hpPoles > 4)
    throw ParseError("filter poles are 1..4");
  if (L.q <= 0) throw ParseError("q must be positive");
  // Zero passes because it is the default of every filter frequency, so a layer that names no
  // filter is accepted.
  for (double f : {L.lp, L.lp2, L.hp, L.hp2, L.bp, L.bp2, L.rlp, L.rlp2}) {
    if (f < 0 || f >= 22000) throw ParseError("filter frequencies are 0..22000 Hz");
  }
  // A positive step length is what makes a layer a sequence. A sequence needs notes and its dur is
  // not checked; a single tone needs a dur and may not have notes.
  if (L.stepLen > 0) {
    if (L.notes.empty()) throw ParseError("a sequence needs notes");
    if (L.gate <= 0 || L.gate > 4) throw ParseError("gate is a fraction above 0");
  } else {
    positive(L.dur, "dur");
    if (!L.notes.empty()) throw ParseError("notes need a step (step=seconds)");
  }
}

}  // namespace

// Counts semitones from C within the octave and converts through the MIDI number, where A4 is 69.
// "Bb3" gives 11 - 1 = 10, then (3 + 1) * 12 + 10 = 58, which is 11 semitones below A4, about
// 233.1 Hz. The letter may be in either case, but the flat sign must be a lower-case b.
std::optional<double> noteFrequency(const std::string& name) {
  if (name.size() < 2) return std::nullopt;
  static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = semis[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i >= name.size()) return std::nullopt;
  bool negative = false;
  if (name[i] == '-') {
    negative = true;
    ++i;
  }
  // Exactly one digit must be left, so octaves run from -9 to 9 and trailing characters make the
  // name invalid.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  const int octave = (name[i] - '0') * (negative ? -1 : 1);
  const int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

ParseResult parseRecipe(const std::string& text) {
  Recipe r;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  bool sawSound = false;
  try {
    while (std::getline(in, raw)) {
      ++lineNo;
      std::string line = raw;
      if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
      line = trim(line);
      if (line.empty()) continue;
      if (line[0] == '|') {  // more notes for the sequence above
        // Only the latest layer can be continued, and only if it is a sequence; a '|' line after a
        // 'tone' is an error.
        if (r.layers.empty() || r.layers.back().stepLen <= 0)
          throw ParseError("notes without a sequence above");
        appendNotes(r.layers.back(), line.substr(1));
        continue;
      }
      const auto fs = fields(line);
      // The line is trimmed and not empty, so fields() returns at least one pair and front() is
      // valid.
      const std::string& directive = fs.front().first;
      if (!fs.front().second.empty()) throw ParseError("a line starts with 'sound', 'tone' or 'seq'");
      if (directive == "sound") {
        if (sawSound) throw ParseError("a second 'sound' line");
        // Layers derive their seeds from the recipe's seed as they are created, so that seed has
        // to be settled before the first one.
        if (!r.layers.empty()) throw ParseError("'sound' comes before the layers");
        sawSound = true;
        for (size_t i = 1; i < fs.size(); ++i) {
          const auto& [key, v] = fs[i];
          if (key == "channels") {
            r.channels = static_cast<int>(number(v));
            if (r.channels != 1 && r.channels != 2) throw ParseError("channels is 1 or 2");
          } else if (key == "length") {
            r.length = number(v);
            if (r.length <= 0) throw ParseError("length must be positive");
          } else if (key == "peak") {
            r.peakDb = number(v);
            if (r.peakDb > 0 || r.peakDb < -40) throw ParseError("peak is -40..0 dBFS");
          } else if (key == "fade") {
            const auto e = numbers(v, 2, 2);
            r.fadeIn = e[0];
            r.fadeOut = e[1];
          } else if (key == "loop") {
            if (v == "xfade")
              r.loop = LoopMode::Crossfade;
            else if (v == "wrap")
              r.loop = LoopMode::Wrap;
            else
              throw ParseError("loop is 'xfade' or 'wrap'");
          } else if (key == "xfade") {
            r.xfade = number(v);
            if (r.xfade <= 0) throw ParseError("xfade must be positive");
          } else if (key == "seed") {
            r.seed = static_cast<std::uint64_t>(number(v));
          } else {
            throw ParseError("unknown field '" + key + "'");
          }
        }
        // Tested after all fields of the line, so 'loop', 'length' and 'xfade' may come in any
        // order. With the default xfade of 0.25 a crossfaded loop must be longer than 0.5 s.
        if (r.loop != LoopMode::None && r.length <= 0) throw ParseError("a loop needs a length");
        if (r.loop == LoopMode::Crossfade && r.xfade >= r.length / 2)
          throw ParseError("xfade must be under half the length");
      } else if (directive == "tone" || directive == "seq") {
        Layer L;
        L.line = lineNo;
        // Gives each layer its own default seed, repeatable from run to run: with recipe seed 1
        // the first two layers get 1000004 and 1000005. It is set before the fields are applied,
        // so an explicit 'seed' wins. Adding a layer in the middle shifts the default seeds of
        // those after it.
        L.seed = r.seed * 1000003ULL + r.layers.size() + 1;
        for (size_t i = 1; i < fs.size(); ++i) setLayerField(L, fs[i].first, fs[i].second);
        if (directive == "seq" && L.stepLen <= 0) throw ParseError("'seq' needs step=seconds");
        if (directive == "tone" && L.stepLen > 0) throw ParseError("'tone' takes no step");
        r.layers.push_back(std::move(L));
      } else {
        throw ParseError("unknown directive '" + directive + "'");
      }
    }
    // From here the number follows the layer being checked, so an error points at its 'tone' or
    // 'seq' line, not at the last line read. With no layers it stays 0, and the message then has
    // no line prefix.
    lineNo = 0;
    for (const auto& L : r.layers) {
      lineNo = L.line;
      check(L);
    }
    if (r.layers.empty()) throw ParseError("no layers");
  } catch (const ParseError& e) {
    return {std::nullopt, (lineNo ? "line " + std::to_string(lineNo) + ": " : std::string()) + e.what()};
  }
  return {std::move(r), {}};
}

}  // namespace sfx
