#pragma once
// Files the drawing code keeps in the cache folder, so that later starts read what one start
// made (icon shapes, blurs, border rings).

#include <QByteArray>
#include <QString>

namespace plenora::platform::ui {

// Writes the bytes to the file whole or not at all, making its folder first. When `most` is
// above zero and the folder holds that many files already, nothing is written. A file that
// cannot be written is simply left out: the caller makes its picture again next time.
void keepFile(const QString& file, const QByteArray& bytes, int most = 0);

}  // namespace plenora::platform::ui
