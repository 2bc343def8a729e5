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

private:
    std::shared_ptr<const bool> flag_;
};

}  // namespace plenora::platform
