#pragma once

#include "platform/state/provider.h"

#include <QWidget>

#include <memory>

namespace plenora {

class ThemeController;

// The root view: the themed frame around the router. It owns the state container for the
// whole run.
class PlenoraApp : public QWidget {
    Q_OBJECT

public:
    explicit PlenoraApp(std::unique_ptr<platform::ProviderContainer> container, QWidget* parent = nullptr);
    ~PlenoraApp() override;

    platform::ProviderContainer& container() const { return *container_; }

private:
    std::unique_ptr<platform::ProviderContainer> container_;
    QWidget* router_ = nullptr;
};

}  // namespace plenora
