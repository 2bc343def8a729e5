#pragma once

#include <QString>

namespace plenora::platform {

// A random UUID version 4 in its lower-case 36-character text form.
QString uuidV4();

// Whether text is a UUID version 4 in that form.
bool isUuidV4(const QString& text);

}  // namespace plenora::platform
