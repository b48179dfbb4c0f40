/*
 * Turns a recipe into samples in two passes over its layers: the first expands each layer into
 * tones to find the natural length, the second expands them again, synthesises the tones into a
 * buffer of doubles, filters that buffer as a whole and adds it to one shared float mix. The
 * expansion draws its random numbers from the layer's own seed, so both passes get the same tones.
 * The mix is then cut, folded or crossfaded to its final length, and the scaling to the wanted
 * peak comes last. Measuring is separate and only reads finished samples.
 */
#include "Synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sfx {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxEchoTail = 3.0;

// Every step can be undone, so two different inputs never give the same output. Zero maps to zero.
std::uint64_t mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// splitmix64: small, fast and the same on every machine. The seed is hashed into the start
// state: a plain multiple would make neighbouring seeds give the same stream a few samples
// apart, and two noise layers would then comb-filter each other.
struct Rng {
  std::uint64_t s;
  explicit Rng(std::uint64_t seed) : s(mix64(mix64(seed) ^ 0x632BE59BD9B4E019ULL)) {}
  std::uint64_t next() { return mix64(s += 0x9E3779B97F4A7C15ULL); }
  // The top 53 bits fit a double exactly and the divisor is 2^53, so the largest result is 1 -
  // 2^-53 and never 1.
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double signedUnit() { return unit() * 2.0 - 1.0; }
};

// Rounds off a jump of height 2 at the phase wrap, over one sample on each side; t is the phase in
// 0..1 and dt the phase step per sample. The result falls from 0 to -1 after the wrap and climbs
// from 0 to 1 before it. With dt 0.01 and t 0.005 it is -0.25, so a saw at -0.99 becomes -0.74.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// One sounding tone (a note of a sequence, a copy of a tone line, or one voice of a chord).
struct Tone {
  double start;  // seconds
  double gate;   // seconds
  double freq;
  double amp;
  std::uint64_t seed;
};

// The filters remember earlier samples, so each tone and lane needs its own generator, called once
// per sample in order.
struct NoiseGen {
  Rng rng;
  double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0, brown = 0;
  explicit NoiseGen(std::uint64_t seed) : rng(seed) {}
  double white() { return rng.signedUnit(); }
  double pink() {  // Paul Kellet's filter
    const double w = white();
    b0 = 0.99886 * b0 + w * 0.0555179;
    b1 = 0.99332 * b1 + w * 0.0750759;
    b2 = 0.96900 * b2 + w * 0.1538520;
    b3 = 0.86650 * b3 + w * 0.3104856;
    b4 = 0.55000 * b4 + w * 0.5329522;
    b5 = -0.7616 * b5 - w * 0.0168980;
    const double out = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
    b6 = w * 0.115926;
    return out * 0.11;
  }
  // A leaky integrator: the division by 1.02 pulls the sum back, so it cannot drift away. With
  // white noise in -1..1 the state stays in -1..1 as well, since (1 + 0.02) / 1.02 is 1, and the
  // output stays within 3.5.
  double brownian() {
    brown = (brown + 0.02 * white()) / 1.02;
    return brown * 3.5;
  }
};

double envelope(const Layer& L, double tau, double gate) {
  // The minimum times keep a zero attack or release from dividing by zero and from starting or
  // ending in a hard step.
  const double a = std::max(L.attack, 0.0005);
  const double r = std::max(L.release, 0.003);
  auto during = [&](double t) {
    if (t < a) return t / a;
    if (L.decay > 0 && t < a + L.decay) {
      const double u = (t - a) / L.decay;
      return L.sustain + (1.0 - L.sustain) * (1.0 - u) * (1.0 - u);
    }
    return L.sustain;
  };
  if (tau < gate) return during(tau);
  const double u = (tau - gate) / r;
  if (u >= 1.0) return 0.0;
  return during(gate) * (1.0 - u) * (1.0 - u);
}

// Has to keep the same minimum as the release in envelope, or the buffers sized with it would not
// match the sounding length.
double releaseOf(const Layer& L) { return std::max(L.release, 0.003); }

