/*
 * Gives the text layout an object's vertical alignment code and extra height from its kind. Extra
 * height is 2 for kinds numbered from inputStat through bottoneCGI.
 */
#include "page/object_control.h"

#include "model/object.h"
#include "model/picture_records.h"

namespace tolvane {

int ObjectControl::VerticalAlignment() const {
  switch (object_->Kind()) {
    case shortObj: return 5;
    case immagineNew: return object_->U8(placed_picture_rec::kAlignment);
    default: return 4;
  }
}

int ObjectControl::ExtraHeight() const {
  const int kind = object_->Kind();
  return kind >= inputStat && kind <= bottoneCGI ? 2 : 0;
}

}  // namespace tolvane
