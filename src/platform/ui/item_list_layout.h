#pragma once

#include <QLayout>
#include <QList>

namespace plenora::platform::ui {

// The item bookkeeping of a layout that keeps its items in one list, in order, and owns them;
// placing them is the subclass's work. Adding or taking an item invalidates the layout.
class ItemListLayout : public QLayout {
public:
    explicit ItemListLayout(QWidget* parent = nullptr) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~ItemListLayout() override { qDeleteAll(items_); }

    void addItem(QLayoutItem* item) override
    {
        items_.append(item);
        invalidate();
    }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        if (index < 0 || index >= items_.size()) {
            return nullptr;
        }
        QLayoutItem* item = items_.takeAt(index);
        invalidate();
        return item;
    }

protected:
    QList<QLayoutItem*> items_;
};

}  // namespace plenora::platform::ui
