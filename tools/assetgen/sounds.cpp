// Sound effects and background music, synthesised from sines, soft
// harmonic stacks and filtered noise. Written as mono 44.1 kHz Ogg Vorbis.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "generators.hpp"
#include "geom.hpp"

namespace ag {

namespace {

constexpr int kRate = 44100;
// Vorbis quality (0 to 10): 3 keeps the cues and the music free of audible artefacts at a
// fifth of the music's former size.
constexpr int kOggQuality = 3;

float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Deterministic white noise.
struct Rng {
  std::uint32_t state;
  float next() {  // -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state) / 2147483648.0f - 1.0f;
  }
};

// A mono buffer. A looping track wraps writes past its end back to the
// start, so note tails carry over the seam and the loop has no click.
struct Track {
  std::vector<float> s;
  bool loop = false;

  explicit Track(double seconds, bool looping = false)
      : s(std::size_t(std::lround(seconds * kRate)), 0.0f), loop(looping) {}

  void add(long i, float v) {
    const long n = long(s.size());
    if (loop) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    s[std::size_t(i)] += v;
  }
};

struct Partial {
  float ratio;  // frequency multiple
  float amp;
  float decay;  // exponential decay time in seconds; 0 = sustained
};

struct Env {
  float attack = 0.005f;
  float release = 0.05f;
};

// Renders one note made of partials. The pitch glides exponentially from
// `freq` to `freq_end` over `hold`, then the note is held at its last value
// while it releases.
void note(Track& t, float start, float hold, float freq, float amp,
          const std::vector<Partial>& partials, Env env = {}, float freq_end = 0.0f,
          float vibrato = 0.0f) {
  if (freq_end <= 0.0f) freq_end = freq;
  const long first = std::lround(double(start) * kRate);
  const long count = std::lround(double(hold + env.release) * kRate);
  std::vector<double> phase(partials.size(), 0.0);
  for (long i = 0; i < count; ++i) {
    const float time = float(i) / float(kRate);
    float e = time < env.attack ? time / env.attack : 1.0f;
    if (time > hold) e *= std::max(0.0f, 1.0f - (time - hold) / env.release);
    e = e * e * (3.0f - 2.0f * e);  // smooth the corners of the envelope
    const float glide = std::min(time / std::max(hold, 1e-3f), 1.0f);
    float f = freq * std::pow(freq_end / freq, glide);
    if (vibrato > 0.0f)
      f *= 1.0f + vibrato * std::sin(2.0f * kPi * 5.5f * time) * smoothstep(0.1f, 0.4f, time);
    float v = 0.0f;
    for (std::size_t k = 0; k < partials.size(); ++k) {
      const Partial& p = partials[k];
      phase[k] += double(f * p.ratio) / kRate;
      phase[k] -= std::floor(phase[k]);
      const float d = p.decay > 0.0f ? std::exp(-time / p.decay) : 1.0f;
      v += p.amp * d * float(std::sin(2.0 * double(kPi) * phase[k]));
    }
    t.add(first + i, amp * e * v);
  }
}

// Timbres.
const std::vector<Partial> kPure{{1.0f, 1.0f, 0.0f}};
std::vector<Partial> bell(float decay) {
  return {{1.0f, 1.0f, decay},
          {2.0f, 0.4f, decay * 0.5f},
          {3.0f, 0.15f, decay * 0.35f},
          {4.24f, 0.08f, decay * 0.25f}};
}
std::vector<Partial> pluck(float decay) {
  return {{1.0f, 1.0f, decay}, {2.0f, 0.25f, decay * 0.6f}, {3.0f, 0.08f, decay * 0.4f}};
}
std::vector<Partial> brass() {
  std::vector<Partial> p;
  for (int n = 1; n <= 7; ++n) p.push_back({float(n), 1.0f / float(n), 0.0f});
  return p;
}
std::vector<Partial> soft_triangle(float decay) {
  return {{1.0f, 1.0f, decay}, {3.0f, 1.0f / 9.0f, decay}, {5.0f, 1.0f / 25.0f, decay}};
}
std::vector<Partial> buzz() {
  return {{1.0f, 1.0f, 0.0f},
          {2.0f, 0.55f, 0.0f},
          {3.0f, 0.35f, 0.0f},
          {4.0f, 0.2f, 0.0f},
          {5.0f, 0.12f, 0.0f}};
}

// Band-passed noise whose centre frequency sweeps from f0 to f1.
void noise_sweep(Track& t, float start, float len, float f0, float f1, float amp,
                 std::uint32_t seed, float q = 0.7f) {
  Rng rng{seed};
  float low = 0.0f, band = 0.0f;
  const long first = std::lround(double(start) * kRate);
  const long count = std::lround(double(len) * kRate);
  for (long i = 0; i < count; ++i) {
    const float x = float(i) / float(count);
    const float fc = f0 * std::pow(f1 / f0, x);
    const float g = 2.0f * std::sin(kPi * fc / float(kRate));
    const float in = rng.next();
    const float high = in - low - q * band;
    band += g * high;
    low += g * band;
    const float e = std::sin(kPi * x) * std::sin(kPi * x);
    t.add(first + i, amp * e * band);
  }
}

// Compresses 16-bit mono samples into an Ogg Vorbis file with vorbis-tools' encoder. The fixed
// stream serial keeps the output the same from run to run.
void encode_ogg(const std::vector<std::int16_t>& pcm, const std::filesystem::path& path) {
  const std::string command = "oggenc -Q -r -B 16 -C 1 -R " + std::to_string(kRate) +
                              " --raw-endianness 0 -q " + std::to_string(kOggQuality) +
                              " --serial 1 -o '" + path.string() + "' -";
  FILE* pipe = popen(command.c_str(), "w");
  if (pipe == nullptr) throw std::runtime_error("cannot run oggenc (Debian's vorbis-tools)");
  for (const std::int16_t v : pcm) {
    const unsigned char b[2] = {static_cast<unsigned char>(std::uint16_t(v) & 0xffu),
                                static_cast<unsigned char>(std::uint16_t(v) >> 8)};
    std::fwrite(b, 1, 2, pipe);
  }
  if (pclose(pipe) != 0)
    throw std::runtime_error("oggenc failed on " + path.string() +
                             " (is Debian's vorbis-tools installed?)");
}

// Scales to the given peak and writes the Ogg Vorbis file. Short cues get a tiny
// fade at both ends so they never start or stop on a non-zero sample.
void finish(Track& t, float peak, const std::filesystem::path& path, FileList& written) {
  if (!t.loop) {
    const std::size_t fade_in = std::min<std::size_t>(t.s.size(), kRate / 1000);
    const std::size_t fade_out = std::min<std::size_t>(t.s.size(), kRate / 200);
    for (std::size_t i = 0; i < fade_in; ++i) t.s[i] *= float(i) / float(fade_in);
    for (std::size_t i = 0; i < fade_out; ++i)
      t.s[t.s.size() - 1 - i] *= float(i) / float(fade_out);
  }
  float m = 0.0f;
  for (float v : t.s) m = std::max(m, std::abs(v));
  const float k = m > 0.0f ? peak / m : 0.0f;

  std::vector<std::int16_t> pcm;
  pcm.reserve(t.s.size());
  for (float v : t.s) {
    const long q = std::lround(double(v * k) * 32767.0);
    pcm.push_back(std::int16_t(std::clamp(q, -32767L, 32767L)));
  }
  std::filesystem::create_directories(path.parent_path());
  encode_ogg(pcm, path);
  written.push_back(path);
}

// Loudness of a cue as the player hears it at its strongest: the highest RMS
// over 50 ms windows (half-overlapping), as a linear amplitude.
float loudest_window(const std::vector<float>& s) {
  const std::size_t win = kRate / 20;
  float best = 0.0f;
  for (std::size_t i = 0; i < std::max<std::size_t>(1, s.size()); i += win / 2) {
    const std::size_t end = std::min(s.size(), i + win);
    if (end <= i) break;
    double sum = 0.0;
    for (std::size_t j = i; j < end; ++j) sum += double(s[j]) * double(s[j]);
    best = std::max(best, float(std::sqrt(sum / double(end - i))));
    if (end == s.size()) break;
  }
  return best;
}

// Scales a short cue so its loudest 50 ms reach `dbfs`, never letting a
// sample peak above -0.5 dBFS, then writes it like finish().
void finish_at_loudness(Track& t, float dbfs, const std::filesystem::path& path,
                        FileList& written) {
  float m = 0.0f;
  for (float v : t.s) m = std::max(m, std::abs(v));
  const float loud = loudest_window(t.s);
  if (m <= 0.0f || loud <= 0.0f) {
    finish(t, 0.0f, path, written);
    return;
  }
  const float wanted = std::pow(10.0f, dbfs / 20.0f);
  finish(t, std::min(0.944f, m * wanted / loud), path, written);
}

Track match_chime() {
  Track t(0.5);
  note(t, 0.0f, 0.18f, midi(84), 0.7f, bell(0.16f), {0.003f, 0.1f});  // C6
  note(t, 0.08f, 0.32f, midi(91), 0.8f, bell(0.2f), {0.003f, 0.1f});  // G6
  return t;
}

Track wrong_buzz() {
  Track t(0.3);
  note(t, 0.0f, 0.22f, 150.0f, 0.6f, buzz(), {0.006f, 0.07f}, 92.0f);
  note(t, 0.0f, 0.12f, 70.0f, 0.7f, {{1.0f, 1.0f, 0.06f}}, {0.002f, 0.05f}, 50.0f);
  return t;
}

Track choice_blip() {
  Track t(0.1);
  note(t, 0.0f, 0.05f, midi(76), 0.8f, {{1.0f, 1.0f, 0.05f}, {2.0f, 0.15f, 0.03f}}, {0.004f, 0.04f},
       midi(83));
  return t;
}

Track find_sparkle() {
  Track t(0.56);
  const float notes[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i)
    note(t, 0.065f * float(i), 0.2f, midi(notes[i]), 0.55f, bell(0.12f + 0.04f * float(i)),
         {0.002f, 0.1f});
  note(t, 0.26f, 0.2f, midi(103), 0.18f, {{1.0f, 1.0f, 0.08f}}, {0.002f, 0.08f});
  return t;
}

Track renew_whoosh() {
  Track t(0.55);
  noise_sweep(t, 0.0f, 0.55f, 300.0f, 4200.0f, 1.0f, 0x1234567u, 0.6f);
  noise_sweep(t, 0.05f, 0.45f, 180.0f, 1500.0f, 0.6f, 0x89abcdeu, 0.9f);
  return t;
}

Track tiny_click() {
  Track t(0.03);
  note(t, 0.0f, 0.012f, 1900.0f, 0.8f, {{1.0f, 1.0f, 0.004f}}, {0.0005f, 0.01f}, 1500.0f);
  Rng rng{99u};
  for (int i = 0; i < kRate / 500; ++i) t.add(i, 0.25f * rng.next() * std::exp(-float(i) / 30.0f));
  return t;
}

Track win_fanfare() {
  Track t(1.25);
  const float notes[] = {67, 72, 76};  // G4 C5 E5, then a held G5
  for (int i = 0; i < 3; ++i)
    note(t, 0.13f * float(i), 0.11f, midi(notes[i]), 0.35f, brass(), {0.015f, 0.05f});
  note(t, 0.39f, 0.62f, midi(79), 0.4f, brass(), {0.02f, 0.22f}, 0.0f, 0.006f);
  for (float n : {72.0f, 76.0f}) note(t, 0.39f, 0.62f, midi(n), 0.16f, brass(), {0.04f, 0.22f});
  note(t, 0.39f, 0.5f, midi(48), 0.35f, pluck(0.5f), {0.01f, 0.2f});
  note(t, 0.42f, 0.5f, midi(96), 0.12f, bell(0.3f), {0.002f, 0.2f});
  return t;
}

Track lose_fall() {
  Track t(1.05);
  note(t, 0.0f, 0.26f, midi(67), 0.5f, soft_triangle(0.4f), {0.02f, 0.06f});
  note(t, 0.3f, 0.26f, midi(63), 0.5f, soft_triangle(0.4f), {0.02f, 0.06f});
  note(t, 0.6f, 0.3f, midi(60), 0.55f, soft_triangle(0.5f), {0.02f, 0.14f}, midi(58.6f));
  return t;
}

Track star_ding() {
  Track t(0.5);
  note(t, 0.0f, 0.38f, midi(96), 0.6f, bell(0.18f), {0.002f, 0.1f});
  note(t, 0.0f, 0.38f, midi(84), 0.3f, bell(0.22f), {0.002f, 0.1f});
  return t;
}

// Calm eight-bar loop at 96 bpm (20 s): soft detuned pads, a round bass and
// a music-box melody with a quiet echo.
Track music_loop() {
  constexpr float beat = 60.0f / 96.0f;
  constexpr float bar = 4.0f * beat;
  Track t(8.0 * double(bar), true);

  const float chords[8][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62},
                              {55, 60, 64}, {57, 60, 64}, {57, 62, 65}, {55, 59, 62}};
  const float roots[8] = {48, 45, 41, 43, 48, 45, 50, 43};
  const std::vector<Partial> pad{{0.998f, 0.5f, 0.0f}, {1.002f, 0.5f, 0.0f}, {2.0f, 0.12f, 0.0f}};
  const std::vector<Partial> bass{{1.0f, 1.0f, 0.9f}, {2.0f, 0.25f, 0.4f}};
  for (int b = 0; b < 8; ++b) {
    const float t0 = float(b) * bar;
    for (float n : chords[b]) note(t, t0, bar, midi(n), 0.1f, pad, {0.9f, 1.2f});
    for (int k : {0, 2})
      note(t, t0 + float(k) * beat, 1.6f * beat, midi(roots[b]), 0.28f, bass, {0.02f, 0.3f});
    // Quiet up-and-down arpeggio of the chord an octave up, in eighths.
    const float arp[4] = {chords[b][0] + 12, chords[b][1] + 12, chords[b][2] + 12,
                          chords[b][0] + 24};
    const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int e = 0; e < 8; ++e)
      note(t, t0 + float(e) * beat * 0.5f, beat * 0.4f, midi(arp[order[e]]), 0.035f, pluck(0.25f),
           {0.004f, 0.15f});
  }

