// Fonts and document bytes as Qt sees them, shared by the canvas and the
// measurer so that what is measured is what is drawn.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <string_view>

#include "platform/text_measurer.h"

namespace tolvane {

// Font sizes are points at 96 pixels per inch whatever the screen, so a page
// lays out the same everywhere: pixels = points * 96 / 72 rounded half away
// from zero (10 pt is 13 px), kept within 1..2048 so a hostile size cannot
// ask the rasteriser for a giant glyph.
int FontPixelSize(int points);

// The Qt font for a document font: its face looked up through fontconfig (document
// faces such as "Arial" resolve to metric-compatible stand-ins), the pixel
// size above, weight, slant, underline and strike-out; whole-pixel advances
// and no shaping. Colour and character set do not make a different font here.
QFont QtFontFor(const FontSpec& spec);

// Document bytes (Windows-1252) as text to draw or measure. Control
// characters below 32 are dropped: they have no advance and draw nothing.
QString QStringFromAnsi(std::string_view bytes);
// One byte's character; 0 for the control characters below 32.
char16_t AnsiCharOf(unsigned char byte);
// The byte of a typed character, or -1 when the character set cannot hold it
// (or it is a control character).
int AnsiByteOf(char32_t typed);

}  // namespace tolvane
