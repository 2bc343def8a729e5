#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace plenora::test {

// Far longer than any turn of a responsive event loop, far shorter than what a document parsed
// on the UI thread in quadratic time held it for (minutes).
inline constexpr std::chrono::milliseconds kResponsiveBound{3000};

// Watches the UI thread's event loop while it lives: the longest it went without turning, as a
// window's user would feel it.
class UiStallWatch {
public:
    UiStallWatch()
    {
        clock_.start();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }

    std::chrono::milliseconds longestStall()
    {
        tick();
        return std::chrono::milliseconds(longest_);
    }

private:
    void tick()
    {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// One JSON object of many keys ("k00000":100000, ...): 80,000 of them make about 1.3 MB.
inline QByteArray objectOfManyKeys(int keys = 80'000)
{
    QByteArray text;
    text.reserve(qsizetype(keys) * 16 + 2);
    text += '{';
    for (int i = 0; i < keys; ++i) {
        if (i) {
            text += ',';
        }
        text += "\"k" + QByteArray::number(i).rightJustified(5, '0') + "\":" + QByteArray::number(100000 + i);
    }
    text += '}';
    return text;
}

}  // namespace plenora::test
