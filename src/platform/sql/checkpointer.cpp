#include "platform/sql/checkpointer.h"

#include <sqlite3.h>

namespace plenora::platform::sql {

Checkpointer::Checkpointer(QString path) : path_(std::move(path)) {}

Checkpointer::~Checkpointer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void Checkpointer::watch(sqlite3* writer) { sqlite3_wal_hook(writer, &Checkpointer::walHook, this); }

int Checkpointer::walHook(void* self, sqlite3* db, const char* name, int pages)
{
    if (pages >= kMostLogPages) {
        // Commits that have not paused for long: the log is written back here, as SQLite's own
        // hook would, so that it stays bounded.
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }
    if (pages >= kLogPages) {
        static_cast<Checkpointer*>(self)->committed(pages);
    }
    return SQLITE_OK;
}

void Checkpointer::committed(int pages)
{
    {
        std::lock_guard lock(mutex_);
        lastCommit_ = std::chrono::steady_clock::now();
        logPages_ = pages;
        wanted_ = true;
        if (!thread_.joinable() && !stopping_) {
            thread_ = std::thread([this] { run(); });
        }
    }
    wake_.notify_one();
}

void Checkpointer::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stopping_; });
        if (stopping_) {
            break;
        }
        // Until the commits pause, unless they have made the log long.
        const auto quietAt = lastCommit_ + kQuietTime;
        if (logPages_ < kBusyLogPages && std::chrono::steady_clock::now() < quietAt) {
            wake_.wait_until(lock, quietAt, [this] { return stopping_ || logPages_ >= kBusyLogPages; });
            continue;
        }
        wanted_ = false;
        lock.unlock();
        checkpoint();
        lock.lock();
    }
    lock.unlock();
    if (own_) {
        sqlite3_close_v2(own_);
        own_ = nullptr;
    }
}

void Checkpointer::checkpoint()
{
    if (!own_) {
        const QByteArray file = path_.toUtf8();
        if (sqlite3_open_v2(file.constData(), &own_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            sqlite3_close_v2(own_);
            own_ = nullptr;
            return;  // the writer's own bound still holds the log
        }
        // A first read finds the file in WAL mode and opens its log.
        sqlite3_exec(own_, "SELECT COUNT(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    // PASSIVE: as many pages as no reader still needs; a busy file is tried again after the next
    // commit that finds the log long.
    sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace plenora::platform::sql