  struct N {
    int bar;
    float at, len, pitch;
  };
  const N melody[] = {
      {0, 0, 1, 67}, {0, 1, 1, 72}, {0, 2, 2, 76}, {1, 0, 1, 74},    {1, 1, 1, 72},
      {1, 2, 2, 69}, {2, 0, 1, 69}, {2, 1, 1, 72}, {2, 2, 1.5f, 77}, {2, 3.5f, 0.5f, 76},
      {3, 0, 2, 74}, {3, 2, 1, 71}, {3, 3, 1, 74}, {4, 0, 1, 76},    {4, 1, 1, 79},
      {4, 2, 1, 76}, {4, 3, 1, 72}, {5, 0, 1, 69}, {5, 1, 1, 72},    {5, 2, 2, 76},
      {6, 0, 1, 77}, {6, 1, 1, 76}, {6, 2, 1, 74}, {6, 3, 1, 69},    {7, 0, 1, 71},
      {7, 1, 1, 74}, {7, 2, 2, 67},
  };
  const float echo = 0.75f * beat;
  for (const N& m : melody) {
    const float start = float(m.bar) * bar + m.at * beat;
    const float len = m.len * beat * 0.9f;
    note(t, start, len, midi(m.pitch), 0.2f, pluck(0.6f), {0.006f, 0.35f});
    note(t, start + echo, len, midi(m.pitch), 0.07f, pluck(0.5f), {0.006f, 0.35f});
  }
  return t;
}

}  // namespace

void make_sounds(const std::filesystem::path& dir, FileList& written) {
  Track t = match_chime();
  finish_at_loudness(t, -8.5f, dir / "true.ogg", written);
  t = wrong_buzz();
  finish_at_loudness(t, -14.0f, dir / "false.ogg", written);
  t = choice_blip();
  finish_at_loudness(t, -16.0f, dir / "choice.ogg", written);
  t = find_sparkle();
  finish_at_loudness(t, -13.0f, dir / "find.ogg", written);
  t = renew_whoosh();
  finish_at_loudness(t, -14.0f, dir / "renew.ogg", written);
  t = tiny_click();
  finish_at_loudness(t, -18.0f, dir / "click.ogg", written);
  t = win_fanfare();
  finish(t, 0.75f, dir / "win.ogg", written);
  t = lose_fall();
  finish(t, 0.5f, dir / "lose.ogg", written);
  t = star_ding();
  finish_at_loudness(t, -9.5f, dir / "star.ogg", written);
  t = music_loop();
  finish(t, 0.25f, dir / "music.ogg", written);  // about -12 dBFS
}

}  // namespace ag
