#include "app/ruler_bar.h"

#include <cmath>

#include "app/editor.h"
#include "frames/forms/workspace_widget.h"
#include "frames/frame.h"
#include "page/page.h"
#include "richtext/para_attributes.h"
#include "richtext/text_box.h"

namespace tolvane {
namespace {

constexpr int kRulerHeight = 20;

// The values the ruler gives, truncated to whole units as the paragraph commands take them.
float Whole(float value) { return std::trunc(value); }

TYKApage* PageOf(Control* c) {
  for (; c; c = c->Parent())
    if (auto* page = dynamic_cast<TYKApage*>(c)) return page;
  return nullptr;
}

}  // namespace

RulerBar::RulerBar(Editor& editor, QWidget* parent) : ControlHostWidget(parent), editor_(editor) {
  setObjectName(QStringLiteral("Ruler"));
  setFixedHeight(kRulerHeight);
  // The main window's settings: the text area lets the ruler's face show.
  ruler_.SetMarkSize(2);
  ruler_.SetMark2Size(3);
  ruler_.SetWindowStartOfs(50);
  ruler_.SetWindowSize(450);
  ruler_.SetWindowColor(ruler_colour::kButtonFace);
  ruler_.SetWindowTransparent(true);
  ruler_.SetPixelsPerInch(logicalDpiX() > 0 ? logicalDpiX() : 96);
  SetRoot(&ruler_);
  ruler_.OnIndentChangedAfterMove = [this](TNyRuler&) {
    Apply([](TYKAbox& box, const TNyRuler& r) { box.ParaAttributes()->SetFirstIndent(Whole(r.Indent())); });
  };
  ruler_.OnLeftChangedAfterMove = [this](TNyRuler&) {
    Apply([](TYKAbox& box, const TNyRuler& r) { box.ParaAttributes()->SetLeftMargin(Whole(r.MargLeft())); });
  };
  ruler_.OnIAndLChangedAfterMove = [this](TNyRuler&) {
    Apply([](TYKAbox& box, const TNyRuler& r) {
      box.ParaAttributes()->SetLeftMargin(Whole(r.MargLeft()));
      if (TYKAParaAttributes* para = box.ParaAttributes()) para->SetFirstIndent(Whole(r.Indent()));
    });
  };
  ruler_.OnRightChangedAfterMove = [this](TNyRuler&) {
    Apply([](TYKAbox& box, const TNyRuler& r) { box.ParaAttributes()->SetRightMargin(Whole(r.MargRight())); });
  };
  // The guide line runs down the page of the box; the caret hides meanwhile.
  ruler_.OnGetTarget = [this](TNyRuler&, RulerGuide& guide) {
    TYKAbox* box = editor_.CurrentTextBox();
    TYKApage* page = box ? PageOf(box) : nullptr;
    if (!page) return;
    guide.target = page;
    guide.textStartX = 0;
  };
  ruler_.OnMoveStart = [this](TNyRuler&) {
    if (TYKAbox* box = editor_.CurrentTextBox()) box->HideCaret();
  };
  ruler_.OnMoveStop = [this](TNyRuler&) {
    if (TYKAbox* box = editor_.CurrentTextBox()) box->ShowCaret();
  };
}

RulerBar::~RulerBar() { SetRoot(nullptr); }

void RulerBar::Apply(void (*change)(TYKAbox& box, const TNyRuler& ruler)) {
  TYKAbox* box = editor_.CurrentTextBox();
  TYKAParaAttributes* para = box && box->Editable() ? box->ParaAttributes() : nullptr;
  if (!para) return;
  para->SetUnit(static_cast<uint8_t>(ruler_.UnitOfMeasure()));
  change(*box, ruler_);
  editor_.UpdateFormatToolbars();
}

void RulerBar::Follow(TYKAbox* box) {
  TYKAParaAttributes* para = box ? box->ParaAttributes() : nullptr;
  if (!para || ruler_.Dragged()) return;
  // The text area over the box's visible part: a page box from the page's
  // left edge, as wide as the page's client area.
  if (TYKApage* page = PageOf(box)) {
    int x = 0;
    TYKAFrame* root = editor_.Workspace().RootFrame();
    const TYKAFrame* frame = root ? root->FrameHolding(page) : nullptr;
    if (const ControlHostWidget* host = frame ? editor_.WorkspaceView().HostOf(frame) : nullptr)
      x = host->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    // A cell box lies inside the page's text, which scrolls.
    if (box->IsCellBox()) {
      for (const Control* c = box; c && c != page; c = c->Parent()) x += c->Bounds().left;
      x -= page->ScrollOffset().x;
    }
    ruler_.SetWindowStartOfs(x);
    ruler_.SetWindowSize(box->IsCellBox() ? box->Width() : page->Width());
  }
  ruler_.SetUnitOfMeasure(para->Unit());
  ruler_.SetIndent(para->FirstIndent());
  ruler_.SetMargLeft(para->LeftMargin());
  ruler_.SetMargRight(para->RightMargin());
  Sync();
}

}  // namespace tolvane
