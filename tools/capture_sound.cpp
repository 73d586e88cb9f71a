// Synthesises the capture sound, a short mechanical shutter click, and writes it as a PCM wave
// file (44100 Hz, 16-bit, mono):
//
//     build/tools/capture_sound assets/takephoto1.wav
//
// Two clicks 70 ms apart (the shutter opening and closing), each a burst of filtered noise over a
// low thump. The noise comes from a fixed-seed generator, so the file is the same on every run.

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int Rate = 44100;

// A small linear congruential generator (Numerical Recipes constants): repeatable noise.
class Noise {
public:
    double next() {
        m_state = m_state * 1664525u + 1013904223u;
        return double(m_state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }

private:
    std::uint32_t m_state = 0x7A5C1u;
};

// Adds one click at `start` seconds: noise through a two-pole resonator at `ring` Hz, decaying
// with `decay` seconds, plus a thump at `thump` Hz.
void addClick(std::vector<double>& out, double start, double gain, double ring, double decay,
              double thump, Noise& noise) {
    const double r = 0.96;
    const double w = 2 * std::numbers::pi * ring / Rate;
    const double a1 = 2 * r * std::cos(w);
    const double a2 = -r * r;
    double y1 = 0, y2 = 0;
    const int first = int(start * Rate);
    for (int i = first; i < int(out.size()); ++i) {
        const double t = double(i - first) / Rate;
        const double envelope = std::exp(-t / decay);
        const double excite = noise.next() * envelope;
        const double y = excite + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        const double body = std::sin(2 * std::numbers::pi * thump * t) * std::exp(-t / (decay * 3));
        out[std::size_t(i)] += gain * (0.12 * y + 0.5 * excite + 0.6 * body);
    }
}

void put16(QByteArray& out, std::uint16_t v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v) {
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: capture_sound OUT.wav\n");
        return 2;
    }
    std::vector<double> samples(std::size_t(Rate * 0.22), 0.0);
    Noise noise;
    addClick(samples, 0.000, 1.0, 2600, 0.004, 140, noise);
    addClick(samples, 0.070, 0.75, 3400, 0.006, 190, noise);
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    // A short fade at the end so the sound stops without a click of its own.
    const std::size_t fade = Rate / 100;
    for (std::size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= double(i) / fade;

    QByteArray data;
    for (double s : samples) {
        const double v = std::clamp(s / peak * 0.8, -1.0, 1.0);
        put16(data, std::uint16_t(std::int16_t(std::lround(v * 32767))));
    }
    // RIFF wave: "fmt " chunk for PCM (format 1), then the "data" chunk.
    QByteArray wave("RIFF");
    put32(wave, std::uint32_t(36 + data.size()));
    wave.append("WAVEfmt ");
    put32(wave, 16);
    put16(wave, 1);            // PCM
    put16(wave, 1);            // mono
    put32(wave, Rate);         // samples a second
    put32(wave, Rate * 2);     // bytes a second
    put16(wave, 2);            // bytes a sample frame
    put16(wave, 16);           // bits a sample
    wave.append("data");
    put32(wave, std::uint32_t(data.size()));
    wave.append(data);

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(wave) != wave.size()) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
