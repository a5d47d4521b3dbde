/*
 * Tests ObjectListWidget on the genLink objects of a test document. It checks the order the list
 * sorts them in, renaming through an item's caption, deleting with the Delete key and the OnDel
 * veto, and searching with FindNext.
 */
#include "app/object_list_widget.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>

#include "model/document.h"
#include "model/object.h"
#include "test_support.h"

namespace tolvane {
namespace {

std::vector<std::string> Captions(const QTreeWidget& w) {
  std::vector<std::string> out;
  for (int r = 0; r < w.topLevelItemCount(); ++r) out.push_back(w.topLevelItem(r)->text(0).toStdString());
  return out;
}

TEST(ObjectListWidget, ShowsSortsRenamesAndDeletesThroughTheList) {
  testing::DocFixture f;
  TYKAset& doc = *f.doc;
  // Captions are stored converted from UTF-8 by Utf8ToAnsi and shown converted back. Each file's
  // content is size zero bytes, which is what the size column shows.
  for (auto [name, size] : std::vector<std::pair<const char*, int>>{{"b.zip", 30}, {"a.pdf", 5}, {"été.gif", 200}}) {
    TYKAoggetto* file = doc.CreateObject(genLink);
    file->SetCaption(Utf8ToAnsi(name));
    file->SetContent(Bytes(static_cast<size_t>(size), 0));
  }
  ObjectListWidget list(doc, genLink);
  list.Reload();
  // By size at first; captions shown in UTF-8.
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"a.pdf", "b.zip", "été.gif"}));
  EXPECT_EQ(list.topLevelItem(2)->text(1).toStdString(), "200");
  EXPECT_EQ(list.columnCount(), 4);

  // Clicking the column already sorted on reverses the order; clicking the caption column sorts by
  // caption.
  emit list.header()->sectionClicked(1);  // size again: the other way
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"été.gif", "b.zip", "a.pdf"}));
  emit list.header()->sectionClicked(0);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"a.pdf", "b.zip", "été.gif"}));

  // Editing a caption renames the object.
  list.topLevelItem(1)->setText(0, QString::fromUtf8("archive.zip"));
  bool renamed = false;
  for (int s = 0; s < doc.KindCount(genLink); ++s)
    if (TYKAoggetto* o = doc.ObjectAt(genLink, s); o && o->ObjectCaption() == "archive.zip") renamed = true;
  EXPECT_TRUE(renamed);
  EXPECT_TRUE(doc.IsModified());

  // Delete removes the current item's object, unless the list refuses.
  list.Reload();
  const int before = doc.KindCountInUse(genLink);
  list.setCurrentItem(list.topLevelItem(0));
  const int32_t id = list.CurrentId();
  // A handler that clears allow vetoes the deletion. Clearing the handler lets the next Delete go
  // through.
  list.List().OnDel = [](const ListItem&, bool& allow) { allow = false; };
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(doc.KindCountInUse(genLink), before);
  list.List().OnDel = nullptr;
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(doc.KindCountInUse(genLink), before - 1);
  const TYKAoggetto* gone = doc.FindObject(id);
  // The deleted object is either no longer found or found marked free.
  EXPECT_TRUE(!gone || gone->IsFree());
  EXPECT_EQ(list.topLevelItemCount(), before - 1);

  // "GIF" matches "été.gif", so the search ignores case.
  EXPECT_TRUE(list.FindNext("GIF"));
  EXPECT_EQ(list.currentItem()->text(0).toStdString(), "été.gif");
  EXPECT_FALSE(list.FindNext("absent"));
}

}  // namespace
}  // namespace tolvane
