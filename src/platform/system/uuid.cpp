/*
 * Makes random version 4 UUIDs from the system random source and checks text against their
 * lower-case hyphenated form.
 */
#include "platform/system/uuid.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace plenora::platform {

QString uuidV4()
{
    quint8 b[16];
    // Four 32-bit words fill all 16 bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(b), 4);
    b[6] = static_cast<quint8>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<quint8>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    QString out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += QLatin1Char('-');
        }
        out += QLatin1Char(hex[b[i] >> 4]);
        out += QLatin1Char(hex[b[i] & 0x0F]);
    }
    return out;
}

bool isUuidV4(const QString& text)
{
    // Upper-case hex digits do not match.
    static const QRegularExpression re(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return re.match(text).hasMatch();
}

}  // namespace plenora::platform
