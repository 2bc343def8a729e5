#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QApplication;
class QWidget;

namespace plenora::platform::ui {

// A style sheet for the whole program that only the widgets it styles pay for. Set on the
// application, a style sheet puts every widget under Qt's style-sheet style, which matches the
// sheet's rules against each widget as it is polished and asks the rules again for each size,
// margin and paint, also of the many widgets no rule names. Here each widget of a class the sheet
// styles gets, as it is polished, the sheet's rules for its class as a style sheet of its own;
// every other widget keeps the plain style.
//
// The rules that stand for a widget are those the application-wide sheet would give it: the
// parts of the sheet are given in its order, and a part's descendant rules ("QComboBox
// QAbstractItemView") go with the widget of its class, whose own sheet covers its children. A
// style sheet that the program sets on a widget of its own (a page's) stands above the
// application's rules there; where one appears, the whole sheet is set on the top of that
// widget's tree, below every such sheet, so that it cascades as the application's would.
class ScopedStyleSheet : public QObject {
    Q_OBJECT
public:
    // One part of the sheet: its rules, for the widgets that inherit one of `classes` and, when
    // given, whose object name is one of `objectNames` and that have the dynamic property
    // `property` set. With `make`, the rules are made by it when they are first needed.
    struct Part {
        QList<QByteArray> classes;
        QString rules;
        QStringList objectNames = {};
        QByteArray property = {};
        std::function<QString()> make = {};
    };

    // Puts `parts` in force for the application's widgets from now on (their concatenation is
    // the whole sheet). Replaces the parts of an earlier start. The application keeps no style
    // sheet of its own meanwhile.
    static void start(QApplication* app, QList<Part> parts);
    // Takes every sheet given here off again (for an application-wide sheet put in force
    // instead).
    static void stop();
    static bool active();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScopedStyleSheet(QApplication* app);
    // The rules that a widget of this class, name and properties gets; empty when none.
    QString rulesFor(const QWidget* widget);
    const QString& rulesOf(int part);
    const QString& whole();
    void give(QWidget* widget, const QString& rules);
    void styleWholeTree(QWidget* top);
    bool isGiven(const QWidget* widget) const;

    QList<Part> parts_;
    QString whole_;
    // The widgets given rules here, and the text given, to tell them from a page's own sheets.
    QHash<const QWidget*, QString> given_;
    bool busy_ = false;
};

}  // namespace plenora::platform::ui
