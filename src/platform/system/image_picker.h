#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace plenora::platform {

// What a pick asks of the image it gives: at most this many pixels wide (scaled down, keeping
// its proportions), and the encoding quality 0..100 of the stored copy.
struct ImagePickOptions {
    std::optional<int> maxWidth;
    std::optional<int> imageQuality;
};

// Lets the user choose one image from their files. The picked image is stored as a copy of the
// program's own (scaled to the maximum width and encoded at the quality asked), so that moving
// or deleting the original does not lose it; the copy's path is given.
class ImagePicker {
public:
    virtual ~ImagePicker() = default;
    // The stored copy's local path, or none when the user cancelled. Fails with a Failure when
    // the chosen file is not an image that can be read, or the copy cannot be written.
    virtual QCoro::Task<std::optional<QString>> pickImage(QWidget* context, ImagePickOptions options = {}) = 0;

    // The picker in use: the file dialog's unless one was installed.
    static ImagePicker& instance();
    // Installs a picker (a fake in tests); none restores the file dialog's. Gives the previous one.
    static std::shared_ptr<ImagePicker> install(std::shared_ptr<ImagePicker> picker);

    // Stores the copy of the image at `source` in `folder` (made when missing) under a new name:
    // scaled down to the maximum width when wider, as JPEG (PNG for an image with transparency)
    // at the quality asked. Fails with a Failure in Spanish when the source is no readable image
    // or the copy cannot be written.
    static QString storeCopy(const QString& source, const QString& folder, ImagePickOptions options);
    // Where the file dialog's picker keeps its copies: "picked_images" in the app-support folder.
    static QString copiesFolder();
};

// Through the toolkit's file dialog, window-modal over the window of the context; the event loop
// runs while it is open.
class DialogImagePicker : public ImagePicker {
public:
    QCoro::Task<std::optional<QString>> pickImage(QWidget* context, ImagePickOptions options = {}) override;

    // The dialog, titled "Elegir foto", opening at `start`, sized to its window. Where it is the
    // toolkit's own (not the system's) its columns read Spanish: names, sizes, type names and
    // dates, whatever the language of the system.
    static QFileDialog* makeDialog(QWidget* window, const QString& start);
};

}  // namespace plenora::platform
