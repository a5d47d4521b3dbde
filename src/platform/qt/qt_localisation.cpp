/*
 * Presents a Qt form and each of its named children as LocalisableComponent objects, so that
 * TNyLanguager can read and write their texts by property name. QtLocalisableTree's constructor
 * walks the form's descendants once. It skips those with no name or a name beginning with "qt_",
 * and connects each kept child's destroyed signal so that its loss is reported to whichever
 * languager is set at that moment. Component holds its object through a QPointer, so a destroyed
 * child reads as null and Components() leaves it out. LocaliseForm builds the tree, sets the
 * languager, applies the text and clears the languager again. InstallQtTranslations loads Qt's
 * French catalogue at most once.
 */
#include "platform/qt/qt_localisation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTranslator>
#include <QTreeWidget>
#include <QVariant>

namespace tolvane {
namespace {

// Texts are UTF-8 on both sides; passing the size explicitly keeps any embedded zero bytes rather
// than stopping at the first one.
QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string S(const QString& text) { return text.toUtf8().toStdString(); }

// Property names are matched without regard to case, so "Caption" and "caption" both select the
// caption.
bool Same(std::string_view a, const char* b) {
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The tab widget whose page `w` is, and the page's index there.
QTabWidget* TabOwner(QObject* w, int* index) {
  // A tab page's parent is the tab widget's inner QStackedWidget, so the QTabWidget is the page's
  // grandparent; indexOf returns -1 for a widget that is not one of its pages, and that case gives
  // null.
  auto* widget = qobject_cast<QWidget*>(w);
  if (!widget) return nullptr;
  auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
  auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
  if (!tabs) return nullptr;
  *index = tabs->indexOf(widget);
  return *index >= 0 ? tabs : nullptr;
}

// Extra published texts, by their Qt names.
constexpr const char* kExtraTexts[] = {"placeholderText", "statusTip", "whatsThis"};

}  // namespace

// One object of the form as the languager sees it; isForm_ marks the form itself, whose caption is
// its window title rather than any text it shows.
class QtLocalisableTree::Component : public LocalisableComponent {
 public:
  Component(QObject* object, bool isForm) : object_(object), isForm_(isForm) {}
  QObject* object() const { return object_; }

  std::string Name() const override { return object_ ? S(object_->objectName()) : std::string(); }
  ComponentRole Role() const override {
    if (isForm_) return ComponentRole::Form;
    if (qobject_cast<QAction*>(object_) || qobject_cast<QMenu*>(object_)) return ComponentRole::MenuItem;
    return ComponentRole::Other;
  }

  // Every live object offers caption and hint; the second field is true for the list-valued
  // properties that ReadList and WriteList handle.
  std::vector<ComponentProperty> Properties() const override {
    std::vector<ComponentProperty> out;
    QObject* o = object_;
    if (!o) return out;
    out.push_back({"caption", false});
    out.push_back({"hint", false});
    // A combo box offers text only when editable, since only then does it have an edit text for
    // setEditText to change.
    if (qobject_cast<QLineEdit*>(o) || qobject_cast<QLabel*>(o) || qobject_cast<QAbstractButton*>(o) ||
        qobject_cast<QAction*>(o) || qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o) ||
        (qobject_cast<QComboBox*>(o) && static_cast<QComboBox*>(o)->isEditable()))
      out.push_back({"text", false});
    if (qobject_cast<QComboBox*>(o) || qobject_cast<QListWidget*>(o)) {
      out.push_back({"items", true});
      out.push_back({"strings", true});
    }
    if (qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o)) out.push_back({"lines", true});
    if (qobject_cast<QTreeWidget*>(o) || qobject_cast<QTableWidget*>(o)) out.push_back({"columns", true});
    if (qobject_cast<QTabWidget*>(o)) out.push_back({"tabs", true});
    // property() returns an invalid QVariant for a name the object does not carry, so filter is
    // offered only where a static or dynamic property of that name already exists.
    if (o->property("filter").isValid()) out.push_back({"filter", false});
    const QMetaObject* meta = o->metaObject();
    // These are offered only where the class publishes them as writable Qt properties, so that
    // WriteText's setProperty reaches a real setter.
    for (const char* name : kExtraTexts) {
      int i = meta->indexOfProperty(name);
      if (i >= 0 && meta->property(i).isWritable()) out.push_back({name, false});
    }
    return out;
  }

