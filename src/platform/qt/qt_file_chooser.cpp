/*
 * Runs an application-modal QFileDialog for saving or opening, from a request whose filter string
 * lists description and pattern pairs split by '|'. QtNameFilters turns that string into Qt's
 * "Label (patterns)" entries. Ask sets the title, filters, chosen filter, default suffix, folder
 * and file name, then returns the first selected path with native separators and the one-based
 * number of the filter in use. SaveFile and OpenFile fill only some fields of a request and return
 * just the path.
 */
#include "platform/qt/qt_file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

namespace tolvane {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QStringList SplitPatterns(const QString& patterns) {
  // Patterns may be separated by semicolons, commas or white space in any mix, so "*.txt;*.log"
  // gives two.
  static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
  return patterns.split(separators, Qt::SkipEmptyParts);
}

}  // namespace

QStringList QtNameFilters(std::string_view filter) {
  QStringList parts = Text(filter).split(QLatin1Char('|'));
  QStringList result;
  // Entries are taken in pairs: "Text|*.txt|All|*" gives "Text (*.txt)" and "All (*)". A
  // description with no pattern part after it gets "*".
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString desc = parts[i].trimmed();
    QStringList patterns = i + 1 < parts.size() ? SplitPatterns(parts[i + 1]) : QStringList();
    if (desc.isEmpty() && patterns.isEmpty()) continue;  // the trailing "|"
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    // "Tous fichiers (*.*)" already says its patterns: Qt reads the last
    // parentheses, so adding them again would only repeat them on screen.
    const qsizetype open = desc.lastIndexOf(QLatin1Char('('));
    if (desc.endsWith(QLatin1Char(')')) && open >= 0 &&
        SplitPatterns(desc.mid(open + 1, desc.size() - open - 2)) == patterns) {
      result << desc;
      continue;
    }
    // With no description the patterns serve as the label: "|*.a" gives "*.a (*.a)".
    const QString label = desc.isEmpty() ? patterns.join(QLatin1Char(' ')) : desc;
    result << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return result;
}

std::optional<ChosenFile> QtFileChooser::Ask(const FileDialogRequest& r, bool save) {
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (!r.title.empty()) dialog.setWindowTitle(Text(r.title));
  const QStringList filters = QtNameFilters(r.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filterIndex is one-based; anything outside 1 to the filter count picks the first filter.
    const int index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex : 1;
    dialog.selectNameFilter(filters[index - 1]);
  }
  QString suffix = Text(r.defaultExtension);
  if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
  if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
  if (!r.folder.empty() && QDir(Text(r.folder)).exists()) dialog.setDirectory(Text(r.folder));
  if (!r.fileName.empty()) dialog.selectFile(Text(r.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  ChosenFile chosen;
  chosen.path = QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
  // indexOf gives -1 when the selected filter is none of ours, and that is reported as the first.
  const qsizetype picked = filters.indexOf(dialog.selectedNameFilter());
  chosen.filterIndex = picked >= 0 ? int(picked) + 1 : 1;
  return chosen;
}

std::optional<ChosenFile> QtFileChooser::AskSavePath(const FileDialogRequest& r) { return Ask(r, true); }
std::optional<ChosenFile> QtFileChooser::AskOpenPath(const FileDialogRequest& r) { return Ask(r, false); }

std::optional<std::string> QtFileChooser::SaveFile(std::string_view filter, std::string_view defaultExtension,
                                                   std::string_view fileName) {
  FileDialogRequest r;
  r.filter = filter;
  r.defaultExtension = defaultExtension;
  r.fileName = fileName;
  auto chosen = Ask(r, true);
  if (!chosen) return std::nullopt;
  return chosen->path;
}

std::optional<std::string> QtFileChooser::OpenFile(std::string_view filter) {
  FileDialogRequest r;
  r.filter = filter;
  auto chosen = Ask(r, false);
  if (!chosen) return std::nullopt;
  return chosen->path;
}

}  // namespace tolvane
