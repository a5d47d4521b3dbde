// Moving between pages: history back and forward, the history box, the
// page-number box and its steps, the cover and summary pages, the edit and
// preview switch, nested frames and the remarks memo.
#include <QComboBox>
#include <QSpinBox>

#include "app/editor.h"
#include "page/page.h"

namespace tolvane {
namespace {

// The page-number box in red while its index shows no page.
void MarkPageNumber(QSpinBox* box, bool shows) {
  // The box text turns red while its value shows no page; an empty style sheet puts back the
  // normal look.
  box->setStyleSheet(shows ? QString() : QStringLiteral("QSpinBox { color: red; }"));
}

// Moves the page-number box to index and shows that page when the document has one there.
// Otherwise it hands the workspace -1 as the main page number.
void ShowNumberedPage(Editor& e, int index) {
  QSpinBox* box = e.Form().PageNumber();
  {
    // The valueChanged handler wired below calls this function, so without the blocker setValue
    // would run it a second time.
    QSignalBlocker quiet(box);
    // The box's range starts at 0, so a negative index such as -1 is shown as 0.
    box->setValue(std::max(index, 0));
  }
  const bool shows = PageNumberBox::Shows(e.Document(), index);
  MarkPageNumber(box, shows);
  if (shows) e.ShowPageIndex(index);
  else e.Workspace().SetMainPageNumber(-1);
}

}  // namespace

void WireNavigationCommands(Editor& e) {
  TMainForm& form = e.Form();
  TYKACustomFrameSet& ws = e.Workspace();

  // Back() gives no address at the start of the history, and then nothing is followed.
  form.Wire("BPrecedenteClick", [&e] {
    if (auto address = e.History().Back()) e.FollowAddress(*address);
  });
  form.Wire("BseguenteClick", [&e] {
    if (auto address = e.History().Forward()) e.FollowAddress(*address);
  });
  QComboBox* history = form.HistoryCombo();
  history->setEnabled(true);
  QObject::connect(history, qOverload<int>(&QComboBox::activated), history, [&e](int index) {
    if (auto address = e.History().Choose(index)) e.FollowAddress(*address);
  });

  QSpinBox* number = form.PageNumber();
  number->setEnabled(true);
  // The lowest value is 0, which matches the clamp in ShowNumberedPage.
  number->setRange(0, 0xFFFFFF);
  // The arrows show at once; typed digits wait for Enter.
  number->setKeyboardTracking(false);
  QObject::connect(number, qOverload<int>(&QSpinBox::valueChanged), number, [&e](int value) { ShowNumberedPage(e, value); });
  // One handler serves both arrow items: "Pagina12" steps back one page and any other component
  // steps forward. The step starts from the shown page's slot, or from the box value when no page
  // is shown. A read-only workspace ignores both items.
  form.Wire("Pagina11Click", [&e, &ws](const std::string& component) {
    if (ws.ReadOnly()) return;
    const TYKApage* page = ws.MainPage();
    const int from = page ? page->PageSlot() : e.Form().PageNumber()->value();
    ShowNumberedPage(e, PageNumberBox::Step(e.Document(), from, component == "Pagina12" ? -1 : 1));
  });

  form.Wire("CoverButtonClick", [&e, &ws] { ws.SetMainPageNumber(e.Document().CoverPage()); });
  form.Wire("SummaryButtonClick", [&e, &ws] { ws.SetMainPageNumber(e.Document().SummaryPage()); });

  form.Wire("EditButtonClick", [&e, &form] {
    const QAction* button = form.Action("EditButton");
    e.SwitchEditMode(button && button->isChecked());
  });
  form.Wire("Sololettura1Click", [&e] { e.SwitchEditMode(!e.Shell().EditMode()); });

  // The menu item and the toolbar button are kept in step. The main page is then set again to its
  // own number, with true, so that the new setting reaches what is shown.
  form.Wire("Mostracornici1Click", [&form, &ws] {
    ws.ShowNested = !ws.ShowNested;
    form.SetChecked("Mostracornici1", ws.ShowNested);
    form.SetChecked("NestedButton", ws.ShowNested);
    ws.SetMainPageNumber(ws.MainPageNumber(), true);
  });
  // The initial check marks are taken from ShowNested when the commands are wired.
  form.SetChecked("Mostracornici1", ws.ShowNested);
  form.SetChecked("NestedButton", ws.ShowNested);

  // Remarks are loaded only when the memo becomes visible, not when it is hidden.
  form.Wire("AddShowremarks1Click", [&e, &form] {
    const bool show = !form.RemarksVisible();
    form.SetRemarksVisible(show, e.Settings().OptionNumber("WRemark"));
    form.SetChecked("AddShowremarks1", show);
    if (show) e.Shell().LoadRemarks();
  });
}

}  // namespace tolvane