  // The object's class is tested first, not the property: a combo box or list widget returns its
  // entries for any list property ("items" and "strings" alike), and only the text editors look
  // for "lines". A null object gives an empty list.
  std::vector<std::string> ReadList(std::string_view property) const override {
    std::vector<std::string> out;
    QObject* o = object_;
    if (auto* c = qobject_cast<QComboBox*>(o)) {
      for (int i = 0; i < c->count(); ++i) out.push_back(S(c->itemText(i)));
    } else if (auto* l = qobject_cast<QListWidget*>(o)) {
      for (int i = 0; i < l->count(); ++i) out.push_back(S(l->item(i)->text()));
    } else if (Same(property, "lines")) {
      QString text = qobject_cast<QPlainTextEdit*>(o) ? static_cast<QPlainTextEdit*>(o)->toPlainText()
                     : qobject_cast<QTextEdit*>(o)    ? static_cast<QTextEdit*>(o)->toPlainText()
                                                      : QString();
      // An empty editor gives no lines; splitting an empty string would otherwise yield one empty
      // line.
      if (!text.isEmpty())
        for (const auto& line : text.split('\n')) out.push_back(S(line));
    } else if (auto* t = qobject_cast<QTreeWidget*>(o)) {
      for (int i = 0; i < t->columnCount(); ++i) out.push_back(S(t->headerItem()->text(i)));
    } else if (auto* tw = qobject_cast<QTableWidget*>(o)) {
      for (int i = 0; i < tw->columnCount(); ++i) {
        auto* item = tw->horizontalHeaderItem(i);
        out.push_back(item ? S(item->text()) : std::string());
      }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
      for (int i = 0; i < tabs->count(); ++i) out.push_back(S(tabs->tabText(i)));
    }
    return out;
  }

  // The result says whether the property applies to this object; false leaves the object
  // untouched.
  bool WriteText(std::string_view property, const std::string& value) override {
    QObject* o = object_;
    if (!o) return false;
    QString text = Q(value);
    if (Same(property, "hint")) {
      if (auto* a = qobject_cast<QAction*>(o)) a->setToolTip(text);
      else if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(text);
      else return false;
      return true;
    }
    if (Same(property, "caption")) return WriteCaption(o, text);
    // On an object with no editable text, text falls back to the caption, which is a button's or
    // label's own text.
    if (Same(property, "text")) {
      if (auto* e = qobject_cast<QLineEdit*>(o)) e->setText(text);
      else if (auto* p = qobject_cast<QPlainTextEdit*>(o)) p->setPlainText(text);
      else if (auto* t = qobject_cast<QTextEdit*>(o)) t->setPlainText(text);
      else if (auto* c = qobject_cast<QComboBox*>(o)) c->setEditText(text);
      else return WriteCaption(o, text);
      return true;
    }
    // setProperty returns false when it creates a dynamic property, so its result is dropped here
    // and success is reported.
    if (Same(property, "filter")) return o->setProperty("filter", text), true;
    for (const char* name : kExtraTexts)
      if (Same(property, name)) return o->setProperty(name, text);
    return false;
  }

  bool WriteList(std::string_view property, const std::vector<std::string>& items) override {
    QObject* o = object_;
    QStringList list;
    for (const auto& i : items) list << Q(i);
    // The entries that stay are renamed in place: they keep what they carry
    // (a choice's value) and the current one stays current.
    if (auto* c = qobject_cast<QComboBox*>(o)) {
      // The current index is restored only if it still exists. With current 3 of five entries and
      // two new texts, it is left as the removals made it.
      const int current = c->currentIndex();
      while (c->count() > list.size()) c->removeItem(c->count() - 1);
      for (int i = 0; i < list.size(); ++i) {
        if (i < c->count()) c->setItemText(i, list[i]);
        else c->addItem(list[i]);
      }
      if (current < c->count()) c->setCurrentIndex(current);
      // The box measures its new texts (it keeps the sizes it measured first).
      QEvent styleChange(QEvent::StyleChange);
      QCoreApplication::sendEvent(c, &styleChange);
      // After the style change has made the box drop its cached sizes, updateGeometry has the
      // layout take up the new size hint.
      c->updateGeometry();
    } else if (auto* l = qobject_cast<QListWidget*>(o)) {
      const int current = l->currentRow();
      while (l->count() > list.size()) delete l->takeItem(l->count() - 1);
      for (int i = 0; i < list.size(); ++i) {
        if (i < l->count()) l->item(i)->setText(list[i]);
        else l->addItem(list[i]);
      }
      if (current < l->count()) l->setCurrentRow(current);
    } else if (Same(property, "lines") && qobject_cast<QPlainTextEdit*>(o)) {
      static_cast<QPlainTextEdit*>(o)->setPlainText(list.join('\n'));
    } else if (Same(property, "lines") && qobject_cast<QTextEdit*>(o)) {
      static_cast<QTextEdit*>(o)->setPlainText(list.join('\n'));
    } else if (auto* t = qobject_cast<QTreeWidget*>(o)) {
      t->setHeaderLabels(list);
    } else if (auto* tw = qobject_cast<QTableWidget*>(o)) {
      // A table grows to fit the labels but is never narrowed, so columns beyond the list keep
      // their cells and old labels.
      if (tw->columnCount() < list.size()) tw->setColumnCount(static_cast<int>(list.size()));
      tw->setHorizontalHeaderLabels(list);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
      // Tabs follow their pages: extra texts have no page to name.
      for (int i = 0; i < tabs->count() && i < list.size(); ++i) tabs->setTabText(i, list[i]);
    } else {
      return false;
    }
    return true;
  }

