// The link dialogs: the link dialog (a page of this hypertext with a preview,
// a new page, an address, a file, an e-mail address; also choosing and
// pasting pages), the special-link dialog, the anchor dialog and the dialog
// of notes and HTML blocks. They show and return the engine's values; the
// checking and the making of links is the engine's.
#pragma once

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frames/link_choice.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace tolvane {

class TFCollega : public QDialog {
 public:
  explicit TFCollega(LinkDialogMode mode, QWidget* parent = nullptr);
  LinkDialogMode Mode() const { return mode_; }

  // The pages offered (of this hypertext, or of the file pasted from), and
  // the one selected at first (kNoObject: the first).
  void SetPages(const std::vector<PageEntry>& pages, int32_t selected = kNoObject);
  // The paste modes: the file the pages come from.
  void SetSourceName(const std::string& name);
  void SetChoice(const LinkChoice& choice);
  LinkChoice Choice() const;

  // A rendered page for the preview; a null image shows its title only.
  std::function<QImage(int32_t pageId)> onPreview;
  // Paste modes: another file chosen; its pages, or nothing when none was.
  std::function<std::optional<std::vector<PageEntry>>()> onChooseSource;
  // The file kind's "Parcourir..." button: a path, or nothing.
  std::function<std::optional<std::string>()> onBrowseFile;
  // Asked before the dialog closes with OK; false keeps it open (the
  // callback has said why).
  std::function<bool(const LinkChoice&)> onCheck;

  void accept() override;

 private:
  void KindChosen(int kind);
  void ShowPreview();

  LinkDialogMode mode_;
  QButtonGroup* kinds_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QListWidget* pages_ = nullptr;
  QLabel* preview_ = nullptr;
  QLabel* source_ = nullptr;
  QLineEdit* title_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* file_ = nullptr;
  QLineEdit* email_ = nullptr;
  QLineEdit* subject_ = nullptr;
};

class TFLinkSpec : public QDialog {
 public:
  explicit TFLinkSpec(QWidget* parent = nullptr);
  void SetPages(const std::vector<PageEntry>& pages);
  void SetValues(const SpecialLinkValues& values);
  SpecialLinkValues Values() const;
  std::function<bool(const SpecialLinkValues&)> onCheck;
  void accept() override;

 private:
  void Update();
  QComboBox* kind_ = nullptr;
  QComboBox* page_ = nullptr;
  QSpinBox* anchor_ = nullptr;
  QComboBox* scope_ = nullptr;
  QComboBox* window_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* content_ = nullptr;
  QPlainTextEdit* attributes_ = nullptr;
  QLabel* contentLabel_ = nullptr;
};

// An anchor's number.
class TFancora : public QDialog {
 public:
  explicit TFancora(QWidget* parent = nullptr);
  void SetNumber(int32_t number);
  int32_t Number() const;
  std::function<bool(int32_t)> onCheck;
  void accept() override;

 private:
  QSpinBox* number_ = nullptr;
  QLabel* name_ = nullptr;
};

// A note, an HTML block, or what a window action's link is.
class TFcommenti : public QDialog {
 public:
  explicit TFcommenti(QWidget* parent = nullptr);
  void SetValues(const ObjectComment& comment);
  ObjectComment Values() const;

 private:
  ObjectComment values_;
  QLabel* heading_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QCheckBox* asComment_ = nullptr;
};

}  // namespace tolvane