// Seconds the echo goes on after the last tone, until the repeats have fallen to a thousandth (-60
// dB). A feedback of 0.5 needs 10 repeats, so a delay of 0.1 s gives 1.1 s. Feedback close to 1
// would ring for very long, hence the cap.
double echoTail(const Layer& L) {
  if (L.echoDelay <= 0 || L.echoMix <= 0) return 0;
  if (L.echoFeedback <= 0) return L.echoDelay;
  const double repeats = std::ceil(std::log(0.001) / std::log(L.echoFeedback));
  return std::min(kMaxEchoTail, L.echoDelay * (repeats + 1));
}

// Lists the layer's tones: regular repeats first, then scattered copies, each holding one tone or
// a whole pattern. The result must depend on the layer alone, because layerEnd and renderLayer
// both call this and have to agree. The order of the random draws is part of the sound: an added
// or moved draw changes every later one.
std::vector<Tone> tonesOf(const Layer& L) {
  Rng rng(L.seed ^ 0xA5A5A5A5ULL);
  struct Copy {
    double start, freqMul, ampMul;
  };
  std::vector<Copy> copies;
  const double patternLen = L.stepLen > 0 ? L.patternSteps * L.stepLen : L.dur;
  // Without an explicit interval the repeats follow each other directly: 16 steps of 0.125 s
  // repeat every 2 s.
  const double every = L.every > 0 ? L.every : patternLen;
  for (int i = 0; i < L.repeat; ++i) copies.push_back({L.start + i * every, 1, 1});
  for (int i = 0; i < L.scatter; ++i) copies.push_back({L.start + rng.unit() * L.span, 1, 1});
  for (auto& c : copies) {
    // Transpose and jitter are in semitones, so 12 doubles the frequency. The jitter is drawn once
    // per copy and shifts its whole pattern together.
    c.freqMul = std::pow(2.0, L.transpose / 12.0);
    if (L.jitter > 0) c.freqMul *= std::pow(2.0, rng.signedUnit() * L.jitter / 12.0);
    if (L.ampJitter > 0) c.ampMul = std::max(0.0, 1.0 - rng.unit() * L.ampJitter);
  }
  std::vector<Tone> tones;
  std::uint64_t n = 0;
  for (const auto& c : copies) {
    if (L.stepLen <= 0) {
      // The counter runs on across all copies, so each tone gets a seed of its own and repeated
      // noise bursts differ from each other.
      tones.push_back({c.start, L.dur, L.freq * c.freqMul, L.amp * c.ampMul, L.seed + (++n) * 7919});
      continue;
    }
    for (const auto& note : L.notes) {
      const double start = c.start + note.step * L.stepLen;
      const double gate = note.steps * L.stepLen * L.gate;
      // A note without frequencies plays at the layer's own. In a chord each voice gets the full
      // amplitude, so three voices can add up to three times the level.
      if (note.freqs.empty()) {
        tones.push_back(
            {start, gate, L.freq * c.freqMul, L.amp * c.ampMul * note.velocity, L.seed + (++n) * 7919});
      } else {
        for (double f : note.freqs)
          tones.push_back(
              {start, gate, f * c.freqMul, L.amp * c.ampMul * note.velocity, L.seed + (++n) * 7919});
      }
    }
  }
  return tones;
}

// Sweeps from a to b (exponentially) as u goes 0..1; a constant when b is 0.
double sweepAt(double a, double b, double u) { return b > 0 ? a * std::pow(b / a, u) : a; }

// Filters in place. The cutoff sweeps over the whole buffer, not over each tone: from 1000 to 4000
// Hz it passes 2000 Hz in the middle. The exponential keeps the coefficient between 0 and 1, so
// the filter is stable at any positive cutoff.
void onePoleLow(std::vector<double>& x, double f1, double f2) {
  double y = 0;
  const double n = static_cast<double>(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double fc = std::min(sweepAt(f1, f2, i / n), kRate * 0.45);
    const double a = 1.0 - std::exp(-2.0 * kPi * fc / kRate);
    y += a * (x[i] - y);
    x[i] = y;
  }
}

// Tracks the low-passed signal as onePoleLow does and subtracts it, which leaves what lies above
// the cutoff.
void onePoleHigh(std::vector<double>& x, double f1, double f2) {
  double y = 0;
  const double n = static_cast<double>(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double fc = std::min(sweepAt(f1, f2, i / n), kRate * 0.45);
    const double a = 1.0 - std::exp(-2.0 * kPi * fc / kRate);
    y += a * (x[i] - y);
    x[i] = x[i] - y;
  }
}

