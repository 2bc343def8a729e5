#pragma once

#include <QString>

namespace plenora::platform {

// Percent-encodes text as one URI component, as JavaScript's encodeURIComponent does: the UTF-8
// bytes of the text, keeping A-Z a-z 0-9 - _ . ! ~ * ' ( ) and writing every other byte as %XX
// (upper-case hex). A blank becomes "%20". A lone surrogate, which has no UTF-8 form, is written
// as U+FFFD ("%EF%BF%BD").
QString encodeUriComponent(const QString& text);

}  // namespace plenora::platform
