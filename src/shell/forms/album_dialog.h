// The album: the hypertext's pages (show one, delete some), or its pictures
// and attached files (size and use count, a picture's preview, delete the
// unused ones, replace a picture from a file). The reading and changing of
// the document is the engine's (shell/album.h); this only shows and asks.
#pragma once

#include <QDialog>

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tolvane {

class FileChooser;
class MessageBoxes;
class TYKAset;

class TFalbum : public QDialog {
 public:
  enum class Mode { Pages, Resources };
  // `pagePicture` draws a page (by id) for the preview of the page chosen;
  // without it, or when it gives a null image, pages show no preview.
  using PagePicture = std::function<QImage(int32_t id)>;
  TFalbum(Mode mode, TYKAset& doc, MessageBoxes& messages, FileChooser& files, QWidget* parent = nullptr,
          PagePicture pagePicture = {});

  Mode AlbumMode() const { return mode_; }
  // The page the user chose to show (-1: none).
  int32_t PageToShow() const { return pageToShow_; }
  // Whether the document was changed (pages or resources deleted, a picture replaced).
  bool Changed() const { return changed_; }

  QTreeWidget* List() const { return list_; }
  QLabel* Preview() const { return preview_; }

 private:
  void Fill();
  std::vector<int32_t> SelectedIds() const;
  void SelectionChanged();
  void ShowChosenPage();
  void DeletePages();
  void DeleteResources();
  void SelectUnused();
  void ReplacePicture();
  void ShowPreview(const QImage& image);

  Mode mode_;
  TYKAset& doc_;
  MessageBoxes& messages_;
  FileChooser& files_;
  PagePicture pagePicture_;
  QTreeWidget* list_ = nullptr;
  QLabel* preview_ = nullptr;
  QPushButton* show_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* unused_ = nullptr;
  QPushButton* replace_ = nullptr;
  int32_t pageToShow_ = -1;
  bool changed_ = false;
};

}  // namespace tolvane
