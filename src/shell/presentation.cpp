#include "shell/presentation.h"

#include "model/object.h"
#include "model/ordered_tree.h"

namespace tolvane {

TPresentation::TPresentation(Platform platform, ControlFactory& factory, TextMeasurer& measurer,
                             MessageBoxes& messages, TickSource& ticks)
    : doc_(platform), timers_(ticks, &messages), ws_(doc_, factory, measurer, messages, &timers_) {
  // Pages as a reader sees them: links act, nothing is edited.
  ws_.SetReadOnly(true);
  ws_.SetActivePreview(true);
  // The workspace reports every page it shows, the automatic ones too.
  ws_.OnPageChanged = [this] { Changed(); };
}

TPresentation::~TPresentation() {
  ws_.OnPageChanged = nullptr;
  timers_.SetActive(false);
}

bool TPresentation::Open(const std::string& path) {
  SetPlaying(false);
  ws_.ClosePage();
  first_ = -1;
  if (!doc_.Open(path)) return false;
  const TYKAtesto* first = FirstPageToShow(doc_);
  if (!first) return false;
  first_ = first->ObjectId();
  Show(first_);
  return true;
}

void TPresentation::Show(int32_t id) {
  ws_.SetMainPageNumber(id, true);
}

// The workspace knows where its automatic next page goes.
bool TPresentation::AtEnd() const { return ws_.JumpTarget() < 0; }

void TPresentation::SetPlaying(bool on) {
  playing_ = on;
  // The presentation's own tick: stopping it holds the countdown where it is.
  timers_.SetActive(on);
}

void TPresentation::Start() {
  if (first_ < 0) return;
  ws_.ClearHistory();
  Show(first_);
  SetPlaying(true);
  Changed();
}

void TPresentation::Play() {
  if (first_ < 0) return;
  if (AtEnd()) {
    Start();
    return;
  }
  if (playing_) return;
  SetPlaying(true);
  Changed();
}

void TPresentation::Pause() {
  if (!playing_) return;
  SetPlaying(false);
  Changed();
}

void TPresentation::Stop() {
  if (first_ < 0) return;
  SetPlaying(false);
  ws_.ClearHistory();
  Show(first_);
  Changed();
}

bool TPresentation::Back() {
  if (!ws_.GoBack()) return false;
  Changed();
  return true;
}

}  // namespace tolvane