// State-variable filter (trapezoidal): band pass normalised to unity peak, or resonant low pass.
void svf(std::vector<double>& x, double f1, double f2, double q, bool bandPass) {
  // The two integrator states carry over from sample to sample while the coefficients are
  // recomputed, which is what lets the cutoff sweep smoothly.
  double ic1 = 0, ic2 = 0;
  const double k = 1.0 / q;
  const double n = static_cast<double>(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 19845 Hz.
    const double fc = std::min(sweepAt(f1, f2, i / n), kRate * 0.45);
    const double g = std::tan(kPi * fc / kRate);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x[i] - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    // At the centre frequency v1 peaks at q, so multiplying by k, which is 1 / q, brings the band
    // pass to 1. The low pass keeps its resonance, a gain of q at the cutoff.
    x[i] = bandPass ? v1 * k : v2;
  }
}

// The repeats build up in a separate buffer, so the feedback acts on the echoes and not on the dry
// signal. Feedback 0.5 and mix 0.4 turn a click of 1 into echoes of 0.4, 0.2 and 0.1. The buffer
// does not grow; the caller has to leave room for the tail.
void echo(std::vector<double>& x, const Layer& L) {
  const size_t d = static_cast<size_t>(std::lround(L.echoDelay * kRate));
  if (d == 0 || L.echoMix <= 0) return;
  std::vector<double> wet(x.size(), 0.0);
  for (size_t i = d; i < x.size(); ++i) wet[i] = x[i - d] + L.echoFeedback * wet[i - d];
  for (size_t i = 0; i < x.size(); ++i) x[i] += L.echoMix * wet[i];
}

