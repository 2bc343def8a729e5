#include "platform/ui/scoped_style_sheet.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace plenora::platform::ui {

namespace {

ScopedStyleSheet*& instance()
{
    static ScopedStyleSheet* sheet = nullptr;
    return sheet;
}

// The top of a widget's tree as the style sheets cascade along it: up through the parents, a
// window's too (a menu's parent is the widget it opened from).
QWidget* topOf(QWidget* w)
{
    while (QWidget* p = w->parentWidget()) {
        w = p;
    }
    return w;
}

// The parts whose classes a class inherits, by its meta-object: asked once per class.
const QList<int>& partsOfClass(const QList<ScopedStyleSheet::Part>& parts, const QMetaObject* meta,
                               QHash<const QMetaObject*, QList<int>>& cache)
{
    auto it = cache.constFind(meta);
    if (it != cache.constEnd()) {
        return *it;
    }
    QList<int> found;
    for (int i = 0; i < parts.size(); ++i) {
        bool matches = false;
        for (const QMetaObject* m = meta; m && !matches; m = m->superClass()) {
            for (const QByteArray& c : parts[i].classes) {
                if (c == m->className()) {
                    matches = true;
                    break;
                }
            }
        }
        if (matches) {
            found.append(i);
        }
    }
    return *cache.insert(meta, std::move(found));
}

QHash<const QMetaObject*, QList<int>>& classCache()
{
    static QHash<const QMetaObject*, QList<int>> cache;
    return cache;
}

}  // namespace

ScopedStyleSheet::ScopedStyleSheet(QApplication* app) : QObject(app) {}

void ScopedStyleSheet::start(QApplication* app, QList<Part> parts)
{
    if (!app) {
        return;
    }
    stop();
    auto* sheet = new ScopedStyleSheet(app);
    sheet->parts_ = std::move(parts);
    classCache().clear();
    instance() = sheet;
    app->installEventFilter(sheet);
}

void ScopedStyleSheet::stop()
{
    ScopedStyleSheet* sheet = std::exchange(instance(), nullptr);
    if (!sheet) {
        return;
    }
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(sheet);
    }
    sheet->busy_ = true;
    const QList<const QWidget*> given = sheet->given_.keys();
    for (const QWidget* w : given) {
        if (sheet->isGiven(w)) {
            const_cast<QWidget*>(w)->setStyleSheet(QString());
        }
    }
    // It may be in one of its own calls.
    sheet->deleteLater();
}

bool ScopedStyleSheet::active() { return instance() != nullptr; }

const QString& ScopedStyleSheet::rulesOf(int part)
{
    Part& p = parts_[part];
    if (p.make) {
        p.rules = std::exchange(p.make, {})();
    }
    return p.rules;
}

const QString& ScopedStyleSheet::whole()
{
    if (whole_.isEmpty()) {
        for (int i = 0; i < parts_.size(); ++i) {
            whole_ += rulesOf(i);
        }
    }
    return whole_;
}

QString ScopedStyleSheet::rulesFor(const QWidget* widget)
{
    QString rules;
    for (int i : partsOfClass(parts_, widget->metaObject(), classCache())) {
        const Part& p = parts_[i];
        if (!p.objectNames.isEmpty() && !p.objectNames.contains(widget->objectName())) {
            continue;
        }
        if (!p.property.isEmpty() && !widget->property(p.property.constData()).isValid()) {
            continue;
        }
        rules += rulesOf(i);
    }
    return rules;
}

bool ScopedStyleSheet::isGiven(const QWidget* widget) const
{
    const auto it = given_.constFind(widget);
    return it != given_.constEnd() && *it == widget->styleSheet();
}

void ScopedStyleSheet::give(QWidget* widget, const QString& rules)
{
    if (!given_.contains(widget)) {
        connect(widget, &QObject::destroyed, this, [this, widget] { given_.remove(widget); });
    }
    given_.insert(widget, rules);
    busy_ = true;
    widget->setStyleSheet(rules);
    busy_ = false;
}

void ScopedStyleSheet::styleWholeTree(QWidget* top)
{
    // The rules given widget by widget in this tree give way to the whole sheet above them.
    QList<QWidget*> inTree;
    for (auto it = given_.cbegin(); it != given_.cend(); ++it) {
        if (it.key() != top && *it == it.key()->styleSheet() && top->isAncestorOf(it.key())) {
            inTree.append(const_cast<QWidget*>(it.key()));
        }
    }
    give(top, whole());
    busy_ = true;
    for (QWidget* w : inTree) {
        given_.remove(w);
        w->setStyleSheet(QString());
    }
    busy_ = false;
}

bool ScopedStyleSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (busy_ || (event->type() != QEvent::Polish && event->type() != QEvent::StyleChange) ||
        !watched->isWidgetType()) {
        return false;
    }
    auto* w = static_cast<QWidget*>(watched);
    QWidget* top = topOf(w);
    if (!whole_.isEmpty() && isGiven(top) && given_.value(top) == whole_) {
        return false;  // the whole sheet stands over this tree already
    }
    const QString own = w->styleSheet();
    const bool ownIsForeign = !own.isEmpty() && !isGiven(w);
    if (ownIsForeign) {
        if (w == top) {
            // Nothing above it to hold the sheet: the application's own, as before.
            const QString sheet = whole();
            stop();
            qApp->setStyleSheet(sheet);
            return false;
        }
        styleWholeTree(top);
        return false;
    }
    if (event->type() != QEvent::Polish || !own.isEmpty()) {
        return false;
    }
    const QString rules = rulesFor(w);
    if (rules.isEmpty()) {
        return false;
    }
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!p->styleSheet().isEmpty() && !isGiven(p)) {
            // A page's own sheet above it stands above the application's rules.
            styleWholeTree(top);
            return false;
        }
    }
    give(w, rules);
    // Its sheet polished it under the rules just now. A scroll bar (of which every scroll area
    // makes two, each polished on its own while the area is made) does nothing more for its
    // polish than that, unless the application gives its class a font or palette of its own:
    // it is not polished a second time.
    if (w->metaObject() == &QScrollBar::staticMetaObject && QApplication::font(w).isCopyOf(QApplication::font()) &&
        QApplication::palette(w).isCopyOf(QGuiApplication::palette())) {
        w->setAttribute(Qt::WA_WState_Polished);
        return true;
    }
    return false;
}

}  // namespace plenora::platform::ui
