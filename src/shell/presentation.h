// The quick presentation: a hypertext played slide after slide. The document
// is opened from its file into a container of its own and shown in a
// read-only workspace in preview, which goes to each page's next-scene page
// by itself; this class adds the player's buttons around it: start, play,
// pause, stop and back. It never touches the document being edited.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frames/frame_set.h"
#include "model/document.h"
#include "platform/timer_service.h"

namespace tolvane {

class ControlFactory;
class MessageBoxes;
class TextMeasurer;

class TPresentation {
 public:
  // `ticks` drives the automatic next page; it belongs to the presentation
  // alone, so that pausing stops nothing else.
  TPresentation(Platform platform, ControlFactory& factory, TextMeasurer& measurer, MessageBoxes& messages,
                TickSource& ticks);
  ~TPresentation();
  TPresentation(const TPresentation&) = delete;
  TPresentation& operator=(const TPresentation&) = delete;

  // Reads the hypertext; false (and nothing shown) when it cannot be read or
  // has no page. The first page is shown, paused.
  bool Open(const std::string& path);

  // The first page again, playing.
  void Start();
  // Lets the slides advance from the page shown: a paused countdown goes on
  // where it stopped; on the last slide (no next page) the show starts over.
  void Play();
  // The page stays; nothing advances until Play.
  void Pause();
  // Back to the first page, paused.
  void Stop();
  // The slide shown before this one, in the order they were shown; the
  // play state is kept. False when there is none.
  bool Back();

  bool Playing() const { return playing_; }
  // The page the show begins with (the cover, else the first of the tree or
  // the list); -1 before a document is open.
  int32_t FirstPage() const { return first_; }
  int32_t ShownPage() const { return ws_.MainPageNumber(); }
  // The page shown names no next page: playing ends here.
  bool AtEnd() const;
  bool CanGoBack() const { return !ws_.History().empty(); }

  TYKAset& Document() { return doc_; }
  TYKACustomFrameSet& Workspace() { return ws_; }
  // The page shown or the play state changed (the buttons follow).
  std::function<void()> OnChanged;

 private:
  void Show(int32_t id);
  void SetPlaying(bool on);
  void Changed() {
    if (OnChanged) OnChanged();
  }

  TYKAset doc_;
  TNy100Timer timers_;
  TYKACustomFrameSet ws_;
  int32_t first_ = -1;
  bool playing_ = false;
};

}  // namespace tolvane
