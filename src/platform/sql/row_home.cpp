/*
 * Carries row fields let go on the application thread back to the worker that made them, and keeps
 * freed row blocks on the worker for reuse. sendHome groups fields by home in a per-thread outbox
 * and posts one queued flush per loop turn. The flush hands each group to take, which passes it to
 * the worker under the home's mutex, or frees it once detach has cleared the worker.
 */
#include "platform/sql/row_home.h"

#include "platform/sql/worker.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace plenora::platform::sql {

namespace {

// Set only by enter; null on other threads, so RowAllocator there uses the heap.
thread_local RowHome* t_home = nullptr;

// The fields put aside on this thread, by home, until the next turn of its event loop.
struct Outbox {
    std::vector<std::pair<RowHome*, std::vector<std::shared_ptr<const void>>>> byHome;
    bool posted = false;
};

thread_local Outbox t_outbox;

void flushOutbox()
{
    Outbox& box = t_outbox;
    // Moving the list out and clearing posted before any take runs sends fields released during
    // the loop to a fresh outbox with its own flush.
    auto all = std::move(box.byHome);
    box.byHome.clear();
    box.posted = false;
    for (auto& [home, fields] : all) {
        home->take(std::move(fields));
    }
}

// Every home made, so that none is taken for lost memory.
std::vector<RowHome*>& homes()
{
    // Never deleted, so every home stays reachable until exit.
    static auto* all = new std::vector<RowHome*>();
    return *all;
}

std::mutex& homesMutex()
{
    static std::mutex m;
    return m;
}

}  // namespace

RowHome* RowHome::current() { return t_home; }

RowHome* RowHome::make(Worker* worker)
{
    auto* home = new RowHome(worker);
    std::lock_guard lock(homesMutex());
    homes().push_back(home);
    return home;
}

void RowHome::enter() { t_home = this; }

void RowHome::detach()
{
    std::lock_guard lock(mutex_);
    worker_ = nullptr;
}

RowHome::Shelf* RowHome::shelfFor(std::size_t size, bool add)
{
    for (std::size_t i = 0; i < shelfCount_; ++i) {
        if (shelves_[i].size == size) {
            return &shelves_[i];
        }
    }
    // With all 24 shelves holding other sizes, a new size is not kept.
    if (!add || shelfCount_ == shelves_.size()) {
        return nullptr;
    }
    Shelf& shelf = shelves_[shelfCount_++];
    shelf.size = size;
    // keepBlock's push_back then never reallocates below the cap.
    shelf.blocks.reserve(kKeptBlocks);
    return &shelf;
}

void* RowHome::takeBlock(std::size_t size)
{
    // Adds no shelf; null sends the allocator to the heap.
    Shelf* shelf = shelfFor(size, false);
    if (!shelf || shelf->blocks.empty()) {
        return nullptr;
    }
    void* block = shelf->blocks.back();
    shelf->blocks.pop_back();
    return block;
}

bool RowHome::keepBlock(void* block, std::size_t size)
{
    // After dropBlocks, blocks freed later go straight to the heap.
    if (blocksDropped_) {
        return false;
    }
    Shelf* shelf = shelfFor(size, true);
    if (!shelf || shelf->blocks.size() >= kKeptBlocks) {
        return false;
    }
    shelf->blocks.push_back(block);
    return true;
}

void RowHome::dropBlocks()
{
    blocksDropped_ = true;
    for (std::size_t i = 0; i < shelfCount_; ++i) {
        for (void* block : shelves_[i].blocks) {
            ::operator delete(block);
        }
        shelves_[i].blocks = {};
    }
}

void RowHome::take(std::vector<std::shared_ptr<const void>> fields)
{
    // The mutex keeps detach from clearing worker_ between the check and dispose.
    std::unique_lock lock(mutex_);
    if (!worker_) {
        // Unlocked first, so the fields are freed without holding the mutex.
        lock.unlock();
        return;  // freed here
    }
    worker_->dispose(std::move(fields));
}

namespace detail {

void sendHome(RowHome* home, std::shared_ptr<const void> fields)
{
    // Without an application (before it, after it) nothing is put aside.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        return;  // freed here
    }
    Outbox& box = t_outbox;
    if (!box.posted) {
        // The flush is queued to the application's thread and reads that thread's outbox, so other
        // threads free at once.
        if (QThread::currentThread() != app->thread()) {
            return;  // freed here
        }
        // One flush per loop turn, however many fields come before it runs.
        QMetaObject::invokeMethod(app, &flushOutbox, Qt::QueuedConnection);
        box.posted = true;
    }
    for (auto& [h, list] : box.byHome) {
        if (h == home) {
            list.push_back(std::move(fields));
            return;
        }
    }
    box.byHome.emplace_back(home, std::vector<std::shared_ptr<const void>>{});
    box.byHome.back().second.reserve(1024);
    box.byHome.back().second.push_back(std::move(fields));
}

}  // namespace detail

}  // namespace plenora::platform::sql
