#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

namespace plenora::platform {

// What views need of the path router to move between pages: whether the current page can be
// popped, popping it, and going to a path (which replaces the current location).
// The router attaches its navigator to the window's root view; a view finds it with of().
class Navigator {
public:
    virtual ~Navigator() = default;

    virtual bool canPop() const = 0;
    virtual void pop() = 0;
    virtual void go(const QString& path) = 0;

    // Makes `navigator` the one every view under `root` finds (null detaches it).
    static void attach(QWidget* root, Navigator* navigator)
    {
        if (root) {
            root->setProperty(kProperty, QVariant::fromValue(static_cast<void*>(navigator)));
        }
    }

    // The navigator of the nearest ancestor of `view` (itself included) that has one.
    static Navigator* of(const QWidget* view)
    {
        for (const QWidget* w = view; w; w = w->parentWidget()) {
            const QVariant v = w->property(kProperty);
            if (v.isValid()) {
                if (auto* n = static_cast<Navigator*>(v.value<void*>())) {
                    return n;
                }
            }
        }
        return nullptr;
    }

private:
    static constexpr const char* kProperty = "plenoraNavigator";
};

}  // namespace plenora::platform
