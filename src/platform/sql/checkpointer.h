#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace plenora::platform::sql {

// Copies the pages of a file's write-ahead log back into the file (a checkpoint) away from the
// commits that fill it. SQLite would otherwise run the checkpoint inside the commit that takes
// the log past 1000 pages: that commit, and the tap waiting for it, would wait for every page
// copied and for the file's own sync. Here the writing connection only says how long its log
// is after each commit (watch); once the log is past kLogPages and no commit has come for
// kQuietTime, or at once past kBusyLogPages (commits that do not pause), a connection of the
// checkpointer's own, on its own thread, runs a PASSIVE checkpoint, which waits for no reader
// or writer and lets commits go on meanwhile. Should that connection fall behind (it cannot
// open the file, a reader holds the log), the committing connection checkpoints itself past
// kMostLogPages, as SQLite would, so that the log stays bounded.
//
// A checkpoint moves only pages that are synced in the log already (every commit syncs it), so
// a kill or a power cut loses nothing whether it runs or not.
class Checkpointer {
public:
    static constexpr int kLogPages = 1000;
    static constexpr int kBusyLogPages = 2000;
    static constexpr int kMostLogPages = 8000;
    static constexpr std::chrono::milliseconds kQuietTime{250};

    explicit Checkpointer(QString path);
    // Ends the thread, after the checkpoint under way, and closes its connection.
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Sets the hook on the writing connection (the worker's), which must stay open no longer
    // than this checkpointer lives.
    void watch(sqlite3* writer);

private:
    static int walHook(void* self, sqlite3* db, const char* name, int pages);
    void committed(int pages);
    void run();
    void checkpoint();

    QString path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::chrono::steady_clock::time_point lastCommit_;
    int logPages_ = 0;
    bool wanted_ = false;
    bool stopping_ = false;
    sqlite3* own_ = nullptr;  // on the thread only
    std::thread thread_;
};

}  // namespace plenora::platform::sql
