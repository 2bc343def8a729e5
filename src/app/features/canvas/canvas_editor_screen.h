#pragma once

#include "shared/widgets/placeholder_page.h"

#include <QString>

#include <optional>

namespace plenora {

// An empty page until its feature lands.
class CanvasEditorScreen : public PlaceholderPage {
    Q_OBJECT

public:
    CanvasEditorScreen(platform::ProviderContainer& container, QString pageType, std::optional<QString> pageId,
                       QWidget* parent = nullptr)
        : PlaceholderPage(container, "CanvasEditorScreen", parent), pageType_(std::move(pageType)),
          pageId_(std::move(pageId))
    {
    }
    const QString& pageType() const { return pageType_; }
    const std::optional<QString>& pageId() const { return pageId_; }

private:
    QString pageType_;
    std::optional<QString> pageId_;
};

}  // namespace plenora
