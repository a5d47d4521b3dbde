// The commands that change text: undo, the clipboard, the character formats
// of the format toolbar and menu, the paragraph commands of the paragraph
// toolbar, and the toolbars following the caret.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFontDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/editor.h"
#include "app/paste_progress.h"
#include "app/qstring_utf8.h"
#include "app/ruler_bar.h"
#include "common/ansi.h"
#include "convert/plain_text.h"
#include "model/document.h"
#include "model/object.h"
#include "objects/picture_clipboard.h"
#include "objects/visual.h"
#include "platform/qt/colour_button.h"
#include "platform/qt/qt_fonts.h"
#include "page/page.h"
#include "platform/pictures/pictures.h"
#include "page/selection_stream.h"
#include "platform/qt/qt_clipboard.h"
#include "richtext/para_attributes.h"
#include "richtext/text_attributes.h"
#include "richtext/text_box.h"
#include "richtext/text_editing.h"

namespace tolvane {
namespace {

constexpr char kObjectsFormat[] = "application/x-tolvane30-objects";
constexpr char kPictureFormat[] = "application/x-tolvane30-picture";
constexpr char kPasteCaption[] = "Insértion de le presse-papier";

// The page that shows a box: the first page above it.
TYKApage* PageOf(Control* c) {
  for (; c; c = c->Parent())
    if (auto* page = dynamic_cast<TYKApage*>(c)) return page;
  return nullptr;
}

std::string SelectionText(Editor& e, TYKAbox& box) {
  TYKAtoTxt converter(e.Document());
  std::string text;
  converter.ConvertStream(SelectionMarkup(box) + '\0', text);
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

bool Copy(Editor& e, TYKAbox& box) {
  if (!box.HasSelection()) return false;
  // The box stays still while its selection is written out.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  box.LockPaint();
  TYKApage* page = PageOf(&box);
  auto* data = new QMimeData;
  if (page && !e.Workspace().Wrapper) {
    const SelectionStream stream = WriteSelectionStream(*page, box, true);
    data->setData(kObjectsFormat, QByteArray(reinterpret_cast<const char*>(stream.stream.data()),
                                             static_cast<qsizetype>(stream.stream.size())));
    // The first picture the copy uses goes along as an image, for other programs.
    if (TYKAoggetto* picture = stream.picture ? e.Document().ObjectAt(immagine, stream.picture->Slot()) : nullptr)
      if (const std::string file = picture->ExportedFileName(); !file.empty())
        if (const auto bitmap = DecodePicture(file, e.Document().platform().files))
          if (const QImage image = ClipboardImage(*bitmap); !image.isNull()) data->setImageData(image);
  }
  data->setText(Q(AnsiToUtf8(SelectionText(e, box))));
  box.UnlockPaint(false);
  QApplication::restoreOverrideCursor();
  QApplication::clipboard()->setMimeData(data);
  return true;
}

void Paste(Editor& e, TYKAbox& box) {
  TYKApage* page = PageOf(&box);
  TYKATextAttributes* edit = box.TextAttributes();
  if (!page || !edit || !box.Editable()) return;
  const bool wrapper = e.Workspace().Wrapper;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data) return;
  // A long paste shows its progress; plain text says so at once.
  const bool plainText = !data->hasFormat(kObjectsFormat) && !data->hasFormat(kPictureFormat) && !data->hasImage();
  PasteProgress progress(&e.Form(), box.Markup(), plainText && !wrapper && data->hasText());
  const char* format = data->hasFormat(kObjectsFormat) ? kObjectsFormat : kPictureFormat;
  if (!wrapper && data->hasFormat(format)) {
    const QByteArray bytes = data->data(format);
    if (!bytes.isEmpty()) {
      Bytes stream(bytes.begin(), bytes.end());
      ByteReader in(stream);
      PasteSelectionStream(*page, box, in, kPasteCaption);
      return;
    }
  }
  // A picture from another program: made a picture of the document and
  // placed at the caret, taking the focus.
  if (data->hasImage() && !wrapper) {
    if (const auto bitmap = QtClipboard().ReadPicture())
      if (TYKAoggetto* picture = AddPictureFromBitmap(e.Document(), *bitmap))
        if (TYKAoggetto* placed = e.Document().AddImmagineNew(picture)) {
          const bool inserted = edit->InsertObject(*placed, true);
          // The page placed its own copy, which it registers when it commits.
          placed->Reset();
          if (inserted) return;
        }
  }
  if (!data->hasText()) return;
  // Plain text: its lines become paragraphs in the caret paragraph's style.
  TYKAtoTxt converter(e.Document());
  const TYKAparag& caret = box.Paragraph(box.Caret().paragraph);
  Bytes stream;
  converter.ImportStream(Utf8ToAnsi(data->text().toStdString()), stream, kPasteText,
                         caret.format.Base() ? caret.format.Base()->Slot() : 0);
  ByteReader in(stream);
  PasteSelectionStream(*page, box, in, kPasteCaption);
}

}  // namespace

TYKAbox* Editor::CurrentTextBox(bool inPreview) {
  if (!shell_ || (!shell_->EditMode() && !inPreview)) return nullptr;
  if (auto* box = dynamic_cast<TYKAbox*>(workspace_.CurrentObject())) return box;
  TYKApage* page = workspace_.MainPage();
  return page && page->TextBox() ? dynamic_cast<TYKAbox*>(&page->TextBox()->AsControl()) : nullptr;
}

void Editor::Undo(int steps) {
  TYKAundoList& undo = doc_.UndoList();
  if (!undo.CanUndo() || undo.busy || steps < 1) return;
  // The edited control lets go first; it gets the focus back afterwards.
  Control* current = workspace_.CurrentObject();
  if (auto* box = dynamic_cast<TYKAbox*>(current))
    if (TYKATextAttributes* edit = box->TextAttributes()) edit->EndSequences();
  workspace_.SetCurrentObject(nullptr);
  const RestoreResult result = undo.Undo(steps);
  Control* focus = result.focus ? result.focus : current;
  if (focus && !result.keepFocus && workspace_.MainPage()) {
    bool alive = false;
    if (TYKAFrame* root = workspace_.RootFrame())
      root->ForEachLeaf([&](TYKAFrame& f) {
        for (Control* c = focus; c && !alive; c = c->Parent()) alive = c == f.Page();
      });
    if (alive) {
      focus->SetFocus();
      if (auto* box = dynamic_cast<TYKAbox*>(focus)) box->ShowCaret();
    }
  }
  UpdateModifiedMarks();
  UpdateFormatToolbars();
}

void Editor::UpdateFormatToolbars() {
  TYKAbox* box = CurrentTextBox();
  TYKATextAttributes* edit = box ? box->TextAttributes() : nullptr;
  TYKAParaAttributes* para = box ? box->ParaAttributes() : nullptr;
  form_.SetCommandEnabled("UndoButtonClick", doc_.UndoList().CanUndo());
  if (!edit || !para) return;
  if (ruler_ && ruler_->isVisible()) ruler_->Follow(box);
  const TMyFont& font = edit->CurrentFont();
  form_.SetChecked("BoldButton", font.style & style_bits::kBold);
  form_.SetChecked("ItalicButton", font.style & style_bits::kItalic);
  // Down on a link: at the selection's start, else at the caret.
  form_.SetChecked("LinkButton", edit->LinkAt(box->HasSelection() ? box->SelectionStart() : box->Caret()) >= 0);
  {
    QSignalBlocker quiet(form_.FontName());
    form_.FontName()->setCurrentText(Q(AnsiToUtf8(font.face)));
  }
  {
    QSignalBlocker quiet(form_.FontSize());
    form_.FontSize()->setValue(font.size);
  }
  form_.FontColor()->ShowColour(font.colour);
  const uint8_t align = para->Alignment();
  form_.SetChecked("LeftAlign", align == kAlignLeft);
  form_.SetChecked("RightAlign", align == kAlignRight);
  form_.SetChecked("CenterAlign", align == kAlignCentre);
  form_.SetChecked("Justify", align == kAlignJustify);
  form_.SetChecked("BulletsButton", para->ListMark() == kBullet);
  form_.SetChecked("NumberButton", para->ListMark() == kNumbered);
  {
    QSignalBlocker quiet(form_.ParStyle());
    form_.ParStyle()->clear();
    for (int slot = 0; slot < doc_.KindCount(stileParagrafo); ++slot)
      if (const TYKAoggetto* style = doc_.ObjectAt(stileParagrafo, slot); style && !style->IsFree())
        form_.ParStyle()->addItem(Q(AnsiToUtf8(style->ObjectCaption())));
    form_.ParStyle()->setCurrentText(Q(AnsiToUtf8(para->StyleName())));
  }
}

namespace {

// The text whose selection cut and copy take. A picture or another object
// placed in a text being edited is selected there first; an object lying
// freely on the page (or a zone) has no text to cut it from: nothing, rather
// than a selection left in some text earlier. Copying still takes the text's
// selection where the object cannot be selected (a locked page).
TYKAbox* ClipboardBox(Editor& e, bool cut) {
  if (!e.Shell().EditMode()) return e.CurrentTextBox(!cut);
  Control* current = e.Workspace().CurrentObject();
  if (auto* object = dynamic_cast<TMyyVisual*>(current)) {
    if (!object->SelectInBox() && cut) return nullptr;
  } else if (current && !dynamic_cast<TYKAbox*>(current) && cut) {
    return nullptr;
  }
  return e.CurrentTextBox(!cut);
}

}  // namespace

void WireEditCommands(Editor& e) {
  TMainForm& form = e.Form();
  form.Wire("UndoButtonClick", [&e] { e.Undo(); });
  // The drop-down beside the undo button: the steps newest first; choosing
  // one undoes it and every newer one.
  form.Wire("UndoDropClick", [&e] {
    TYKAundoList& undo = e.Document().UndoList();
    if (!undo.CanUndo() || undo.busy) return;
    QMenu menu(&e.Form());
    const std::vector<std::string> captions = undo.UndoCaptions();
    for (size_t i = 0; i < captions.size(); ++i) menu.addAction(Q(captions[i]))->setData(static_cast<int>(i) + 1);
    undo.busy = true;
    QAction* chosen = menu.exec(QCursor::pos());
    undo.busy = false;
    if (chosen) e.Undo(chosen->data().toInt());
  });
  // A reader copies too.
  form.Wire("EditCopy", [&e] {
    if (TYKAbox* box = ClipboardBox(e, false)) Copy(e, *box);
  });
  form.Wire("EditCut", [&e] {
    TYKAbox* box = ClipboardBox(e, true);
    if (!box || !box->Editable() || !Copy(e, *box)) return;
    if (TYKATextAttributes* edit = box->TextAttributes()) edit->DeleteSelection();
    e.UpdateFormatToolbars();
  });
  form.Wire("EditPaste", [&e] {
    MainShell::CommandGuard guard(e.Shell());
    if (!guard) return;
    if (TYKAbox* box = e.CurrentTextBox()) Paste(e, *box);
    e.UpdateFormatToolbars();
  });
}

void WireFormatCommands(Editor& e) {
  TMainForm& form = e.Form();
  // The font dialog on the selection (or for what is typed next): face,
  // size and the four style bits, each applied as its own step.
  form.Wire("SelectFont", [&e] {
    TYKAbox* box = e.CurrentTextBox();
    TYKATextAttributes* edit = box && box->Editable() ? box->TextAttributes() : nullptr;
    if (!edit) return;
    const TMyFont now = edit->CurrentFont();
    // The dialog lists installed families only: a face the page names but
    // this system draws with another ("Arial" drawn with "Liberation Sans")
    // is shown as the family that draws it, and stays as the page names it
    // unless another family is chosen.
    FontSpec named;
    named.face = now.face;
    const QString drawnWith = QFontInfo(QtFontFor(named)).family();
    QFont shown(drawnWith, now.size);
    shown.setBold(now.style & style_bits::kBold);
    shown.setItalic(now.style & style_bits::kItalic);
    shown.setUnderline(now.style & style_bits::kUnderline);
    shown.setStrikeOut(now.style & style_bits::kStrikeOut);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, shown, &e.Form(), QString::fromUtf8("Police"));
    if (!ok || !(edit = box->TextAttributes())) return;
    const AnsiString face =
        font.family() == drawnWith ? now.face : Utf8ToAnsi(font.family().toStdString());
    if (face != now.face) edit->ApplyFace(face);
    if (font.pointSize() > 0 && font.pointSize() != now.size) edit->ApplySize(font.pointSize());
    const uint8_t style = static_cast<uint8_t>((font.bold() ? style_bits::kBold : 0) | (font.italic() ? style_bits::kItalic : 0) |
                                               (font.underline() ? style_bits::kUnderline : 0) |
                                               (font.strikeOut() ? style_bits::kStrikeOut : 0));
    if (style != now.style) edit->ApplyStyle(style);
    e.UpdateFormatToolbars();
  });
  // A character command on the current text box, then the toolbars follow.
  auto character = [&e](auto apply) {
    return [&e, apply] {
      TYKAbox* box = e.CurrentTextBox();
      TYKATextAttributes* edit = box && box->Editable() ? box->TextAttributes() : nullptr;
      if (!edit) return;
      apply(*edit);
      e.UpdateFormatToolbars();
    };
  };
  auto toggle = [character](uint8_t bit) {
    return character([bit](TYKATextAttributes& edit) {
      const bool on = edit.CurrentFont().style & bit;
      edit.ChangeStyle(on ? 0 : bit, on ? bit : 0);
    });
  };
  form.Wire("BoldButtonClick", toggle(style_bits::kBold));
  form.Wire("ItalicButtonClick", toggle(style_bits::kItalic));
  form.Wire("UnderlineKey", toggle(style_bits::kUnderline));
  form.Wire("Normale1Click", character([](TYKATextAttributes& edit) { edit.ApplyPosition(kPositionNormal); }));
  form.Wire("Apice1Click", character([](TYKATextAttributes& edit) { edit.ApplyPosition(kSuperscript); }));
  form.Wire("Pedice1Click", character([](TYKATextAttributes& edit) { edit.ApplyPosition(kSubscript); }));

