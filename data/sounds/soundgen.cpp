// Writes DATA/SOUND.DAT: a header of 60 little-endian sizes, then the 19
// sound images, each a complete PCM wave file (22050 Hz, mono, 16 bits).
// Everything is synthesised here from a fixed seed, so the file is the same
// at every build: rattling dice, wooden checker clacks, and short motifs on
// a mallet (French numbers) or a bell (their English versions).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Samples per second. Synthesis turns seconds into sample counts with it, and Wave writes it in
// each header, so pitch and playback speed stay in step.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Samples = std::vector<double>;

// Shared generator state. Each Noise call advances it, so the order and number of calls decide the
// samples, and one extra call changes all the noise after it until the next reseeding.
std::uint32_t seed = 20240917;
// A linear congruential step that relies on unsigned 32-bit wraparound. The low 8 bits are dropped
// as the least random, and the 24 left map 0..16777215 onto -1.0 up to just under 1.0.
double Noise() {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
}

// Adds rather than overwrites, so overlapping sounds sum and may pass 1.0. The buffer grows with
// silence when needed: a sound at 0.004 s starts at sample 88. The offset must not be negative.
void Mix(Samples& out, const Samples& in, double at) {
  const auto start = static_cast<std::size_t>(at * kRate);
  if (out.size() < start + in.size()) out.resize(start + in.size(), 0.0);
  for (std::size_t i = 0; i < in.size(); ++i) out[start + i] += in[i];
}

// A hard little impact: a noise burst through a resonance, quickly damped.
Samples Knock(double freq, double decay, double length, double gain) {
  Samples s(static_cast<std::size_t>(length * kRate));
  double y1 = 0, y2 = 0;
  // Pole radius of the two-pole filter below, about 0.95. It must stay under 1 or the ringing
  // would grow instead of dying away.
  const double r = std::exp(-2 * kPi * 180.0 / kRate);
  const double c = 2 * r * std::cos(2 * kPi * freq / kRate);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The burst fades with a time constant of 1.5 ms, so after the first few milliseconds the
    // filter rings almost unaided. One Noise call is used for each sample.
    const double excite = Noise() * std::exp(-t / 0.0015);
    const double y = excite + c * y1 - r * r * y2;
    y2 = y1;
    y1 = y;
    s[i] = gain * (0.25 * y + 0.35 * std::sin(2 * kPi * freq * 0.5 * t)) * std::exp(-t / decay);
  }
  return s;
}

// A struck tone: mallet (few partials, soft) or bell (inharmonic, long).
Samples Note(double freq, double length, bool bell) {
  Samples s(static_cast<std::size_t>(length * kRate));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A 4 ms ramp, about 88 samples, starts the tone from zero so that it doesn't open with a
    // click.
    const double attack = std::min(1.0, t / 0.004);
    double v;
    if (bell)
      v = 0.6 * std::sin(2 * kPi * freq * t) * std::exp(-t / 0.5) + 0.3 * std::sin(2 * kPi * freq * 2.76 * t) * std::exp(-t / 0.2) +
          0.15 * std::sin(2 * kPi * freq * 5.4 * t) * std::exp(-t / 0.08);
    else
      v = 0.7 * std::sin(2 * kPi * freq * t) * std::exp(-t / 0.25) + 0.25 * std::sin(2 * kPi * freq * 4 * t) * std::exp(-t / 0.03);
    s[i] = 0.45 * attack * v;
  }
  return s;
}

Samples Dice(int throwNumber) {
  // Reseeding by throw number makes each rattle independent of the sounds built before it.
  seed = 1000u + static_cast<std::uint32_t>(throwNumber) * 7919u;
  Samples out;
  double at = 0.0;
  // Throws 0, 1 and 2 get 6, 7 and 8 knocks, each weaker than the last: throw 0 falls from 0.9 to
  // about 0.48.
  const int knocks = 6 + throwNumber;
  for (int k = 0; k < knocks; ++k) {
    const double gain = 0.9 - 0.5 * k / knocks;
    Mix(out, Knock(1800 + 900 * Noise(), 0.012, 0.05, gain), at);
    // Noise() + 1.0 lies between 0 and 2, so the gap is 25 to 85 ms and time never runs backwards.
    at += 0.025 + 0.03 * (Noise() + 1.0);
  }
  Mix(out, Knock(700, 0.03, 0.1, 0.8), at);  // the dice settle on the board
  return out;
}

