#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace plenora::platform::sql {

class Worker;

// The thread a row's fields were made on, when it is a database's worker: the fields of a row
// read there are let go there too. A block of memory freed on another thread than the one that
// made it costs a lock of that thread's heap and a trip of the block between processor caches,
// and the worker's next read then makes its rows from blocks scattered that way: for a month of
// over a thousand rows, more than half a millisecond of the UI thread's frame each time the list
// is replaced. Instead, the last copy of a row let go on the UI thread puts its fields aside;
// at the next turn of its event loop they go to the worker, which frees them whenever it has no
// job to run (Worker::dispose).
//
// A home outlives its worker (rows may outlive their database): once the worker has gone, what
// is sent to it is freed at once, where it was let go.
class RowHome {
public:
    // The home of the calling thread: the worker's, on the worker's thread; none elsewhere.
    static RowHome* current();

    // A new home for the worker (never freed: rows of it may live until the program ends).
    static RowHome* make(Worker* worker);
    // On the worker's thread, before its first job.
    void enter();
    // The worker is going: from now on, what is sent is freed at once.
    void detach();

    // Frees the fields on the worker's thread, or here when it has gone.
    void take(std::vector<std::shared_ptr<const void>> fields);

    // The blocks of memory rows are made of, freed on the worker and kept there for its next
    // rows of the same size (RowAllocator): a list read again after a change is made of the
    // blocks of the list it replaces, without a trip through the heap, which spends most of its
    // time there splitting and merging blocks of that size. At most kKeptBlocks of each size are
    // kept. On the worker's thread only.
    void* takeBlock(std::size_t size);
    // False when the block is not kept (too many of its size, or the worker has ended).
    bool keepBlock(void* block, std::size_t size);
    // Frees every kept block and keeps none from now on: the worker's last step.
    void dropBlocks();

private:
    explicit RowHome(Worker* worker) : worker_(worker) {}

    static constexpr std::size_t kKeptBlocks = 2048;
    struct Shelf {
        std::size_t size = 0;
        std::vector<void*> blocks;
    };
    Shelf* shelfFor(std::size_t size, bool add);

    std::mutex mutex_;
    Worker* worker_;
    // Touched on the worker's thread only.
    std::array<Shelf, 24> shelves_;
    std::size_t shelfCount_ = 0;
    bool blocksDropped_ = false;
};

// The allocator of a row's fields: on a worker's thread, blocks come from and go back to its
// home's shelves (RowHome::takeBlock); anywhere else, or when none is kept, from the heap. A
// block may be freed on any thread, whatever thread made it.
template <typename T>
struct RowAllocator {
    using value_type = T;
    RowAllocator() = default;
    template <typename U>
    RowAllocator(const RowAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        if (RowHome* home = RowHome::current(); home && n == 1) {
            if (void* block = home->takeBlock(sizeof(T))) {
                return static_cast<T*>(block);
            }
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (RowHome* home = RowHome::current(); home && n == 1 && home->keepBlock(p, sizeof(T))) {
            return;
        }
        ::operator delete(p);
    }
    template <typename U>
    bool operator==(const RowAllocator<U>&) const noexcept
    {
        return true;
    }
};

namespace detail {
// Puts the fields aside to be sent to their home (on the application's thread), or lets them
// go at once (on any other thread).
void sendHome(RowHome* home, std::shared_ptr<const void> fields);
}  // namespace detail

// Lets go of a row's fields (`T` has a member `home`, the RowHome they were made in): the last
// copy let go away from their home is sent back to it.
template <typename T>
void releaseFields(std::shared_ptr<const T>& fields)
{
    if (fields && fields->home && fields->home != RowHome::current() && fields.use_count() == 1) {
        RowHome* home = fields->home;
        detail::sendHome(home, std::shared_ptr<const void>(std::move(fields)));
    }
    fields.reset();
}

}  // namespace plenora::platform::sql
