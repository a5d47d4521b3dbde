// A Qt picture as the engine's bitmap: 32-bit ARGB, row after row.
#pragma once

#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/bitmap.h"

namespace tolvane {

// Empty for a null picture.
inline Bitmap BitmapFromImage(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  Bitmap out;
  if (image.isNull()) return out;
  out.width = image.width();
  out.height = image.height();
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    std::copy(row, row + out.width, out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
  }
  return out;
}

}  // namespace tolvane
