// Small widgets every dialog shares: a button showing a colour that the
// desktop's colour dialog changes, and the pictures a background can take.
#pragma once

#include <QColor>
#include <QComboBox>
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

// A drop-down list of the sixteen basic colours, followed by the colour last
// shown that is none of them and by "Autres couleurs...", which opens the
// desktop's colour dialog. Choosing tells `onChosen`; showing a colour does not.
class ColourBox : public QComboBox {
 public:
  explicit ColourBox(QWidget* parent);
  void ShowColour(uint32_t bgr);  // 0x00BBGGRR
  // The colour of the current entry; -1 while none is shown.
  int64_t ShownColour() const;
  std::function<void(uint32_t bgr)> onChosen;
  // Asks for a colour not in the list (the desktop's dialog; tests replace it).
  std::function<bool(uint32_t& bgr)> askColour;

 private:
  void Activated(int index);
  int OtherIndex() const { return count() - 1; }  // "Autres couleurs..."
  void SetCustom(uint32_t bgr);
  int custom_ = -1;  // the entry of a colour outside the basic ones, if any
  int64_t shown_ = -1;
};

}  // namespace tolvane
