/*
 * Turns each schema.h column list into three cooperating pieces: an immutable row whose fields
 * live in one shared block, a change set of optional slots, and a table descriptor with column
 * indexes, accessors and a row reader. Each *_MEMBERS macro goes inside a class body in a header
 * and its PLENORA_DEFINE_* partner goes in one .cpp, both fed the same list so declarations and
 * bodies match. The descriptor ties them together: its constructor registers the columns, map()
 * builds a row from a result row, and validateIntegrity() checks a change set through the set's
 * toColumns(). Entries expand in list order everywhere, so the k_ indexes, addColumn order, reader
 * steps and slot order all match.
 */
#pragma once
// Generators that turn one column list of schema.h into a table's row class, change set and
// descriptor. Each X(field, "sql_name", Type, Role, default) of a list becomes, in order, one
// field, one slot, one column definition, one accessor and one step of the row reader.

#include "platform/sql/column.h"
#include "platform/sql/column_map.h"
#include "platform/sql/column_value.h"
#include "platform/sql/data_class.h"
#include "platform/sql/integrity.h"
#include "platform/sql/result_set.h"
#include "platform/sql/row_home.h"
#include "platform/sql/table.h"
#include "platform/sql/value_codec.h"

#include <QString>

#include "platform/system/ordered_json.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>

namespace plenora::data {

// The default of a column as it goes into its DEFAULT clause.
template <platform::sql::SqlType K>
std::optional<platform::sql::BindValue> schemaDefault(std::nullopt_t)
{
    // Picked for a std::nullopt default because it is more specialized than the literal overload
    // below; the column gets no DEFAULT clause.
    return std::nullopt;
}
// Any other literal is converted to the column's kind first, so a Boolean column's false becomes
// KindValue<Boolean> before it is bound into the DEFAULT clause.
template <platform::sql::SqlType K, typename L>
std::optional<platform::sql::BindValue> schemaDefault(const L& literal)
{
    return platform::sql::BindValue(platform::sql::KindValue<K>(literal));
}

}  // namespace plenora::data

// Left defined after this header, as are the two helpers below, so every file including it can use
// them.
#define PLENORA_SQL ::plenora::platform::sql
// A field's C++ type is chosen by kind and role together, which is how one list entry can differ
// for a Nullable and a Required column of the same kind.
#define PLENORA_FIELD_T(k, r) PLENORA_SQL::FieldType<PLENORA_SQL::SqlType::k, PLENORA_SQL::ColumnRole::r>
// The bare value of a kind, without role, used for insert() parameters and default literals.
#define PLENORA_KIND_T(k) PLENORA_SQL::KindValue<PLENORA_SQL::SqlType::k>

// --- row classes -------------------------------------------------------------------------------

#define PLENORA_ROW_FIELD(f, n, k, r, d) PLENORA_FIELD_T(k, r) f{};
// Returns a reference into the shared Fields block, which stays valid only while this row or a
// copy of it keeps the block alive; one taken from a temporary row dangles.
#define PLENORA_ROW_GETTER(f, n, k, r, d) \
    const PLENORA_FIELD_T(k, r) & f() const { return f_->f; }
