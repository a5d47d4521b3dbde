// The base of the controls that show form fields and buttons on a page:
// sized from their records and the window's field metrics, written in the
// window's plain face, re-read from their records when preview starts or
// ends (what a reader typed in preview is not kept).
#pragma once

#include <string>
#include <string_view>

#include "objects/visual.h"
#include "page/field_metrics.h"
#include "platform/text_measurer.h"

namespace tolvane {

class FormFieldControl : public TMyyVisual {
 public:
  FormFieldControl(TYKAoggetto& object, TYKApage& page, ObjectServices& services);

  // A field read from the server when the page is served (inputDin), rather
  // than one whose content the document holds (inputStat).
  bool Dynamic() const;
  void Refresh() override;
  void Layout(int availableWidth) override;
  void SetPreview(bool preview) override;

 protected:
  // The size the record and the field metrics give.
  virtual Rect FieldSize() const = 0;
  const FieldMetrics& Metrics() const { return SharedFieldMetrics(); }
  FontSpec Font(Colour colour = 0) const;

  // Text in the field font: its width, and where a line of `height` pixels
  // starting at `top` puts the baseline.
  int TextWidth(std::string_view text) const;
  int Baseline(int top, int height) const;
  // The place of the caret: a one-pixel bar across the line.
  void PaintCaret(Canvas& canvas, int x, int top, int height) const;

  // Edited here: a change is a change of the document, with its undo step.
  // Otherwise (preview, an inactive object) only what is shown changes.
  bool Editable() const { return !Preview() && !Inactive(); }
  void FocusChanged(bool focused) override;
  void MouseDown(const MouseEvent& e) override;

 private:
  TextMeasurer* Measurer() const;
};

}  // namespace tolvane
