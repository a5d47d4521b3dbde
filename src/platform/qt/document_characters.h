// Text boxes whose text goes into the document: a character the document's
// character set does not have is refused with a beep as it is typed or
// pasted, rather than stored later as something else.
#pragma once

class QPlainTextEdit;

namespace tolvane {

void KeepToDocumentCharacters(QPlainTextEdit& edit);

}  // namespace tolvane