  QObject::connect(form.FontName(), &QComboBox::textActivated, &form, [&e](const QString& face) {
    TYKAbox* box = e.CurrentTextBox();
    if (TYKATextAttributes* edit = box && box->Editable() ? box->TextAttributes() : nullptr) {
      edit->ApplyFace(Utf8ToAnsi(face.toStdString()));
      e.UpdateFormatToolbars();
    }
  });
  QObject::connect(form.FontSize(), &QSpinBox::editingFinished, &form, [&e] {
    TYKAbox* box = e.CurrentTextBox();
    TYKATextAttributes* edit = box && box->Editable() ? box->TextAttributes() : nullptr;
    if (!edit || edit->CurrentFont().size == e.Form().FontSize()->value()) return;
    edit->ApplySize(e.Form().FontSize()->value());
    e.UpdateFormatToolbars();
  });
  form.FontColor()->onChosen = [&e](uint32_t bgr) {
    TYKAbox* box = e.CurrentTextBox();
    TYKATextAttributes* edit = box && box->Editable() ? box->TextAttributes() : nullptr;
    if (!edit) return;
    edit->ApplyColour(bgr);
    e.UpdateFormatToolbars();
  };

  // ---- paragraphs
  auto paragraph = [&e](auto apply) {
    return [&e, apply](const std::string& component) {
      TYKAbox* box = e.CurrentTextBox();
      TYKAParaAttributes* para = box && box->Editable() ? box->ParaAttributes() : nullptr;
      if (!para) return;
      apply(*para, component);
      e.UpdateFormatToolbars();
    };
  };
  form.Wire("AlignButtonClick", paragraph([](TYKAParaAttributes& para, const std::string& component) {
    const uint8_t align = component == "RightAlign"    ? kAlignRight
                          : component == "CenterAlign" ? kAlignCentre
                          : component == "Justify"     ? kAlignJustify
                                                       : kAlignLeft;
    para.SetAlignment(align);
  }));
  form.Wire("BulletsButtonClick", paragraph([](TYKAParaAttributes& para, const std::string& component) {
    const uint8_t mark = component == "NumberButton" ? kNumbered : kBullet;
    para.SetListMark(para.ListMark() == mark ? static_cast<uint8_t>(kNoListMark) : mark);
  }));
  // The indent buttons move the left margin by a centimetre, never past the edge.
  auto indent = [](float centimetres) {
    return [centimetres](TYKAParaAttributes& para, const std::string&) {
      const float step = ConvertUnit(umCentimetres, para.Unit(), centimetres);
      para.SetLeftMargin(std::max(0.0f, para.LeftMargin() + step));
    };
  };
  form.Wire("AumentaRientroButtonClick", paragraph(indent(1.0f)));
  form.Wire("RiduciRientroButtonClick", paragraph(indent(-1.0f)));
  QObject::connect(form.ParStyle(), &QComboBox::textActivated, &form, [&e](const QString& name) {
    TYKAbox* box = e.CurrentTextBox();
    if (TYKAParaAttributes* para = box && box->Editable() ? box->ParaAttributes() : nullptr) {
      para->SetStyle(Utf8ToAnsi(name.toStdString()));
      e.UpdateFormatToolbars();
    }
  });
}

}  // namespace tolvane
