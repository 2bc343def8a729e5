#include "platform/sql/result_set.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QHashFunctions>

#include <bit>
#include <utility>

namespace plenora::platform::sql {

ResultSet::ResultSet(QStringList names) : names_(std::move(names))
{
    index_.reserve(names_.size());
    for (int i = 0; i < names_.size(); ++i) {
        // The first column of a name wins, as with a repeated name in a select list.
        if (!index_.contains(names_[i])) {
            index_.insert(names_[i], i);
        }
    }
}

ResultSet ResultSet::sameColumnsAs(const ResultSet& other)
{
    ResultSet set;
    set.names_ = other.names_;
    set.index_ = other.index_;
    set.positionsOwner_ = other.positionsOwner_;
    set.positions_ = other.positions_;
    return set;
}

void ResultSet::keepPositionsOf(const ResultSet& other) const
{
    if (other.positionsOwner_) {
        positionsOwner_ = other.positionsOwner_;
        positions_ = other.positions_;
    }
}

ResultSet ResultSet::fromRows(QStringList names, std::vector<std::vector<SqlValue>> rows)
{
    ResultSet set(std::move(names));
    for (auto& r : rows) {
        r.resize(size_t(set.columnCount()));
        for (auto& v : r) {
            set.append(std::move(v));
        }
        set.endRow();
    }
    return set;
}


void LocalMoments::beginRead()
{
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    if (offsetKnown_ && offset != offset_) {
        clear();
    }
    offset_ = offset;
    offsetKnown_ = true;
}

void LocalMoments::clear()
{
    if (++round_ == 0) {
        // The round count went all the way round: no slot may look current by chance.
        for (Slot& slot : slots_) {
            slot.round = 0;
        }
        round_ = 1;
    }
    used_ = 0;
}

QDateTime LocalMoments::at(qint64 seconds)
{
    if (slots_.empty()) {
        slots_.resize(kSlots);
    }
    if (used_ == kMost) {
        clear();
    }
    size_t i = size_t((quint64(seconds) * 0x9E3779B97F4A7C15ULL) >> 51);  // 13 bits: kSlots
    for (;; i = (i + 1) & (kSlots - 1)) {
        Slot& slot = slots_[i];
        if (slot.round != round_) {
            break;
        }
        if (slot.seconds == seconds) {
            return slot.value;
        }
    }
    Slot& slot = slots_[i];
    slot.seconds = seconds;
    slot.round = round_;
    slot.value = QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::LocalTime);
    ++used_;
    return slot.value;
}

namespace {
// Whether the UTF-8 bytes decode to the text. Equal texts from other bytes (a malformed
// sequence read as the replacement character) count as the same: they decode to it too.
bool sameText(QByteArrayView bytes, const QString& text)
{
    if (text.size() == bytes.size()) {
        // As many code units as bytes: equal only when every byte is ASCII and the same unit
        // (no other byte decodes to one unit of its own value).
        const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (units[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    return QAnyStringView::equal(QUtf8StringView(bytes), text);
}
}  // namespace

void KeptTexts::clear()
{
    for (Slot& slot : slots_) {
        slot.value = QString();
    }
    used_ = 0;
}

size_t KeptTexts::home(size_t hash) const { return size_t((quint64(hash) * 0x9E3779B97F4A7C15ULL) >> (64 - bits_)); }

void KeptTexts::grow(size_t size)
{
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
    bits_ = std::countr_zero(size);
    const size_t mask = size - 1;
    for (Slot& slot : old) {
        if (slot.value.isNull()) {
            continue;
        }
        size_t i = home(slot.hash);
        while (!slots_[i].value.isNull()) {
            i = (i + 1) & mask;
        }
        slots_[i] = std::move(slot);
    }
}

void KeptTexts::beginRead(int rows)
{
    keeping_ = size_t(rows) <= kMost / 2;
    if (keeping_ && used_ == kMost) {
        clear();
    }
}

QString KeptTexts::at(const char* text, qsizetype bytes)
{
    if (!keeping_ || bytes > kLongest || bytes == 0 || used_ == kMost) {
        return QString::fromUtf8(text, bytes);
    }
    if (slots_.empty()) {
        grow(kFirstSlots);
    } else if ((used_ + 1) * 2 > slots_.size() && slots_.size() < kSlots) {
        grow(slots_.size() * 2);
    }
    const QByteArrayView view(text, bytes);
    const size_t hash = qHash(view);
    const size_t mask = slots_.size() - 1;
    size_t i = home(hash);
    for (;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.value.isNull()) {
            break;
        }
        if (slot.hash == hash && slot.bytes == bytes && sameText(view, slot.value)) {
            return slot.value;
        }
    }
    Slot& slot = slots_[i];
    slot.hash = hash;
    slot.bytes = bytes;
    slot.value = QString::fromUtf8(text, bytes);
    ++used_;
    return slot.value;
}

}  // namespace plenora::platform::sql
