#pragma once

#include "features/budget/excel_cell.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;

namespace plenora {

// The single-line editor of a sheet cell: no border and no inner spacing, a dense 12-pixel
// font, the initial text in the given alignment. Every change the user makes calls the handler
// with the whole text. The editor owns its text: nothing but the user changes what it shows.
// In money mode it asks for the keyboard of decimal numbers (it does not refuse other input:
// what does not read as a number is simply not written).
class ExcelTextField : public QLineEdit {
    Q_OBJECT

public:
    ExcelTextField(std::function<void(const QString&)> onChanged, const QString& initialText,
                   ExcelAlign align = ExcelAlign::left, bool money = false, QWidget* parent = nullptr);

    bool isMoney() const { return money_; }
    // Marks the cell as not saved (what it shows is not what is stored): a line in the error
    // colour under the text and a tooltip saying so.
    void setUnsaved(bool unsaved);
    bool isUnsaved() const { return unsaved_; }

    static constexpr int kFontSize = 12;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    std::function<void(const QString&)> onChanged_;
    bool money_;
    bool unsaved_ = false;
    bool restyling_ = false;
};

// A compact check box centred in its cell. A click calls the handler with the new value; what
// it shows afterwards is set with setValue (the sheet sets it from every new list).
class ExcelCheckbox : public QWidget {
    Q_OBJECT

public:
    ExcelCheckbox(std::function<void(bool)> onChanged, bool value, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return box_; }
    bool value() const;
    // Shows a value without calling the handler.
    void setValue(bool value);

private:
    QCheckBox* box_;
};

ExcelTextField* excelTextField(std::function<void(const QString&)> onChanged, const QString& initialText,
                               ExcelAlign align = ExcelAlign::left, bool money = false);
ExcelCheckbox* excelCheckbox(std::function<void(bool)> onChanged, bool value);

}  // namespace plenora
