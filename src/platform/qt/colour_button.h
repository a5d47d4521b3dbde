// Small widgets every dialog shares: a button showing a colour that the
// desktop's colour dialog changes, and the pictures a background can take.
#pragma once

#include <QColor>
#include <QPushButton>

#include <cstdint>
#include <functional>
#include <string>

namespace tolvane {

// Colours here are 0x00BBGGRR, as documents store them.
QColor FromBgr(uint32_t bgr);
uint32_t ToBgr(const QColor& colour);

// A picture of the document a background can take.
struct BackgroundChoice {
  int32_t slot;
  std::string name;  // UTF-8
};

// A button that shows a colour and lets the desktop's colour dialog change it.
class ColourButton : public QPushButton {
 public:
  explicit ColourButton(QWidget* parent);
  void SetColour(uint32_t bgr);  // 0x00BBGGRR
  uint32_t Colour() const { return colour_; }
  std::function<void()> onChanged;

 private:
  void Choose();
  uint32_t colour_ = 0xFFFFFF;
};

}  // namespace tolvane
