// The program's style: the toolkit's own, with the window's many toolbars made
// cheaper to draw. A toolbar's band (with the usual style) is the same from
// one end to the other, so it is drawn once, narrow, for each height and
// look, and stretched by repeating its middle; drawn whole, the band's long lines went through the
// painter's worker threads, one wait for each piece of each line, which cost
// more than all the buttons. The extension button's icon is drawn (the
// toolkit's own is an image file, and the first image read loads every image
// plug-in), once for all the toolbars and the menu bar.
#pragma once

#include <QProxyStyle>

#include <memory>

namespace tolvane {

class ToolbarBandStyle : public QProxyStyle {
 public:
  // Wraps a new instance of the style named `key` (the one the application
  // chose, "-style" included).
  explicit ToolbarBandStyle(const QString& key);
  ~ToolbarBandStyle() override;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

  // How many bands are kept (one a height and look).
  size_t CachedBands() const;

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
  // The base style draws a band the same from one end to the other (checked
  // for the style the toolkit picks here; others draw their bands in place).
  bool uniformBands_;
};

// Replaces the application's style with ToolbarBandStyle over it.
void InstallToolbarBandStyle();

}  // namespace tolvane
