/*
 * Tests the undo list, a bounded stack of steps in which undoing a step runs its Restore and keeps
 * the reverse step it returns for redo. ValueStep and Edit record changes to a plain int, so each
 * test reads that int after Undo, Redo, depth changes and Clear to see which steps ran. Other
 * tests record stored document objects with RecordObjectUndo and check that undo and redo bring
 * their records and content back exactly. The last two check the control index, which maps integer
 * slots to controls, against a plain vector, and resolve a path of slots from a frame set through
 * a page to a control.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

#include "model/undo.h"
#include "model/undo_steps.h"
#include "platform/control.h"
#include "test_support.h"

namespace tolvane::testing {
namespace {

// A step over one shared value: restoring puts its value back and leaves a
// step holding what it replaced.
struct ValueStep : TYKAbackup {
  // target_ is a reference, so the int must outlive every step built over it, including the
  // reverse steps the list keeps for redo.
  ValueStep(std::string caption, int& target, int saved) : TYKAbackup(std::move(caption)), target_(target), saved_(saved) {}
  std::unique_ptr<TYKAbackup> Restore(RestoreResult& r) override {
    // The reverse step is built before the assignment so that it saves the value being replaced.
    // For example, undoing "set 3" while the int holds 3 and saved_ is 2 gives a step that saves 3
    // and sets the int to 2. The caption is passed on, so redo captions match the undo ones.
    auto reverse = std::make_unique<ValueStep>(Caption(), target_, target_);
    target_ = saved_;
    // applied tells the caller that the step changed something; Undo on an empty list reports
    // false.
    r.applied = true;
    return reverse;
  }
  int& target_;
  int saved_;
};

// Records the value, then changes it, as an edit does.
void Edit(TYKAundoList& list, int& value, int to) {
  // The step saves the value before the assignment, so undoing it brings back what was there
  // before this edit, while its caption names the new value.
  list.AddUndo(std::make_unique<ValueStep>("set " + std::to_string(to), value, value));
  value = to;
}

TEST(Undo, DepthDropsTheOldestStepsAndUndoGoesNewestFirst) {
  TYKAundoList list;  // depth 10
  int value = 0;
  // Twelve edits into a depth of 10 drop "set 1" and "set 2", leaving "set 3" to "set 12" listed
  // newest first.
  for (int i = 1; i <= 12; ++i) Edit(list, value, i);
  EXPECT_EQ(list.UndoCaptions().size(), 10u);
  EXPECT_EQ(list.UndoCaptions().front(), "set 12");
  EXPECT_EQ(list.UndoCaptions().back(), "set 3");
  list.Undo();
  EXPECT_EQ(value, 11);
  // From 11 this undoes "set 11" to "set 8", which leaves the value saved by "set 8", which is 7.
  list.Undo(4);  // four at once, as the drop-down does
  EXPECT_EQ(value, 7);
  while (list.CanUndo()) list.Undo();
  // The last step undone is "set 3", which saved 2.
  EXPECT_EQ(value, 2);  // the first two edits were dropped

  TYKAundoList small;
  for (int i = 1; i <= 8; ++i) Edit(small, value, i);
  small.SetDepth(1);  // ignored
  EXPECT_EQ(small.UndoCaptions().size(), 8u);
  // Lowering the depth trims the oldest steps at once and keeps the newest three.
  small.SetDepth(3);
  EXPECT_EQ(small.UndoCaptions(), (std::vector<std::string>{"set 8", "set 7", "set 6"}));
}

TEST(Undo, DocumentDepthUnderTwoIsIgnored) {
  for (int depth : {1, 0, -3}) {
    SCOPED_TRACE(depth);
    DocFixture f;
    f.doc->SetUndoDeep(4);
    // Each of 1, 0 and -3 leaves the depth at 4.
    f.doc->SetUndoDeep(depth);
    EXPECT_EQ(f.doc->UndoDeep(), 4);
    f.doc->Close();  // the list made again keeps the depth
    int value = 0;
    // Six edits under depth 4 keep only the newest four.
    for (int i = 1; i <= 6; ++i) Edit(f.doc->UndoList(), value, i);
    EXPECT_EQ(f.doc->UndoList().UndoCaptions().size(), 4u);
  }
  // A depth of 0 at construction falls back to kDefaultDepth, so twelve edits keep only that many.
  TYKAundoList unlimited(0);
  int value = 0;
  for (int i = 1; i <= 12; ++i) Edit(unlimited, value, i);
  EXPECT_EQ(unlimited.UndoCaptions().size(), static_cast<size_t>(TYKAundoList::kDefaultDepth));
}

TEST(Undo, RedoReappliesUntilANewEdit) {
  TYKAundoList list;
  int value = 0;
  Edit(list, value, 1);
  Edit(list, value, 2);
  Edit(list, value, 3);
  // Undoing "set 3" and then "set 2" brings the value back from 3 to 1.
  list.Undo(2);
  EXPECT_EQ(value, 1);
  // The step to redo next comes first.
  EXPECT_EQ(list.RedoCaptions(), (std::vector<std::string>{"set 2", "set 3"}));
  list.Redo();
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(list.CanRedo());
  Edit(list, value, 5);  // a new edit: what was undone cannot come back
  EXPECT_FALSE(list.CanRedo());
  list.Undo();
  EXPECT_EQ(value, 2);
  // Clear drops both stacks, so Undo afterwards has nothing to apply.
  list.Clear();
  EXPECT_FALSE(list.CanUndo());
  EXPECT_FALSE(list.Undo().applied);
}

TEST(Undo, StoredObjectsComeBackByteForByte) {
  DocFixture f;
  TYKAset& doc = *f.doc;
  TYKAoggetto* style = doc.CreateObject(stileParagrafo);
  style->SetCaption("Titre");
  TYKAtesto* page = doc.CreatePage();
  page->SetContentText("<Z S0 >avant");
  page->SetCaption("Accueil");
  // The records are captured before RecordObjectUndo, and the test expects undo to bring these
  // exact bytes back.
  const Bytes styleBefore = StoredRecord(*style);
  const Bytes pageBefore = StoredRecord(*page);

  // Each recording holds the object's stored state at this point, so the changes below are what
  // undo reverses.
  RecordObjectUndo(doc, *style, "Modification du style : Titre");
  style->SetI16(72, 14);
  style->SetShortString(39, 33, "Verdana");
  RecordObjectUndo(doc, *page, "Page");
  page->SetContentText("<Z S0 >apr\xE8s");
  page->SetCaption("Autre");
  const Bytes styleAfter = StoredRecord(*style), pageAfter = StoredRecord(*page);
  EXPECT_TRUE(doc.IsModified());

  int restored = 0;
  doc.OnObjectRestored = [&](TYKAoggetto&) { ++restored; };
  // The newest step, the page's, is undone first.
  RestoreResult r = doc.UndoList().Undo();
  EXPECT_TRUE(r.applied);
  EXPECT_TRUE(r.keepFocus);
  EXPECT_EQ(StoredRecord(*page), pageBefore);
  Bytes content;
  // The page's content is restored along with its record.
  ASSERT_TRUE(page->ReadContent(content));
  EXPECT_EQ(AsText(content), "<Z S0 >avant");
  doc.UndoList().Undo();
  EXPECT_EQ(doc.ObjectAt(stileParagrafo, style->Slot()), style);  // the same object, loaded in place
  EXPECT_EQ(StoredRecord(*style), styleBefore);
  // OnObjectRestored runs once for each object restored.
  EXPECT_EQ(restored, 2);

  // Redo(2) applies both reverse steps again, so the records and content match the edited state.
  doc.UndoList().Redo(2);
  EXPECT_EQ(StoredRecord(*style), styleAfter);
  EXPECT_EQ(StoredRecord(*page), pageAfter);
  ASSERT_TRUE(page->ReadContent(content));
  EXPECT_EQ(AsText(content), "<Z S0 >apr\xE8s");

  // A slot that no longer holds the object gives nothing to apply; closing
  // the document empties the list.
  doc.DeleteObject(page);
  EXPECT_FALSE(doc.UndoList().Undo().applied);
  doc.Close();
  EXPECT_FALSE(doc.UndoList().CanUndo());
  EXPECT_FALSE(doc.UndoList().CanRedo());
}

// The index against a plain model through many controls (past every growth
// of its table), controls at several places, replacements and forgetting.
TEST(Undo, ControlIndexFollowsAPlainModelThroughManyChanges) {
  TYKAundoIndiciList index;
  std::vector<Control> controls(3000);
  std::vector<Control*> model;
  // A fixed seed makes the 20000 steps the same on every run.
  std::mt19937 random(7);
  auto pick = [&] { return &controls[random() % controls.size()]; };
  for (int step = 0; step < 20000; ++step) {
    // Six in ten steps register and two in ten put at a slot; the rest forget, including put steps
    // taken while the model is still empty.
    const unsigned what = random() % 10;
    if (what < 6) {
      Control* c = pick();
      // RegisterControl appends, so the index it returns is the count before the call.
      EXPECT_EQ(index.RegisterControl(c), static_cast<int>(model.size()));
      model.push_back(c);
    } else if (what < 8 && !model.empty()) {
      // The slot may lie up to four past the end, which makes PutControl grow the table, leaving
      // empty slots that the model fills with nullptr.
      const int at = static_cast<int>(random() % (model.size() + 5));
      // One put in four stores nullptr, which clears the slot.
      Control* c = random() % 4 ? pick() : nullptr;
      index.PutControl(c, at);
      if (at >= static_cast<int>(model.size())) model.resize(static_cast<size_t>(at) + 1, nullptr);
      model[static_cast<size_t>(at)] = c;
    } else {
      Control* c = pick();
      // Forget clears every slot that holds the control, as std::replace does in the model.
      index.Forget(c);
      std::replace(model.begin(), model.end(), c, static_cast<Control*>(nullptr));
    }
    // The full comparison runs every 500 steps and after the last step.
    if (step % 500 == 0 || step == 19999) {
      ASSERT_EQ(index.Count(), static_cast<int>(model.size()));
      for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(index.ControlAt(static_cast<int>(i)), model[i]) << step;
      for (Control& c : controls) {
        const auto first = std::find(model.begin(), model.end(), &c);
        // IndexOf gives the lowest slot holding the control, or -1.
        ASSERT_EQ(index.IndexOf(&c), first == model.end() ? -1 : static_cast<int>(first - model.begin())) << step;
      }
    }
  }
}

TEST(Undo, ControlIndexAndPaths) {
  TYKAundoIndiciList index;
  Control a, b;
  EXPECT_EQ(index.RegisterControl(&a), 0);
  EXPECT_EQ(index.RegisterControl(&b), 1);
  // Putting at 4 while the count is 2 leaves slots 2 and 3 empty and puts a in both slot 0 and
  // slot 4.
  index.PutControl(&a, 4);
  EXPECT_EQ(index.Count(), 5);
  EXPECT_EQ(index.ControlAt(3), nullptr);
  EXPECT_EQ(index.ControlAt(4), &a);
  // Indexes outside the table read as nullptr.
  EXPECT_EQ(index.ControlAt(-1), nullptr);
  EXPECT_EQ(index.ControlAt(9), nullptr);
  // Forget clears a in both of its slots.
  index.Forget(&a);
  EXPECT_EQ(index.IndexOf(&a), -1);
  EXPECT_EQ(index.IndexOf(&b), 1);

  // Frame set -> page -> control, resolved from the outside in.
  struct Indexed : Control, ControlIndexOwner {
    // Giving a control its own index lets a path step down into it.
    TYKAundoIndiciList list;
    TYKAundoIndiciList& ControlIndex() override { return list; }
  };
  struct PathStep : TYKAbackup {
    PathStep(std::vector<int> path) : TYKAbackup("x") { path_ = std::move(path); }
    std::unique_ptr<TYKAbackup> Restore(RestoreResult&) override { return nullptr; }
    // Gives the test access to ResolveTarget.
    Control* Resolve(TYKAundoIndiciList& sets, MessageBoxes& m) { return ResolveTarget(sets, m); }
  };
  Indexed frameSet, page;
  Control object;
  TYKAundoIndiciList sets;
  sets.PutControl(&frameSet, 1);
  frameSet.list.PutControl(&page, 2);
  page.list.PutControl(&object, 3);
  ScriptedMessages messages;
  // The path is read from its last element: slot 1 of sets is the frame set, slot 2 of that is the
  // page, and slot 3 of the page is the object.
  EXPECT_EQ(PathStep({3, 2, 1}).Resolve(sets, messages), &object);
  EXPECT_EQ(PathStep({2, 1}).Resolve(sets, messages), &page);
  EXPECT_EQ(PathStep({3, 2, 0}).Resolve(sets, messages), nullptr);  // no frame set there
  EXPECT_EQ(PathStep({3, 5, 1}).Resolve(sets, messages), nullptr);  // no page there
  // The failed resolves report through the message boxes, and these texts are expected in this
  // order.
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Errore nella catena undo list!", "Error in undo list chain!"}));
}

}  // namespace
}  // namespace tolvane::testing
