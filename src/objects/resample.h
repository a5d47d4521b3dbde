// Resizing a picture for good: the picture is first stretched to at most
// twice the target in each axis, then brought to the target by separable
// two-pass filtered rescaling with the Bell filter, which keeps edges soft
// without the ringing of sharper filters.
#pragma once

#include <optional>

#include "platform/bitmap.h"

namespace tolvane {

// The Bell filter's support (its reach in source pixels at scale 1).
constexpr double kBellSupport = 1.5;
double BellFilter(double t);

// `source` filtered to width x height (each channel, alpha too). Nothing for
// an empty source or target.
std::optional<Bitmap> ResampleBell(const Bitmap& source, int width, int height);

// Nearest-neighbour stretch, the cheap first step for large reductions.
Bitmap Stretch(const Bitmap& source, int width, int height);

// Both steps: stretched to at most twice the target (the picture's own size
// when smaller), then filtered to the target.
std::optional<Bitmap> ResamplePicture(const Bitmap& source, int width, int height);

}  // namespace tolvane
