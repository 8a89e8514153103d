/*
 * Measures how much of a picture disappears against a plain background. Colours are compared as
 * distances in CIE L*a*b*, through a table of linear channel values. mergedShare() first marks
 * each pixel as clear, faint or showing, then floods inwards from the faint pixels that touch the
 * background and counts what it reaches. A faint patch enclosed by showing pixels is therefore not
 * counted.
 */
#include "pairs/Contrast.h"

#include <QHash>
#include <QList>
#include <array>
#include <cmath>
#include <vector>

namespace pairs::contrast {

namespace {
using Lab = std::array<double, 3>;

// A channel's 256 values made linear once: pow() per pixel was most of a
// theme's check.
const std::array<double, 256> &linearChannels()
{
    // Built at first use; the language lets only one thread do so, which matters because
    // PairsCheck measures on pool threads.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int channel = 0; channel < 256; ++channel) {
            const double c = channel / 255.0;
            values[size_t(channel)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return table;
}

// sRGB (D65) to CIE L*a*b*.
Lab lab(QColor colour)
{
    const std::array<double, 256> &linear = linearChannels();
    const double r = linear[size_t(colour.red())], g = linear[size_t(colour.green())],
                 b = linear[size_t(colour.blue())];
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    const double x = f((r * 0.4124 + g * 0.3576 + b * 0.1805) / 0.95047);
    const double y = f(r * 0.2126 + g * 0.7152 + b * 0.0722);
    const double z = f((r * 0.0193 + g * 0.1192 + b * 0.9505) / 1.08883);
    // Equal red, green and blue make x, y and z nearly equal, so greys differ almost purely in the
    // first value, the lightness.
    return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

double distance(const Lab &a, const Lab &b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
} // namespace

double distance(QColor a, QColor b)
{
    return distance(lab(a), lab(b));
}

double mergedShare(const QImage &picture, QColor background)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    if (w == 0 || h == 0)
        return 0;
    const Lab bg = lab(background);
    enum : quint8 { Shows, Faint, Reached, Clear };
    std::vector<quint8> state(size_t(w) * size_t(h), Shows);
    qsizetype area = 0, merged = 0;
    // A picture has far fewer colours than pixels, and runs of one colour:
    // each colour is judged once.
    QHash<QRgb, bool> faintColours;
    // haveLast is needed because black without its alpha is 0 too: a picture starting with black
    // would otherwise take lastFaint unjudged.
    QRgb lastColour = 0;
    bool lastFaint = false, haveLast = false;
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        quint8 *states = state.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) < 128) {
                states[x] = Clear;
                continue;
            }
            ++area;
            // Alpha is dropped, so a half-transparent pixel is judged by its full colour.
            const QRgb colour = row[x] & RGB_MASK;
            if (!haveLast || colour != lastColour) {
                auto known = faintColours.constFind(colour);
                if (known == faintColours.cend())
                    known = faintColours.insert(colour, distance(lab(QColor::fromRgb(colour)), bg) < MaxFaintDistance);
                lastColour = colour;
                lastFaint = known.value();
                haveLast = true;
            }
            if (lastFaint)
                states[x] = Faint;
        }
    }
    // Faint pixels on the image's edge or beside a clear one touch the
    // background: the flood starts from them alone, not from every clear pixel.
    std::vector<qsizetype> todo;
    const auto reach = [&](qsizetype i) {
        // Marked when queued, not when taken out, so a pixel with several reached neighbours is
        // counted once.
        state[size_t(i)] = Reached;
        ++merged;
        todo.push_back(i);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const qsizetype i = qsizetype(y) * w + x;
            if (state[size_t(i)] != Faint)
                continue;
            // The edge tests come first: past them all four neighbours exist, and the indices stay
            // in range.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1 || state[size_t(i - 1)] == Clear
                || state[size_t(i + 1)] == Clear || state[size_t(i - w)] == Clear || state[size_t(i + w)] == Clear)
                reach(i);
        }
    }
    while (!todo.empty()) {
        const qsizetype i = todo.back();
        todo.pop_back();
        const int x = int(i % w);
        // The tests on x stop a step sideways from wrapping: in a picture 4 wide, pixel 4 starts
        // the second row and 3 ends the first. Steps off the top or bottom are caught by the range
        // test below.
        const qsizetype neighbours[] = {x > 0 ? i - 1 : -1, x < w - 1 ? i + 1 : -1, i - w, i + w};
        for (const qsizetype j : neighbours) {
            if (j >= 0 && j < qsizetype(state.size()) && state[size_t(j)] == Faint)
                reach(j);
        }
    }
    // 3 merged pixels out of 100 drawn give 0.03; a wholly clear picture gives 0.
    return area ? double(merged) / area : 0;
}

} // namespace pairs::contrast