// Keys are the C++ field names (habitId), not the SQL names (habit_id).
#define PLENORA_ROW_JSON(f, n, k, r, d) json[#f] = PLENORA_SQL::valueJson(f_->f);
// Builds text such as "Habit(id: ..., userId: ..., title: ...)"; the first flag keeps a separator
// from preceding the first field.
#define PLENORA_ROW_TEXT(f, n, k, r, d)    \
    if (!first) {                          \
        text += QStringLiteral(", ");      \
    }                                      \
    first = false;                         \
    text += QStringLiteral(#f ": ") + PLENORA_SQL::valueText(f_->f);
// Folds each field's hash in list order into the seed set in hashCode(), so swapping two entries
// in a list changes every row's hash.
#define PLENORA_ROW_HASH(f, n, k, r, d) h = PLENORA_SQL::hashCombine(h, PLENORA_SQL::valueHash(f_->f));
// Returns false at the first field that differs; the trailing return true in operator== is reached
// only when all fields match.
#define PLENORA_ROW_EQ(f, n, k, r, d)                        \
    if (!PLENORA_SQL::valueEquals(f_->f, other.f_->f)) {     \
        return false;                                        \
    }

// Inside the class body of a row class: its fields (built in one step from Fields), the
// getters and the four operations. The fields never change once built, so copies of a row
// share them: a copy of a month's list is a pointer and a count per row, not every field and
// string again (made, then faulted in and let go of, with every keystroke that copies it). A
// row moved from keeps its fields (a move is a copy), so it stays readable. Fields made on the
// database's worker go back there to be freed (PLENORA_SQL::releaseFields), and their block of
// memory is kept there for the next row (PLENORA_SQL::RowAllocator).
#define PLENORA_ROW_MEMBERS(Row, COLUMNS)                                        \
public:                                                                          \
    struct Fields {                                                              \
        COLUMNS(PLENORA_ROW_FIELD)                                               \
    };                                                                           \
    explicit Row(Fields fields)                                                  \
        : f_(std::allocate_shared<const Stored>(PLENORA_SQL::RowAllocator<Stored>(), std::move(fields))) \
    {                                                                            \
    }                                                                            \
    Row(const Row&) = default;                                                   \
    Row& operator=(const Row& other)                                             \
    {                                                                            \
        if (f_ != other.f_) {                                                    \
            std::shared_ptr<const Stored> old = std::move(f_);                   \
            f_ = other.f_;                                                       \
            PLENORA_SQL::releaseFields(old);                                     \
        }                                                                        \
        return *this;                                                            \
    }                                                                            \
    Row(Row&& other) noexcept : PLENORA_SQL::DataClass(other), f_(other.f_) {}   \
    Row& operator=(Row&& other) noexcept { return *this = std::as_const(other); } \
    ~Row() override { PLENORA_SQL::releaseFields(f_); }                          \
    COLUMNS(PLENORA_ROW_GETTER)                                                  \
    const Fields& fields() const { return *f_; }                                 \
    platform::OrderedJson toJson() const override;                              \
    QString toString() const override;                                           \
    std::size_t hashCode() const override;                                       \
    bool equals(const PLENORA_SQL::DataClass& other) const override;             \
    bool operator==(const Row& other) const;                                     \
                                                                                 \
private:                                                                         \
    struct Stored final : Fields {                                               \
        explicit Stored(Fields&& fields) : Fields(std::move(fields)) {}          \
        PLENORA_SQL::RowHome* home = PLENORA_SQL::RowHome::current();            \
    };                                                                           \
    std::shared_ptr<const Stored> f_;                                            \
                                                                                 \
public:

// Goes once in the table's .cpp. operator== returns at once when both rows share one Fields block,
// the common case after copying, and otherwise compares every field; equals() also requires the
// exact dynamic type, so rows of two tables with equal fields never compare equal.
#define PLENORA_DEFINE_ROW(Row, COLUMNS)                                                   \
    platform::OrderedJson Row::toJson() const                                            \
    {                                                                                     \
        platform::OrderedJson json = platform::OrderedJson::object();                   \
        COLUMNS(PLENORA_ROW_JSON)                                                         \
        return json;                                                                      \
    }                                                                                     \
    QString Row::toString() const                                                         \
    {                                                                                     \
        QString text = QStringLiteral(#Row "(");                                          \
        bool first = true;                                                                \
        COLUMNS(PLENORA_ROW_TEXT)                                                         \
        return text + QLatin1Char(')');                                                   \
    }                                                                                     \
    std::size_t Row::hashCode() const                                                     \
    {                                                                                     \
        std::size_t h = 0x51ed27u;                                                        \
        COLUMNS(PLENORA_ROW_HASH)                                                         \
        return h;                                                                         \
    }                                                                                     \
    bool Row::operator==(const Row& other) const                                          \
    {                                                                                     \
        if (this == &other || f_ == other.f_) {                                           \
            return true;                                                                  \
        }                                                                                 \
        COLUMNS(PLENORA_ROW_EQ)                                                           \
        return true;                                                                      \
    }                                                                                     \
    bool Row::equals(const PLENORA_SQL::DataClass& other) const                           \
    {                                                                                     \
        return typeid(other) == typeid(Row) && *this == static_cast<const Row&>(other);   \
    }

// --- change sets -------------------------------------------------------------------------------

#define PLENORA_SLOT(f, n, k, r, d) PLENORA_SQL::ColumnValue<PLENORA_FIELD_T(k, r)> f;
// Required columns get no InsertOptions slot because insert() takes them as positional parameters;
// every other role gets one.
#define PLENORA_OPTION_Required(f, k, r)
#define PLENORA_OPTION_Defaulted(f, k, r) PLENORA_SQL::ColumnValue<PLENORA_FIELD_T(k, r)> f;
#define PLENORA_OPTION_Nullable(f, k, r) PLENORA_SQL::ColumnValue<PLENORA_FIELD_T(k, r)> f;
#define PLENORA_OPTION_AutoKey(f, k, r) PLENORA_SQL::ColumnValue<PLENORA_FIELD_T(k, r)> f;
// Pastes the role onto PLENORA_OPTION_, so a role spelled any other way in schema.h has no
// matching macro and fails to compile.
#define PLENORA_OPTION_SLOT(f, n, k, r, d) PLENORA_OPTION_##r(f, k, r)
// Each Required column becomes a parameter with a trailing comma, which is why InsertOptions comes
// last; for habits that is insert(id, userId, updatedAt, syncStatus, title, options).
#define PLENORA_PARAM_Required(f, k) PLENORA_KIND_T(k) f,
// Defaulted, Nullable and AutoKey columns add no parameter and are given through InsertOptions
// instead.
#define PLENORA_PARAM_Defaulted(f, k)
#define PLENORA_PARAM_Nullable(f, k)
#define PLENORA_PARAM_AutoKey(f, k)
#define PLENORA_PARAM(f, n, k, r, d) PLENORA_PARAM_##r(f, k)
// Moves the Required parameter into its slot of the new change set.
#define PLENORA_ASSIGN_Required(f) c.f = std::move(f);
// Copies the option slot as given, so a slot left absent in options stays absent in the result.
#define PLENORA_ASSIGN_Defaulted(f) c.f = options.f;
#define PLENORA_ASSIGN_Nullable(f) c.f = options.f;
#define PLENORA_ASSIGN_AutoKey(f) c.f = options.f;
#define PLENORA_ASSIGN(f, n, k, r, d) PLENORA_ASSIGN_##r(f)
// Only present slots reach the ColumnMap, under their SQL name, so an absent slot is not written
// at all instead of being written as NULL.
#define PLENORA_SLOT_COLUMN(f, n, k, r, d) \
    if (f.present()) {                     \
        m.add(QStringLiteral(n), PLENORA_SQL::toBind(f.value())); \
    }
// Lists every slot in column order, absent ones included, leaving slotText to show each state.
#define PLENORA_SLOT_TEXT(f, n, k, r, d) \
    if (!first) {                        \
        text += QStringLiteral(", ");    \
    }                                    \
    first = false;                       \
    text += QStringLiteral(#f ": ") + PLENORA_SQL::slotText(f);

// Tables keyed by text carry one more slot, the SQLite row id, which no writer sets.
#define PLENORA_ROWID_SLOT_withRowId PLENORA_SQL::ColumnValue<qint64> rowid;
#define PLENORA_ROWID_SLOT_noRowId
// Added after all column slots, under the key "rowid", and only when present.
#define PLENORA_ROWID_COLUMN_withRowId \
    if (rowid.present()) {             \
        m.add(QStringLiteral("rowid"), PLENORA_SQL::toBind(rowid.value())); \
    }
#define PLENORA_ROWID_COLUMN_noRowId
// Always appended last, with its own leading separator, since the column slots always come before
// it.
#define PLENORA_ROWID_TEXT_withRowId text += QStringLiteral(", rowid: ") + PLENORA_SQL::slotText(rowid);
#define PLENORA_ROWID_TEXT_noRowId

// Inside the body of a change set (an aggregate: every slot is absent unless given, so
// `HabitsCompanion{.updatedAt = now, .syncStatus = QStringLiteral("pending")}` sets two).
// insert() takes the values the table requires on insert, then the other slots.
#define PLENORA_COMPANION_MEMBERS(Companion, COLUMNS, ROWID)                \
    COLUMNS(PLENORA_SLOT)                                                   \
    PLENORA_ROWID_SLOT_##ROWID                                              \
    struct InsertOptions {                                                  \
        COLUMNS(PLENORA_OPTION_SLOT)                                        \
    };                                                                      \
    static Companion insert(COLUMNS(PLENORA_PARAM) InsertOptions options = {}); \
    PLENORA_SQL::ColumnMap toColumns() const;                               \
    QString toString() const;

// insert() starts from a default-built change set, so every slot not assigned here, rowid
// included, starts absent; the (void)options cast silences an unused-parameter warning for a list
// in which every column is Required.
#define PLENORA_DEFINE_COMPANION(Companion, COLUMNS, ROWID)                      \
    Companion Companion::insert(COLUMNS(PLENORA_PARAM) InsertOptions options)   \
    {                                                                           \
        Companion c;                                                            \
        COLUMNS(PLENORA_ASSIGN)                                                 \
        (void)options;                                                          \
        return c;                                                               \
    }                                                                           \
    PLENORA_SQL::ColumnMap Companion::toColumns() const                         \
    {                                                                           \
        PLENORA_SQL::ColumnMap m;                                               \
        COLUMNS(PLENORA_SLOT_COLUMN)                                            \
        PLENORA_ROWID_COLUMN_##ROWID                                            \
        return m;                                                               \
    }                                                                           \
    QString Companion::toString() const                                         \
    {                                                                           \
        QString text = QStringLiteral(#Companion "(");                          \
        bool first = true;                                                      \
        COLUMNS(PLENORA_SLOT_TEXT)                                              \
        PLENORA_ROWID_TEXT_##ROWID                                              \
        return text + QLatin1Char(')');                                         \
    }

// --- descriptors -------------------------------------------------------------------------------

#define PLENORA_INDEX(f, n, k, r, d) k_##f,
// Wraps the column at the table's k_ index in a typed Column; only the list passed as ACCESSORS
// gets these, so synced tables pass their *_OWN list and take id through sync_status from
// SyncColumns.
#define PLENORA_ACCESSOR(f, n, k, r, d)                                                   \
    PLENORA_SQL::Column<PLENORA_SQL::SqlType::k> f() const                                \
    {                                                                                     \
        return PLENORA_SQL::Column<PLENORA_SQL::SqlType::k>(&columnAt(k_##f));            \
    }
// Registers one column per entry in list order; accessors and readers look columns up by k_ index
// through columnAt, so the nth call must land at index n.
#define PLENORA_ADD_COLUMN(f, n, k, r, d) \
    addColumn(#f, n, PLENORA_SQL::SqlType::k, PLENORA_SQL::ColumnRole::r, ::plenora::data::schemaDefault<PLENORA_SQL::SqlType::k>(d));
// With a prefix each field is looked up by name on every row: tablePrefix "h" gives prefix "h."
// and key "h.title"; ColumnRef carries the table and column SQL names along to readField.
#define PLENORA_READ_FIELD(f, n, k, r, d)                                                        \
    fields.f = PLENORA_SQL::readField<PLENORA_SQL::SqlType::k, PLENORA_SQL::ColumnRole::r>(      \
        row, prefix.isEmpty() ? QStringLiteral(n) : prefix + QStringLiteral(n),                  \
        PLENORA_SQL::ColumnRef{kSqlName, n});

// Without a prefix the columns are found once per result and each row is read by position.
#define PLENORA_KEY(f, n, k, r, d) n,
// positions is indexed by the column's k_ value, which works because keys[] was built from the
// same list in the same order.
#define PLENORA_READ_FIELD_AT(f, n, k, r, d)                                                          \
    fields.f = PLENORA_SQL::readAt<PLENORA_SQL::SqlType::k, PLENORA_SQL::ColumnRole::r>(              \
        row, positions[k_##f], PLENORA_SQL::ColumnRef{kSqlName, n});

// Inside the body of a table class (Habits, ...): column indexes and the accessors.
#define PLENORA_TABLE_CLASS_MEMBERS(COLUMNS, ACCESSORS) \
public:                                                 \
    enum : std::size_t { COLUMNS(PLENORA_INDEX) kColumnCount }; \
    ACCESSORS(PLENORA_ACCESSOR)

// Inside the body of a written table's descriptor.
#define PLENORA_DESCRIPTOR_MEMBERS(Descriptor, Row, Companion)                                        \
public:                                                                                               \
    using RowType = Row;                                                                              \
    using CompanionType = Companion;                                                                  \
    static const char* const kSqlName;                                                                \
    explicit Descriptor(const PLENORA_SQL::Database* database, std::optional<QString> alias = std::nullopt); \
    /* One result row as a row object; keys are prefix + "." + the SQL name when a prefix is given. */ \
    Row map(const PLENORA_SQL::RawRow& row, const std::optional<QString>& tablePrefix = std::nullopt) const; \
    std::unique_ptr<Descriptor> createAlias(const QString& alias) const;                              \
    PLENORA_SQL::IntegrityReport validateIntegrity(const Companion& changes, bool isInserting = false) const;

// Goes once in the table's .cpp. The constructor hands the base the SQL name, the alias, 0 and
// kColumnCount, then adds every column. map() without a prefix reads by position; the keys array
// is static, so every call passes the same array. createAlias() builds a fresh descriptor over the
// same database, differing only in its alias. validateIntegrity() passes check() only the columns
// toColumns() puts in the map, so absent slots are never checked; isInserting defaults to false.
#define PLENORA_DEFINE_DESCRIPTOR(Descriptor, Base, Row, Companion, COLUMNS, sqlName)                      \
    const char* const Descriptor::kSqlName = sqlName;                                                      \
    Descriptor::Descriptor(const PLENORA_SQL::Database* database, std::optional<QString> alias)            \
        : Base(database, QStringLiteral(sqlName), std::move(alias), 0, kColumnCount)                       \
    {                                                                                                      \
        COLUMNS(PLENORA_ADD_COLUMN)                                                                        \
    }                                                                                                      \
    Row Descriptor::map(const PLENORA_SQL::RawRow& row, const std::optional<QString>& tablePrefix) const   \
    {                                                                                                      \
        Row::Fields fields;                                                                                \
        if (!tablePrefix) {                                                                                \
            static const char* const keys[] = {COLUMNS(PLENORA_KEY)};                                      \
            const int* positions = row.set()->positions(keys, keys);                                       \
            COLUMNS(PLENORA_READ_FIELD_AT)                                                                 \
            return Row(std::move(fields));                                                                 \
        }                                                                                                  \
        const QString prefix = *tablePrefix + QLatin1Char('.');                                            \
        COLUMNS(PLENORA_READ_FIELD)                                                                        \
        return Row(std::move(fields));                                                                     \
    }                                                                                                      \
    std::unique_ptr<Descriptor> Descriptor::createAlias(const QString& alias) const                        \
    {                                                                                                      \
        return std::make_unique<Descriptor>(database(), alias);                                            \
    }                                                                                                      \
    PLENORA_SQL::IntegrityReport Descriptor::validateIntegrity(const Companion& changes, bool isInserting) const \
    {                                                                                                      \
        return check(changes.toColumns(), isInserting);                                                    \
    }

// A descriptor of a table nothing writes: columns only.
#define PLENORA_DEFINE_PLAIN_DESCRIPTOR(Descriptor, Base, COLUMNS, sqlName)                                \
    Descriptor::Descriptor(const PLENORA_SQL::Database* database)                                          \
        : Base(database, QStringLiteral(sqlName), std::nullopt, 0, kColumnCount)                           \
    {                                                                                                      \
        COLUMNS(PLENORA_ADD_COLUMN)                                                                        \
    }
