/*
 * Adds or refreshes one document in the desktop's XBEL recently-used list. The file is parsed if
 * it exists; one that cannot be read, or whose root is not xbel, fails the call untouched.
 * Otherwise an empty xbel document is built. The bookmark is found by its file URL, its times are
 * stamped, and its mime type and this program's entry with a use count are updated. Bookmarks over
 * the cap are trimmed by least recent use, and QSaveFile writes the result so readers see either
 * the old file or the new one whole.
 */
#include "platform/qt/recent_documents.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tolvane {

namespace {

constexpr const char* kBookmarkNs = "http://www.freedesktop.org/standards/desktop-bookmarks";
constexpr const char* kMimeNs = "http://www.freedesktop.org/standards/shared-mime-info";

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Returns the first child with that tag, appending a new one only when there is none, so repeated
// calls reuse existing elements.
QDomElement Child(QDomElement parent, const QString& tag) {
  QDomElement e = parent.firstChildElement(tag);
  if (e.isNull()) e = parent.appendChild(parent.ownerDocument().createElement(tag)).toElement();
  return e;
}

// When an entry was last touched: its newest time stamp.
QString LastUse(const QDomElement& bookmark) {
  QString newest;
  // Stamps written here are UTC ISO strings with milliseconds, which sort by time as plain text.
  // An absent attribute is an empty string and never wins.
  for (const char* a : {"added", "modified", "visited"}) newest = std::max(newest, bookmark.attribute(a));
  return newest;
}

}  // namespace

std::string RecentlyUsedFile() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
  return (base + QStringLiteral("/recently-used.xbel")).toStdString();
}

bool AddRecentDocument(const std::string& xbelPath, const RecentDocument& doc, int cap) {
  const QString file = Text(xbelPath);
  QDomDocument dom;
  QFile existing(file);
  if (existing.exists()) {
    if (!existing.open(QIODevice::ReadOnly)) return false;
    // Another program's list that we cannot read is not ours to replace.
    if (!dom.setContent(&existing, false) || dom.documentElement().tagName() != QStringLiteral("xbel")) return false;
    existing.close();
  } else {
    // The root declares the bookmark and mime prefixes because the elements below are created with
    // those prefixes written literally.
    dom.appendChild(dom.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = dom.createElement(QStringLiteral("xbel"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    root.setAttribute(QStringLiteral("xmlns:bookmark"), kBookmarkNs);
    root.setAttribute(QStringLiteral("xmlns:mime"), kMimeNs);
    dom.appendChild(root);
  }
  QDomElement root = dom.documentElement();
  const QString href = QUrl::fromLocalFile(QFileInfo(Text(doc.path)).absoluteFilePath()).toString(QUrl::FullyEncoded);
  // One stamp serves every time set in this call, so the bookmark and the application entry agree.
  const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);

  QDomElement bookmark;
  for (QDomElement b = root.firstChildElement(QStringLiteral("bookmark")); !b.isNull();
       b = b.nextSiblingElement(QStringLiteral("bookmark")))
    if (b.attribute(QStringLiteral("href")) == href) bookmark = b;
  if (bookmark.isNull()) {
    bookmark = root.appendChild(dom.createElement(QStringLiteral("bookmark"))).toElement();
    bookmark.setAttribute(QStringLiteral("href"), href);
    // "added" is set only when the bookmark is created; a revisit changes only modified and
    // visited.
    bookmark.setAttribute(QStringLiteral("added"), now);
  }
  bookmark.setAttribute(QStringLiteral("modified"), now);
  bookmark.setAttribute(QStringLiteral("visited"), now);

  QDomElement metadata = Child(Child(bookmark, QStringLiteral("info")), QStringLiteral("metadata"));
  // An owner already present is kept.
  if (!metadata.hasAttribute(QStringLiteral("owner")))
    metadata.setAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
  // Read without namespace processing: names are matched as the files write them.
  QDomElement mime = Child(metadata, QStringLiteral("mime:mime-type"));
  mime.setAttribute(QStringLiteral("type"), Text(doc.mimeType));
  QDomElement apps = Child(metadata, QStringLiteral("bookmark:applications"));
  QDomElement app;
  for (QDomElement a = apps.firstChildElement(QStringLiteral("bookmark:application")); !a.isNull();
       a = a.nextSiblingElement(QStringLiteral("bookmark:application")))
    if (a.attribute(QStringLiteral("name")) == Text(doc.app)) app = a;
  if (app.isNull()) {
    app = apps.appendChild(dom.createElement(QStringLiteral("bookmark:application"))).toElement();
    app.setAttribute(QStringLiteral("name"), Text(doc.app));
    // The count starts at 0 so that the increment below makes a new entry's count 1.
    app.setAttribute(QStringLiteral("count"), 0);
  }
  // The command is wrapped in single quotes: "tolvane %u" is stored as "'tolvane %u'".
  app.setAttribute(QStringLiteral("exec"), QLatin1Char('\'') + Text(doc.exec) + QLatin1Char('\''));
  app.setAttribute(QStringLiteral("modified"), now);
  // A missing or non-numeric count reads as 0, so it becomes 1.
  app.setAttribute(QStringLiteral("count"), app.attribute(QStringLiteral("count")).toInt() + 1);

  // The list must not grow without end: the least recently used go first.
  std::vector<QDomElement> all;
  for (QDomElement b = root.firstChildElement(QStringLiteral("bookmark")); !b.isNull();
       b = b.nextSiblingElement(QStringLiteral("bookmark")))
    all.push_back(b);
  // A cap of 0 or less turns trimming off.
  if (cap > 0 && int(all.size()) > cap) {
    // The stable sort keeps file order among bookmarks whose newest stamps are equal.
    std::stable_sort(all.begin(), all.end(),
                     [](const QDomElement& a, const QDomElement& b) { return LastUse(a) < LastUse(b); });
    // Removes the first size minus cap entries in sorted order: 502 bookmarks with a cap of 500
    // lose the 2 least recently used. The bookmark just touched is never removed.
    for (size_t i = 0; i + size_t(cap) < all.size(); ++i)
      if (all[i] != bookmark) root.removeChild(all[i]);
  }

  // The folder is created first because QSaveFile needs it to hold its temporary file.
  QDir().mkpath(QFileInfo(file).absolutePath());
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = dom.toByteArray(2);
  if (out.write(bytes) != bytes.size()) {
    // Cancelling discards the temporary file and leaves the existing list unchanged.
    out.cancelWriting();
    return false;
  }
  if (!out.commit()) return false;
  // Owner-only permissions are applied to the renamed file after commit.
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}

}  // namespace tolvane