 private:
  // The order of tests matters. The form always takes a window title. A tab page is caught after
  // the specific kinds and before the generic widget fallback, so its caption names its tab and
  // does not set its window title.
  bool WriteCaption(QObject* o, const QString& text) {
    int tab = -1;
    if (isForm_) {
      if (auto* w = qobject_cast<QWidget*>(o)) w->setWindowTitle(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
      l->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
      g->setTitle(text);
    } else if (auto* a = qobject_cast<QAction*>(o)) {
      a->setText(text);
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
      m->setTitle(text);
    } else if (auto* tabs = TabOwner(o, &tab)) {
      tabs->setTabText(tab, text);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
      w->setWindowTitle(text);
    } else {
      return false;
    }
    return true;
  }

  // The QPointer turns null once the object is destroyed; Name, Properties and Components test
  // this, and a null object fails every qobject_cast in the writers.
  QPointer<QObject> object_;
  bool isForm_;
};

QtLocalisableTree::QtLocalisableTree(QWidget& form) : owner_(std::make_unique<Component>(&form, true)) {
  // findChildren searches recursively, so objects nested inside inner widgets count too; names
  // starting with "qt_" belong to Qt's own helper objects.
  for (QObject* child : form.findChildren<QObject*>()) {
    if (child->objectName().isEmpty() || child->objectName().startsWith(QLatin1String("qt_"))) continue;
    parts_.push_back(std::make_unique<Component>(child, false));
    Component* part = parts_.back().get();
    // languager_ is read only when the signal fires, so only destructions while a languager is set
    // are reported; part stays valid because parts_ owns it until the destructor has disconnected
    // this watch.
    watches_.push_back(QObject::connect(child, &QObject::destroyed, [this, part] {
      if (languager_) languager_->ComponentRemoved(part);
    }));
  }
}

// Only our own connections go: the children's other `destroyed` watchers
// (Qt's own among them) must stay.
QtLocalisableTree::~QtLocalisableTree() {
  for (const auto& watch : watches_) QObject::disconnect(watch);
}

LocalisableComponent& QtLocalisableTree::Owner() { return *owner_; }

// Parts whose object has been destroyed are left out, so the languager never receives a dangling
// component.
std::vector<LocalisableComponent*> QtLocalisableTree::Components() {
  std::vector<LocalisableComponent*> out;
  for (auto& p : parts_)
    if (p->object()) out.push_back(p.get());
  return out;
}

// The languager is destroyed before the tree, since it was declared after it, so it is unset first
// to leave the tree no pointer to it.
void LocaliseForm(QWidget& form, std::string_view text) {
  QtLocalisableTree tree(form);
  TNyLanguager languager(tree);
  tree.SetLanguager(&languager);
  languager.SetLocalizationString(text);
  tree.SetLanguager(nullptr);
}

// A successful load is remembered in the static pointer, so later calls return true without
// loading again; a failed load leaves it null, so a later call tries again.
bool InstallQtTranslations() {
  // Kept for the program's life: the application only borrows it.
  static QTranslator* translator = nullptr;
  if (translator) return true;
  auto* loaded = new QTranslator(QCoreApplication::instance());
  // Looks for Qt's "qtbase_fr" catalogue in the folder where Qt keeps its installed translations.
  if (!loaded->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete loaded;
    return false;
  }
  QCoreApplication::installTranslator(loaded);
  translator = loaded;
  return true;
}

}  // namespace tolvane