Samples Clack(double freq) {
  // The seed comes from the pitch, 950 giving 12350, so the two clacks differ in their noise as
  // well as in frequency.
  seed = static_cast<std::uint32_t>(freq * 13);
  Samples out;
  Mix(out, Knock(freq, 0.02, 0.09, 1.0), 0.0);
  Mix(out, Knock(freq * 1.5, 0.01, 0.05, 0.4), 0.004);
  return out;
}

// Each note but the last sounds 0.2 s past the start of the next. With a step of 0.16 the first
// lasts 0.36 s and overlaps the second, while the last gets a fixed length. An empty list gives an
// empty sound.
Samples Motif(const std::vector<double>& notes, double step, bool bell) {
  Samples out;
  for (std::size_t i = 0; i < notes.size(); ++i)
    Mix(out, Note(notes[i], i + 1 == notes.size() ? (bell ? 0.9 : 0.5) : step + 0.2, bell), static_cast<double>(i) * step);
  return out;
}

void Put16(std::string& b, int v) {
  // Masking also suits negative samples: -2 is stored as FE FF, its two's complement form.
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The samples are encoded first because the 44-byte header in front of them states their size
// twice.
std::string Wave(const Samples& s) {
  double peak = 1e-9;
  for (double v : s) peak = std::max(peak, std::abs(v));
  const double scale = 0.8 * 32767 / std::max(peak, 1.0);
  std::string data;
  for (double v : s) Put16(data, static_cast<int>(std::lround(std::max(-1.0, std::min(1.0, v)) * scale)));
  std::string b = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 gives 36, plus the
  // samples.
  Put32(b, static_cast<std::uint32_t>(36 + data.size()));
  b += "WAVEfmt ";
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, kRate);
  // Bytes per second: one channel of 2 bytes a sample. This, the block size of 2 and the 16 bits
  // below must change together.
  Put32(b, kRate * 2);
  Put16(b, 2);
  Put16(b, 16);
  b += "data";
  Put32(b, static_cast<std::uint32_t>(data.size()));
  return b + data;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen <DATA folder>\n");
    return 2;
  }
  const double C4 = 261.63, D4 = 293.66, E4 = 329.63, G4 = 392.0, A4 = 440.0, B3 = 246.94, C5 = 523.25, E5 = 659.25,
               G5 = 783.99, C6 = 1046.5;
  // The announcements by number; 13 to 19 are the English versions of 6, 7,
  // 8, 9, 10, 2 and 1: the same motifs on the bell.
  struct Announcement {
    std::vector<double> Notes;
    double Step;
  };
  const Announcement pass{{G4, D4}, 0.22}, otherPass{{E4, B3}, 0.22}, dbl{{C5, E5, G5}, 0.14}, take{{G4, C5}, 0.16},
      drop{{C5, G4, E4}, 0.16}, win{{C5, E5, G5, C6}, 0.12}, lose{{A4, E4, C4}, 0.2};
  std::vector<Samples> sounds;
  // The push order is the numbering, as the file holds sizes but no names. Inserting a sound in
  // the middle would renumber all those after it.
  sounds.push_back(Motif(pass.Notes, pass.Step, false));            // 1
  sounds.push_back(Motif(otherPass.Notes, otherPass.Step, false));  // 2
  for (int k = 0; k < 3; ++k) sounds.push_back(Dice(k));            // 3-5
  sounds.push_back(Motif(dbl.Notes, dbl.Step, false));              // 6
  sounds.push_back(Motif(take.Notes, take.Step, false));            // 7
  sounds.push_back(Motif(drop.Notes, drop.Step, false));            // 8
  sounds.push_back(Motif(win.Notes, win.Step, false));              // 9
  sounds.push_back(Motif(lose.Notes, lose.Step, false));            // 10
  sounds.push_back(Clack(950));                                     // 11
  sounds.push_back(Clack(1250));                                    // 12
  for (const Announcement* a : {&dbl, &take, &drop, &win, &lose, &otherPass, &pass})
    sounds.push_back(Motif(a->Notes, a->Step, true));  // 13-19

  // A sound's offset is 240 plus the sizes before it. The 19 sizes fill 76 bytes and zeros pad the
  // header to 240, so the images start at a fixed place.
  std::string header, images;
  for (const Samples& s : sounds) {
    const std::string w = Wave(s);
    Put32(header, static_cast<std::uint32_t>(w.size()));
    images += w;
  }
  while (header.size() < 240) Put32(header, 0);
  // Binary mode keeps sample bytes equal to a line feed from being expanded on Windows. The folder
  // must already exist, as opening the stream doesn't create it.
  std::ofstream out(std::string(argv[1]) + "/SOUND.DAT", std::ios::binary);
  out << header << images;
  return out ? 0 : 1;
}
