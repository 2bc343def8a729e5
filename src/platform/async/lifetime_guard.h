#pragma once

#include <memory>

namespace plenora::platform {

// Lets a coroutine that awaits on behalf of an object tell, after the await, whether the object
// still exists. The object holds a LifetimeGuard member; the coroutine keeps a token.
//
//     auto alive = guard_.token();
//     auto rows = co_await repo.load();
//     if (!alive) co_return;   // the page is gone
class LifetimeGuard {
public:
    class Token {
    public:
        explicit operator bool() const { return !flag_.expired(); }
        bool alive() const { return !flag_.expired(); }

    private:
        friend class LifetimeGuard;
        explicit Token(std::weak_ptr<const bool> flag) : flag_(std::move(flag)) {}
        std::weak_ptr<const bool> flag_;
    };

    LifetimeGuard() : flag_(std::make_shared<const bool>(true)) {}
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

    Token token() const { return Token(flag_); }
    // Ends the owner's life for every token before the guard itself goes: a destructor that
    // resumes waiting coroutines calls it first, so that they find the owner gone.
    void end() { flag_.reset(); }

private:
    std::shared_ptr<const bool> flag_;
};

}  // namespace plenora::platform
