#pragma once

#include "platform/async/lifetime_guard.h"

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

namespace plenora {

class NetworkImageCache;

// A picture from the web through the image cache, painted with rounded corners: cropped to fill
// a fixed size, or across the width keeping its proportions. While it loads, or when it cannot
// be had, a soft lavender block stands in its place.
class CachedNetworkImage : public QWidget {
    Q_OBJECT
public:
    enum class Fit { cover, width };

    CachedNetworkImage(std::shared_ptr<NetworkImageCache> cache, QString url, Fit fit, double radius,
                       QWidget* parent = nullptr);

    const QString& url() const { return url_; }
    bool isLoaded() const { return !image_.isNull(); }
    bool hasFinished() const { return finished_; }

    bool hasHeightForWidth() const override { return fit_ == Fit::width; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> fetch(std::shared_ptr<NetworkImageCache> cache);

    QString url_;
    Fit fit_;
    double radius_;
    QImage image_;
    bool finished_ = false;
    platform::LifetimeGuard guard_;
};

}  // namespace plenora