// Renders one layer into `out` (interleaved, out.channels wide, long enough).
void renderLayer(const Layer& L, Pcm& out, std::size_t totalFrames) {
  const auto tones = tonesOf(L);
  if (tones.empty()) return;
  double first = tones.front().start, last = 0;
  for (const auto& t : tones) {
    first = std::min(first, t.start);
    last = std::max(last, t.start + t.gate + releaseOf(L));
  }
  // The buffer spans the first tone to the end of the echo, unless the mix ends sooner. The filter
  // sweeps run over this span, so a longer release or echo also slows them down.
  last += echoTail(L);
  const size_t s0 = static_cast<size_t>(std::lround(first * kRate));
  if (s0 >= totalFrames) return;
  const size_t s1 = std::min(totalFrames, static_cast<size_t>(std::ceil(last * kRate)) + 1);
  const size_t n = s1 - s0;
  // The comparison relies on the order of the Wave enum: what is declared from Noise onwards can
  // have two lanes.
  const int lanes = (L.wide && out.channels == 2 && L.wave >= Wave::Noise) ? 2 : 1;
  std::vector<std::vector<double>> buf(lanes, std::vector<double>(n, 0.0));

  for (const auto& tone : tones) {
    const double len = tone.gate + releaseOf(L);
    const size_t t0 = static_cast<size_t>(std::lround(tone.start * kRate));
    const size_t count = static_cast<size_t>(std::ceil(len * kRate));
    const double bendTime = L.bendTime > 0 ? L.bendTime : tone.gate;
    for (int lane = 0; lane < lanes; ++lane) {
      // The lane is part of the noise seed, so left and right are unrelated. The flutter seed
      // leaves it out, so the roughness moves both sides together.
      NoiseGen noise(tone.seed * 31 + static_cast<std::uint64_t>(lane) + 1);
      Rng flutter(tone.seed * 131 + 7);
      double phase = 0, modPhase = 0;
      // Starting at 1 makes the first sample draw a target at once, and the gain glides there from
      // 1.
      double roughFrom = 1, roughTo = 1, roughPos = 1;
      for (size_t i = 0; i < count; ++i) {
        const size_t at = t0 + i;
        if (at < s0) continue;
        if (at >= s1) break;
        const double tau = static_cast<double>(i) / kRate;
        const double env = envelope(L, tau, tone.gate);
        // A zero inside the gate, as on the first sample of the attack or with a sustain of 0,
        // must not end the tone; only one after the gate does.
        if (env <= 0 && tau > tone.gate) break;
        const double u = std::min(tau / bendTime, 1.0);
        // The bend is the frequency ratio reached at the end. From 440 Hz with a bend of 0.5,
        // halfway is 330 Hz when linear and about 311 Hz otherwise.
        double f = L.bendLinear ? tone.freq * (1.0 + (L.bend - 1.0) * u) : tone.freq * std::pow(L.bend, u);
        if (L.vibRate > 0) f *= std::pow(2.0, L.vibDepth * std::sin(2.0 * kPi * L.vibRate * tau) / 12.0);
        const double dt = f / kRate;
        double v = 0;
        switch (L.wave) {
          case Wave::Sine: {
            double pm = 0;
            if (L.fmIndex > 0) {
              const double index = L.fmDecay > 0 ? L.fmIndex * std::exp(-tau / L.fmDecay) : L.fmIndex;
              // The modulator keeps its own phase. Taken as a multiple of the carrier phase it
              // would jump at each carrier wrap unless the ratio were a whole number.
              pm = index * std::sin(2.0 * kPi * modPhase);
              modPhase += dt * L.fmRatio;
              modPhase -= std::floor(modPhase);
            }
            v = std::sin(2.0 * kPi * phase + pm);
            break;
          }
          case Wave::Square: {
            v = (phase < L.duty ? 1.0 : -1.0) + polyBlep(phase, dt);
            // The falling edge lies at the duty phase; this shifts it to 0, where polyBlep expects
            // a jump. With a duty of 0.25, phase 0.25 becomes 0.
            double p2 = phase + 1.0 - L.duty;
            p2 -= std::floor(p2);
            v -= polyBlep(p2, dt);
            break;
          }
          case Wave::Saw: v = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
          case Wave::Triangle: v = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
          case Wave::Noise: v = noise.white(); break;
          case Wave::Pink: v = noise.pink(); break;
          case Wave::Brown: v = noise.brownian(); break;
        }
        // Adding up steps, instead of multiplying frequency by time, keeps the wave unbroken while
        // bend and vibrato change the frequency.
        phase += dt;
        phase -= std::floor(phase);
        double gain = env * tone.amp;
        // Starts at full gain and dips to 1 - amDepth in the middle of each cycle.
        if (L.amRate > 0) gain *= 1.0 - L.amDepth * (0.5 - 0.5 * std::cos(2.0 * kPi * L.amRate * tau));
        if (L.roughRate > 0) {
          roughPos += L.roughRate / kRate;
          if (roughPos >= 1.0) {
            roughPos -= 1.0;
            roughFrom = roughTo;
            roughTo = 1.0 - L.roughDepth * flutter.unit();
          }
          gain *= roughFrom + (roughTo - roughFrom) * roughPos;
        }
        buf[lane][at - s0] += v * gain;
      }
    }
  }

  // These stages work on the sum of the tones, so overlapping tones distort together, and the
  // filters come after the drive to shape the overtones it adds. Dividing by norm keeps 1 at 1:
  // with a drive of 2, 0.5 becomes about 0.79.
  for (auto& x : buf) {
    if (L.drive > 0) {
      const double norm = std::tanh(L.drive);
      for (auto& v : x) v = std::tanh(L.drive * v) / norm;
    }
    if (L.hp > 0)
      for (int p = 0; p < L.hpPoles; ++p) onePoleHigh(x, L.hp, L.hp2);
    if (L.lp > 0)
      for (int p = 0; p < L.lpPoles; ++p) onePoleLow(x, L.lp, L.lp2);
    if (L.bp > 0) svf(x, L.bp, L.bp2, L.q, true);
    if (L.rlp > 0) svf(x, L.rlp, L.rlp2, L.q, false);
    echo(x, L);
  }

  const int ch = out.channels;
  if (ch == 1) {
    for (size_t i = 0; i < n; ++i) out.samples[(s0 + i)] += static_cast<float>(buf[0][i]);
    return;
  }
  // Constant-power pan; a wide layer balances its two lanes instead.
  const double angle = (L.pan + 1.0) * 0.25 * kPi;
  // The square root of 2 makes the centre leave both sides at 1; at the far left they are about
  // 1.41 and 0.
  const double gl = std::cos(angle) * std::sqrt(2.0), gr = std::sin(angle) * std::sqrt(2.0);
  for (size_t i = 0; i < n; ++i) {
    const double l = buf[0][i], r = buf[lanes - 1][i];
    out.samples[(s0 + i) * 2] += static_cast<float>(l * gl);
    out.samples[(s0 + i) * 2 + 1] += static_cast<float>(r * gr);
  }
}

