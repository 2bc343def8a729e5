/*
 * Percent-encodes text as UTF-8. Letters, digits and - _ . ! ~ * ' ( ) are kept, and every other
 * byte becomes % followed by two upper-case hex digits.
 */
#include "platform/net/uri_encoding.h"

namespace plenora::platform {

namespace {
bool keptAsIs(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    switch (c) {
    case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')':
        return true;
    default:
        return false;
    }
}
}  // namespace

QString encodeUriComponent(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    // Qt writes a lone surrogate as "?", silently turning it into another character; U+FFFD is
    // the usual stand-in.
    QString valid = text;
    for (qsizetype i = 0; i < valid.size(); ++i) {
        const QChar c = valid.at(i);
        // A valid high-low pair is stepped over whole. Any other surrogate, lone or out of order,
        // becomes U+FFFD, whose UTF-8 bytes are then encoded like any others.
        if (c.isHighSurrogate() && i + 1 < valid.size() && valid.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            valid[i] = QChar::ReplacementCharacter;
        }
    }
    const QByteArray utf8 = valid.toUtf8();
    QString out;
    // Three characters per byte is the most any byte needs, as "é" becomes "%C3%A9".
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out.append(QLatin1Char(static_cast<char>(c)));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hex[c >> 4]));
            out.append(QLatin1Char(hex[c & 0x0F]));
        }
    }
    return out;
}

}  // namespace plenora::platform
