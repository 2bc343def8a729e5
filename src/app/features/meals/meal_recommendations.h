#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

namespace plenora {

namespace platform {
class ProviderContainer;
}

class ActionChip;

// "Recetas para ti": one chip per recent meal term (or the default terms). Nothing shows while
// the terms load, when they fail or when there are none. A chip calls onSelect with its term.
class MealRecommendations : public QWidget {
    Q_OBJECT
public:
    MealRecommendations(platform::ProviderContainer& container, std::function<void(const QString&)> onSelect,
                        QWidget* parent = nullptr);

    QStringList terms() const { return terms_; }
    const QList<ActionChip*>& chips() const { return chips_; }

private:
    void showTerms(const QStringList& terms);

    std::function<void(const QString&)> onSelect_;
    QWidget* chipBox_;
    QStringList terms_;
    QList<ActionChip*> chips_;
};

}  // namespace plenora
