#include "objects/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvane {
namespace {

struct Contribution {
  int from = 0;                // first source pixel
  std::vector<double> weight;  // one per source pixel from `from` on, summing to 1
};

// For every target pixel along one axis, the source pixels it draws from.
// Shrinking widens the filter by the reduction, so every source pixel counts.
std::vector<Contribution> Contributions(int sourceSize, int targetSize) {
  const double scale = static_cast<double>(targetSize) / sourceSize;
  const double widen = scale < 1 ? 1 / scale : 1;
  const double reach = kBellSupport * widen;
  std::vector<Contribution> out(static_cast<size_t>(targetSize));
  for (int i = 0; i < targetSize; ++i) {
    const double centre = (i + 0.5) / scale - 0.5;
    const int left = static_cast<int>(std::ceil(centre - reach));
    const int right = static_cast<int>(std::floor(centre + reach));
    Contribution& c = out[static_cast<size_t>(i)];
    c.from = std::max(left, 0);
    const int to = std::min(right, sourceSize - 1);
    double sum = 0;
    for (int j = c.from; j <= to; ++j) {
      const double w = BellFilter((centre - j) / widen);
      c.weight.push_back(w);
      sum += w;
    }
    // Pixels cut off at the picture's edges give their share to the others.
    if (sum > 0) {
      for (double& w : c.weight) w /= sum;
    } else {
      c.from = std::clamp(static_cast<int>(std::lround(centre)), 0, sourceSize - 1);
      c.weight.assign(1, 1.0);
    }
  }
  return out;
}

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// One pass: `count` lines of `length` pixels each, a pixel `step` apart in
// the line and lines `stride` apart.
void Pass(const std::vector<uint32_t>& in, std::vector<uint32_t>& out, int lines, int inLength, int inStep,
          int inStride, int outLength, int outStep, int outStride) {
  const std::vector<Contribution> table = Contributions(inLength, outLength);
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < outLength; ++i) {
      const Contribution& c = table[static_cast<size_t>(i)];
      double acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < c.weight.size(); ++k) {
        const uint32_t p = in[static_cast<size_t>(line * inStride + (c.from + static_cast<int>(k)) * inStep)];
        for (int ch = 0; ch < 4; ++ch) acc[ch] += c.weight[k] * Channel(p, ch * 8);
      }
      uint32_t v = 0;
      for (int ch = 0; ch < 4; ++ch)
        v |= static_cast<uint32_t>(std::clamp(std::lround(acc[ch]), 0L, 255L)) << (ch * 8);
      out[static_cast<size_t>(line * outStride + i * outStep)] = v;
    }
  }
}

bool Valid(const Bitmap& b) {
  return b.width > 0 && b.height > 0 && b.pixels.size() == static_cast<size_t>(b.width) * b.height;
}

}  // namespace

double BellFilter(double t) {
  t = std::fabs(t);
  if (t < 0.5) return 0.75 - t * t;
  if (t < 1.5) {
    t -= 1.5;
    return 0.5 * t * t;
  }
  return 0;
}

std::optional<Bitmap> ResampleBell(const Bitmap& source, int width, int height) {
  if (!Valid(source) || width <= 0 || height <= 0) return std::nullopt;
  // Across first, into a picture as wide as the target and as tall as the source.
  std::vector<uint32_t> across(static_cast<size_t>(width) * source.height);
  Pass(source.pixels, across, source.height, source.width, 1, source.width, width, 1, width);
  Bitmap out{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  Pass(across, out.pixels, width, source.height, width, 1, height, width, 1);
  return out;
}

Bitmap Stretch(const Bitmap& source, int width, int height) {
  Bitmap out{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>(static_cast<int64_t>(y) * source.height / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<int64_t>(x) * source.width / width);
      out.pixels[static_cast<size_t>(y) * width + x] = source.pixels[static_cast<size_t>(sy) * source.width + sx];
    }
  }
  return out;
}

std::optional<Bitmap> ResamplePicture(const Bitmap& source, int width, int height) {
  if (!Valid(source) || width <= 0 || height <= 0) return std::nullopt;
  const int w = std::min(source.width, 2 * width), h = std::min(source.height, 2 * height);
  if (w == source.width && h == source.height) return ResampleBell(source, width, height);
  return ResampleBell(Stretch(source, w, h), width, height);
}

}  // namespace tolvane
