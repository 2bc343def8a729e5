#pragma once

#include "platform/sql/sql_value.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace plenora::platform::sql {

class ResultSet;

// One result row: a mapping from column keys to raw values. A key the row does not hold
// reads as missing (nullptr).
class RawRow {
public:
    RawRow(const ResultSet* set, int index) : set_(set), index_(index) {}
    const SqlValue* find(const QString& key) const;
    // The value in a column found once for the whole result (ResultSet::positions); a column
    // the result does not hold (-1) reads as missing.
    const SqlValue* at(int column) const;
    const ResultSet* set() const { return set_; }

private:
    const ResultSet* set_;
    int index_;
};

// Local date-times of stored moments, kept from one read to the next on one connection: a list
// read again after a change holds nearly all the moments it held before, and a copy of a made
// date-time costs a fraction of making it anew (each needs the C library's time-zone lookup).
// As many as a large page holds are kept; when full it starts again empty. When the local offset
// of the present changes (the time zone was changed) the kept ones are dropped. Used on one
// thread only.
class LocalMoments {
public:
    // To call before a read: drops the kept moments when the local offset of the present moved.
    void beginRead();
    QDateTime at(qint64 seconds);

private:
    static constexpr size_t kSlots = 8192;  // a power of two
    static constexpr size_t kMost = kSlots / 2;
    // A slot holds a moment of the present round only; starting again empty is a new round.
    struct Slot {
        qint64 seconds = 0;
        quint32 round = 0;
        QDateTime value;
    };
    void clear();

    std::vector<Slot> slots_;
    quint32 round_ = 1;
    size_t used_ = 0;
    int offset_ = 0;
    bool offsetKnown_ = false;
};

// Texts read, kept from one read to the next on one connection: a list read again after a
// change holds nearly all the texts it held before (its ids, titles, states), and sharing the
// string read last time costs a hash and a comparison where decoding it anew costs a block of
// the heap to make, and later to free, for every cell. Short texts only (longer ones are rare
// in a list and would hold much memory); as many as a large page holds are kept. A read that
// fills the table decodes the rest of its texts as they come (a list longer than the table
// would otherwise look up and replace every text it holds, to find none the next time); the
// next read lets them all go and starts again empty. Used on one thread only.
class KeptTexts {
public:
    // To call before a read of about `rows` rows: starts again empty when the read before
    // filled the table. A read of more rows than the table could keep texts of keeps none (and
    // leaves those of the other lists).
    void beginRead(int rows);
    // The text of these UTF-8 bytes, as QString::fromUtf8 decodes them.
    QString at(const char* text, qsizetype bytes);

private:
    // The table starts small and doubles as it fills, up to kSlots (powers of two), so that a
    // connection that reads a few short lists holds a few kilobytes, not the whole table.
    static constexpr size_t kFirstSlots = 1024;
    static constexpr size_t kSlots = 16384;
    static constexpr size_t kMost = kSlots / 2;
    static constexpr qsizetype kLongest = 128;
    // An empty slot holds a null string (no text kept is empty).
    struct Slot {
        size_t hash = 0;
        qsizetype bytes = 0;
        QString value;
    };
    void clear();
    void grow(size_t size);
    size_t home(size_t hash) const;

    std::vector<Slot> slots_;
    int bits_ = 0;  // slots_.size() is 1 << bits_
    size_t used_ = 0;
    bool keeping_ = true;
};

// The rows of one query, as raw values under the result's column names.
class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(QStringList names);
    // A result with no rows under the columns of `other`: its names and their index shared, and
    // the columns it found for its reader last (positions) copied, none worked out again.
    static ResultSet sameColumnsAs(const ResultSet& other);
    // Keeps the columns `other` (made with sameColumnsAs from this one) found for its reader.
    void keepPositionsOf(const ResultSet& other) const;

    // A result built by hand, one list of (key, value) pairs for the keys given once.
    static ResultSet fromRows(QStringList names, std::vector<std::vector<SqlValue>> rows);

    const QStringList& names() const { return names_; }
    int columnCount() const { return int(names_.size()); }
    int rowCount() const { return rows_; }
    bool isEmpty() const { return rowCount() == 0; }
    RawRow row(int i) const { return RawRow(this, i); }
    const SqlValue& at(int row, int column) const { return values_[size_t(row) * names_.size() + column]; }
    int indexOf(const QString& key) const { return index_.value(key, -1); }

    // The column of each key (-1 when absent), worked out on the first call for a reader and
    // kept, so that a reader of many rows looks its columns up once rather than per row. The
    // reader is named by `owner` (one per row reader); a call for another owner works the
    // positions out again. Used on one thread only.
    template <size_t N>
    const int* positions(const void* owner, const char* const (&keys)[N]) const
    {
        if (positionsOwner_ != owner || positions_.size() != N) {
            positions_.resize(N);
            for (size_t i = 0; i < N; ++i) {
                positions_[i] = indexOf(QString::fromLatin1(keys[i]));
            }
            positionsOwner_ = owner;
        }
        return positions_.data();
    }

    // The local date-time of whole seconds since the epoch, as QDateTime::fromMSecsSinceEpoch
    // makes it: from the moments given with useMoments (kept by the connection from read to
    // read) when there are, else made once for each of the few moments seen last in this result
    // (the rows of a page often share one: a day's logs, the rows of one save) and copied for the
    // others. Used on one thread only, like positions().
    QDateTime localDateTime(qint64 seconds) const
    {
        if (kept_) {
            return kept_->at(seconds);
        }
        MomentSlot& slot = moments_[size_t((quint64(seconds) * 0x9E3779B97F4A7C15ULL) >> 60)];
        if (!slot.used || slot.seconds != seconds) {
            slot.value = QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::LocalTime);
            slot.seconds = seconds;
            slot.used = true;
        }
        return slot.value;
    }
    // Reads local date-times through `kept` (which outlives the reading) from now on.
    void useMoments(LocalMoments* kept) { kept_ = kept; }

    // Appends a row given in column order (used by the reader).
    void append(SqlValue v) { values_.push_back(std::move(v)); }
    // The value of a cell, to change in place (a reader that keeps one row at a time).
    SqlValue& cell(int row, int column) { return values_[size_t(row) * names_.size() + column]; }
    void endRow() { ++rows_; }
    // Makes room for this many rows.
    void reserve(int rows) { values_.reserve(size_t(rows) * size_t(names_.size())); }

private:
    QStringList names_;
    QHash<QString, int> index_;
    std::vector<SqlValue> values_;
    int rows_ = 0;
    mutable const void* positionsOwner_ = nullptr;
    mutable std::vector<int> positions_;
    struct MomentSlot {
        qint64 seconds = 0;
        bool used = false;
        QDateTime value;
    };
    mutable std::array<MomentSlot, 16> moments_;
    LocalMoments* kept_ = nullptr;
};

inline const SqlValue* RawRow::find(const QString& key) const
{
    const int c = set_->indexOf(key);
    return c < 0 ? nullptr : &set_->at(index_, c);
}

inline const SqlValue* RawRow::at(int column) const { return column < 0 ? nullptr : &set_->at(index_, column); }

}  // namespace plenora::platform::sql
