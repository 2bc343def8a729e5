#pragma once

#include <QCoroTask>
#include <QString>

#include "platform/system/ordered_json.h"

#include <memory>
#include <optional>
#include <vector>

namespace plenora {

// What the sync engine needs of the cloud: REST access under the signed-in cloud session.
class SyncBackend {
public:
    struct Filter {
        enum class Op { eq, gt };
        QString column;
        Op op;
        QString value;
    };

    virtual ~SyncBackend() = default;
    // Whether a cloud session is held (rows are pushed only under one).
    virtual bool hasSession() const = 0;
    // The account of that session: the only one whose queued changes may be sent under it.
    virtual std::optional<QString> sessionUserId() const { return std::nullopt; }
    // Insert or merge into the row with the same primary key.
    virtual QCoro::Task<void> upsert(QString table, platform::OrderedJson row) = 0;
    virtual QCoro::Task<void> deleteById(QString table, QString id) = 0;
    virtual QCoro::Task<platform::OrderedJson> select(QString table, std::vector<Filter> filters) = 0;
};

}  // namespace plenora
