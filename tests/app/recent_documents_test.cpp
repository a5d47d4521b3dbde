/*
 * Tests AddRecentDocument against a bookmark file in XBEL format kept in a temporary directory.
 * The cases cover seeding the file with another application's entry, adding the same document
 * twice, capping the number of entries, and refusing content that cannot be parsed. Bookmarks
 * reads the resulting file back with QDomDocument into plain records, so each test can compare
 * href, MIME type, application name and use count.
 */
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/qt/recent_documents.h"

using namespace tolvane;

namespace {

// One bookmark from another application, with its MIME type and a use count of 3, which
// AddRecentDocument must leave untouched.
const char kOthers[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
    "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <bookmark href=\"file:///home/a/notes.txt\" added=\"2020-01-01T00:00:00Z\" "
    "modified=\"2020-01-01T00:00:00Z\" visited=\"2020-01-01T00:00:00Z\">\n"
    "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>"
    "<bookmark:applications><bookmark:application name=\"gedit\" exec=\"'gedit %u'\" "
    "modified=\"2020-01-01T00:00:00Z\" count=\"3\"/></bookmark:applications></metadata></info>\n"
    "  </bookmark>\n"
    "</xbel>\n";

QByteArray Read(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as an empty array, which then fails to parse in Bookmarks.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Bookmark {
  QString href, mime, app;
  int count = 0;
};

std::vector<Bookmark> Bookmarks(const QString& path) {
  QDomDocument dom;
  const QByteArray bytes = Read(path);
  // EXPECT rather than ASSERT because the function returns a value; on a parse failure the raw
  // bytes are printed and the loop finds no bookmark, so an empty vector comes back.
  EXPECT_TRUE(dom.setContent(bytes)) << bytes.constData();
  std::vector<Bookmark> out;
  for (QDomElement b = dom.documentElement().firstChildElement("bookmark"); !b.isNull();
       b = b.nextSiblingElement("bookmark")) {
    QDomElement meta = b.firstChildElement("info").firstChildElement("metadata");
    // The last application element is taken, so a bookmark used by several applications reports
    // only the final one.
    QDomElement app = meta.firstChildElement("bookmark:applications").lastChildElement("bookmark:application");
    // A missing attribute comes back as an empty string, which makes the count 0.
    out.push_back({b.attribute("href"), meta.firstChildElement("mime:mime-type").attribute("type"),
                   app.attribute("name"), app.attribute("count").toInt()});
  }
  return out;
}

}  // namespace

TEST(RecentDocuments, AddsOursAndKeepsEveryOtherEntry) {
  QTemporaryDir dir;
  const QString xbel = dir.filePath("recently-used.xbel");
  {
    QFile f(xbel);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kOthers);
  }
  const QString doc = dir.filePath("mon site.yka");
  RecentDocument recent{doc.toStdString(), "application/x-tolvane-hypertext"};
  ASSERT_TRUE(AddRecentDocument(xbel.toStdString(), recent));
  ASSERT_TRUE(AddRecentDocument(xbel.toStdString(), recent));  // again: one entry, counted twice

  auto marks = Bookmarks(xbel);
  // The foreign entry stays first and ours comes second; the second add of the same path must not
  // create another bookmark.
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].href, "file:///home/a/notes.txt");
  EXPECT_EQ(marks[0].mime, "text/plain");
  EXPECT_EQ(marks[0].app, "gedit");
  EXPECT_EQ(marks[0].count, 3);
  // Comparing through toLocalFile checks that the path survives URL encoding, including the space
  // in the file name.
  EXPECT_EQ(QUrl(marks[1].href).toLocalFile(), doc);
  EXPECT_EQ(marks[1].mime, "application/x-tolvane-hypertext");
  EXPECT_EQ(marks[1].app, "tolvane");
  EXPECT_EQ(marks[1].count, 2);
}

TEST(RecentDocuments, StartsAFileAndCapsItsSize) {
  QTemporaryDir dir;
  // The "sub" directory does not exist yet, so AddRecentDocument has to create it as well as the
  // file.
  const QString xbel = dir.filePath("sub/recently-used.xbel");
  // Four documents with a cap of 3, passed as the third argument, so exactly one entry must be
  // dropped.
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(AddRecentDocument(xbel.toStdString(),
                                  {dir.filePath(QString("d%1.yka").arg(i)).toStdString(), "application/x-tolvane-hypertext"},
                                  3));
  auto marks = Bookmarks(xbel);
  ASSERT_EQ(marks.size(), 3u);
  // The newest stays whatever the clock's resolution.
  EXPECT_TRUE(QUrl(marks.back().href).toLocalFile().endsWith("d3.yka"));
}

TEST(RecentDocuments, LeavesAFileItCannotReadAlone) {
  QTemporaryDir dir;
  const QString xbel = dir.filePath("recently-used.xbel");
  // Truncated XML that cannot be parsed.
  const QByteArray garbage = "<xbel><bookmark href=";
  {
    QFile f(xbel);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(garbage);
  }
  EXPECT_FALSE(AddRecentDocument(xbel.toStdString(), {"/tmp/x.yka", "application/x-tolvane-hypertext"}));
  // After the failed call the file is still byte for byte what was written.
  EXPECT_EQ(Read(xbel), garbage);
}