// Computes the end as renderLayer does, without the limit of the mix length; the two have to
// change together.
double layerEnd(const Layer& L) {
  double end = 0;
  for (const auto& t : tonesOf(L)) end = std::max(end, t.start + t.gate + releaseOf(L));
  return end + echoTail(L);
}

}  // namespace

Pcm render(const Recipe& r) {
  double natural = 0;
  for (const auto& L : r.layers) natural = std::max(natural, layerEnd(L));
  const double length = r.length > 0 ? r.length : natural;
  // At least one frame, so an empty recipe still gives valid output and the later divisions by the
  // frame count hold.
  const size_t frames = std::max<size_t>(1, static_cast<size_t>(std::lround(length * kRate)));
  // Loops render more than they keep. A wrapped loop needs all its tails; a crossfaded one needs
  // the stretch after its end, so 2 s with a 0.5 s fade renders 110250 frames and keeps 88200.
  size_t rendered = frames;
  if (r.loop == LoopMode::Wrap)
    rendered = std::max(frames, static_cast<size_t>(std::ceil(natural * kRate)) + 1);
  if (r.loop == LoopMode::Crossfade) rendered = frames + static_cast<size_t>(std::lround(r.xfade * kRate));

  Pcm mix;
  mix.channels = r.channels;
  mix.samples.assign(rendered * r.channels, 0.0f);
  for (const auto& L : r.layers) renderLayer(L, mix, rendered);

  const int ch = r.channels;
  // Remove DC: a gentle high pass (about 10 Hz) for effects, the plain mean for loops (below).
  if (r.loop == LoopMode::None) {
    // The filter starts from silence and its state at the end differs from that at the start,
    // which would show as a seam in a loop.
    for (int c = 0; c < ch; ++c) {
      double x1 = 0, y1 = 0;
      const double R = 1.0 - 2.0 * kPi * 10.0 / kRate;
      for (size_t i = 0; i < rendered; ++i) {
        const double x = mix.samples[i * ch + c];
        const double y = x - x1 + R * y1;
        x1 = x;
        y1 = y;
        mix.samples[i * ch + c] = static_cast<float>(y);
      }
    }
  }

  Pcm out;
  out.channels = ch;
  out.samples.assign(frames * ch, 0.0f);
  std::copy(mix.samples.begin(), mix.samples.begin() + static_cast<std::ptrdiff_t>(frames * ch),
            out.samples.begin());
  // The modulo lets a tail longer than the loop pass over it several times: in a loop of 100
  // frames, frame 250 lands on 50.
  if (r.loop == LoopMode::Wrap) {
    // What rings past the end sounds over the start, as it would on the next pass of the loop.
    for (size_t i = frames; i < rendered; ++i)
      for (int c = 0; c < ch; ++c) out.samples[(i % frames) * ch + c] += mix.samples[i * ch + c];
  } else if (r.loop == LoopMode::Crossfade) {
    // The head becomes a crossfade from the material just past the end into the real start, so the
    // last frame runs straight on into the first.
    const size_t x = rendered - frames;
    // Sine and cosine keep the summed power constant, which suits material that is not in step.
    // The fade has to fit inside the loop, because it is written over its head.
    for (size_t i = 0; i < x; ++i) {
      const double u = (static_cast<double>(i) + 0.5) / static_cast<double>(x);
      const double gIn = std::sin(u * 0.5 * kPi), gOut = std::cos(u * 0.5 * kPi);
      for (int c = 0; c < ch; ++c)
        out.samples[i * ch + c] =
            static_cast<float>(gIn * mix.samples[i * ch + c] + gOut * mix.samples[(frames + i) * ch + c]);
    }
  }
  // Subtracting one constant per channel shifts both ends of a loop alike, so the seam stays as it
  // was.
  if (r.loop != LoopMode::None) {
    for (int c = 0; c < ch; ++c) {
      double sum = 0;
      for (size_t i = 0; i < frames; ++i) sum += out.samples[i * ch + c];
      const double mean = sum / static_cast<double>(frames);
      for (size_t i = 0; i < frames; ++i) out.samples[i * ch + c] -= static_cast<float>(mean);
    }
  } else {
    // Each fade takes at most half the sound, so the two never overlap. A length of zero skips its
    // loop and with it the division.
    const size_t fin = std::min(frames / 2, static_cast<size_t>(r.fadeIn * kRate));
    const size_t fout = std::min(frames / 2, static_cast<size_t>(r.fadeOut * kRate));
    for (size_t i = 0; i < fin; ++i)
      for (int c = 0; c < ch; ++c)
        out.samples[i * ch + c] *= static_cast<float>(static_cast<double>(i) / fin);
    for (size_t i = 0; i < fout; ++i)
      for (int c = 0; c < ch; ++c)
        out.samples[(frames - 1 - i) * ch + c] *= static_cast<float>(static_cast<double>(i) / fout);
  }

  // Comes last because folding, DC removal and fades all change the peak. One gain for all
  // channels keeps the stereo balance, and silence is left alone.
  float peak = 0;
  for (float v : out.samples) peak = std::max(peak, std::fabs(v));
  if (peak > 0) {
    const float gain = static_cast<float>(std::pow(10.0, r.peakDb / 20.0) / peak);
    for (auto& v : out.samples) v *= gain;
  }
  return out;
}

