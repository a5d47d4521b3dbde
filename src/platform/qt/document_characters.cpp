/*
 * Filters a text box after every change. A character stays only if it is a newline, a tab or has a
 * byte in the document's set. When any character is dropped, the box beeps and its text is
 * replaced by what was kept.
 */
#include "platform/qt/document_characters.h"

#include <algorithm>

#include <QApplication>
#include <QSignalBlocker>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/qt/qt_fonts.h"

namespace tolvane {

void KeepToDocumentCharacters(QPlainTextEdit& edit) {
  QObject::connect(&edit, &QPlainTextEdit::textChanged, &edit, [&edit] {
    const QString text = edit.toPlainText();
    const int caret = edit.textCursor().position();
    QString kept;
    kept.reserve(text.size());
    int removedBeforeCaret = 0;
    bool refused = false;
    for (int i = 0; i < text.size();) {
      // A surrogate pair is one character two units wide; a high surrogate with nothing after it
      // counts alone.
      const char32_t u = text.at(i).isHighSurrogate() && i + 1 < text.size()
                             ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                             : text.at(i).unicode();
      const int width = u > 0xFFFF ? 2 : 1;
      if (u == '\n' || u == '\t' || AnsiByteOf(u) >= 0) {
        kept.append(text.mid(i, width));
      } else {
        refused = true;
        if (i < caret) removedBeforeCaret += width;
      }
      i += width;
    }
    if (!refused) return;
    QApplication::beep();
    // Put back without the refused characters; the caret stays where it was.
    const QSignalBlocker quiet(&edit);
    QTextCursor cursor = edit.textCursor();
    cursor.select(QTextCursor::Document);
    cursor.insertText(kept);
    cursor.setPosition(std::max(0, caret - removedBeforeCaret));
    edit.setTextCursor(cursor);
  });
}

}  // namespace tolvane
