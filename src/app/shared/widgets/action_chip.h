#pragma once

#include <QAbstractButton>
#include <QString>

namespace plenora {

// A chip that runs an action, in the theme's chip look: a pill of blush at 0.4 (lavender while
// pressed) with its label in the label-medium style, led by a small avatar when it has one (an
// icon, or an emoji). A press runs its clicked handlers. Where its place is narrower than its
// label, the label ends in an ellipsis and the whole label becomes the tooltip.
class ActionChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit ActionChip(const QString& label, const QString& iconName = {}, QWidget* parent = nullptr);

    QString iconName() const { return iconName_; }

    // An emoji drawn as the avatar (in place of an icon).
    void setAvatarText(const QString& emoji);
    QString avatarText() const { return avatarText_; }

    // Whether the label is cut where the chip stands now.
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHeight = 32;
    static constexpr double kIconSize = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double lead() const;
    void updateTip();

    QString iconName_;
    QString avatarText_;
    bool tipIsOurs_ = false;
};

}  // namespace plenora