// For an empty sound only the length is set and the other values keep their defaults. -120 dB
// stands in for the logarithm of zero.
Stats measure(const Pcm& pcm) {
  Stats s;
  const size_t frames = pcm.frames();
  const int ch = pcm.channels;
  s.seconds = pcm.seconds();
  if (frames == 0) return s;
  double peak = 0, sq = 0, sum = 0, steps = 0;
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < ch; ++c) {
      const double v = pcm.samples[i * ch + c];
      peak = std::max(peak, std::fabs(v));
      sq += v * v;
      sum += v;
      if (i > 0) steps += std::fabs(v - pcm.samples[(i - 1) * ch + c]);
    }
  }
  const double n = static_cast<double>(frames * ch);
  s.peakDb = peak > 0 ? 20.0 * std::log10(peak) : -120;
  // The factor is 10 and not 20 because sq is already squared.
  s.rmsDb = sq > 0 ? 10.0 * std::log10(sq / n) : -120;
  s.dc = sum / n;
  s.typicalStep = frames > 1 ? steps / (static_cast<double>(frames - 1) * ch) : 0;
  for (int c = 0; c < ch; ++c)
    s.seamJump = std::max(
        s.seamJump, static_cast<double>(std::fabs(pcm.samples[(frames - 1) * ch + c] - pcm.samples[c])));
  // Presence: a second-order Butterworth high pass at 300 Hz (bilinear), then the loudest RMS over
  // 400 ms windows, every 10 ms.
  const double w = std::tan(M_PI * 300.0 / kRate), q = std::sqrt(0.5);
  const double norm = 1 / (1 + w / q + w * w);
  const double b0 = norm, b1 = -2 * norm, b2 = norm;
  const double a1 = 2 * (w * w - 1) * norm, a2 = (1 - w / q + w * w) * norm;
  // Squared output averaged over the channels, so mono and the same signal on both stereo sides
  // measure alike.
  std::vector<double> energy(frames, 0.0);
  for (int c = 0; c < ch; ++c) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < frames; ++i) {
      const double x = pcm.samples[i * ch + c];
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      energy[i] += y * y / ch;
    }
  }
  const size_t window = kRate * 2 / 5, hop = kRate / 100;
  double loudest = 0;
  for (size_t start = 0; start < frames; start += hop) {
    const size_t end = std::min(frames, start + window);
    double e = 0;
    for (size_t i = start; i < end; ++i) e += energy[i];
    // Divides by the full window even near the end, so 100 ms of sound counts as a quarter of its
    // power, 6 dB less.
    loudest = std::max(loudest, e / static_cast<double>(window));
    // Later windows would hold only part of this one and could not be louder.
    if (end == frames) break;
  }
  s.presenceDb = loudest > 0 ? 10.0 * std::log10(loudest) : -120;
  return s;
}

}  // namespace sfx
