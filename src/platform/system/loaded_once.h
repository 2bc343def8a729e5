#pragma once
// What a module of the program gives (the network stack, the native plugins' network backends),
// loaded once: at its first use on the thread that uses it, or ahead of that on a thread of its
// own, whose result that first use then takes up. And the opening of such a module beside the
// one that loads it.
#include <functional>
#include <thread>
#include <utility>

#if !defined(_WIN32)
#include <dlfcn.h>

#include <cstdio>
#include <string>
#endif

namespace plenora::platform {

// Where what a module gives comes from: one of two definitions is linked into each program. The
// one linked in gives it at once (`linked` true); the module loader opens the module. `open`
// may run on any thread, once; it gives null when the module cannot be loaded.
template <typename T>
struct LoadSource {
    T* (*open)();
    bool linked;
};

// Everything but the loading thread's own work runs on the one thread that uses it.
template <typename T>
class LoadedOnce {
public:
    explicit LoadedOnce(T* (*open)()) : open_(open) {}
    LoadedOnce(const LoadedOnce&) = delete;
    LoadedOnce& operator=(const LoadedOnce&) = delete;
    ~LoadedOnce()
    {
        if (loading_.joinable()) {
            loading_.join();
        }
    }

    // Whether it has been taken up.
    bool taken() const { return taken_; }
    // Whether a load on a thread has begun and has not been taken up.
    bool loading() const { return loading_.joinable(); }

    // What was opened (null when it could not be): the result of a load begun on a thread,
    // waited for, or else opened here.
    T* take()
    {
        if (!taken_) {
            if (loading_.joinable()) {
                loading_.join();
                value_ = loaded_;
            } else {
                value_ = open_();
            }
            taken_ = true;
        }
        return value_;
    }

    // Begins opening it on a thread of its own, unless it is taken up or being loaded; `opened`
    // runs on that thread once it is open. Whether a load began.
    bool loadOnThread(std::function<void()> opened = {})
    {
        if (taken_ || loading_.joinable()) {
            return false;
        }
        loading_ = std::thread([this, opened = std::move(opened)] {
            loaded_ = open_();
            if (opened) {
                opened();
            }
        });
        return true;
    }

private:
    T* (*open_)();
    bool taken_ = false;
    T* value_ = nullptr;
    std::thread loading_;
    T* loaded_ = nullptr;  // written by the loading thread before it ends
};

#if !defined(_WIN32)
// Opens the module `file` in the folder of the module whose code holds `self`, for the life of
// the process (as the module that opens it lives), and gives what its entry `entry` returns.
// Null, with the reason on the standard error, when it cannot: `noOwnPath` is the message when
// the folder itself is unknown.
template <typename T>
T* openModuleBeside(const void* self, const char* file, const char* entry, const char* noOwnPath)
{
    Dl_info info{};
    if (::dladdr(self, &info) == 0 || !info.dli_fname) {
        std::fprintf(stderr, "%s\n", noOwnPath);
        return nullptr;
    }
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + file;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = ::dlerror();
        std::fprintf(stderr, "plenora: cannot load %s: %s\n", path.c_str(), reason ? reason : "unknown error");
        return nullptr;
    }
    using Entry = T* (*)();
    auto* open = reinterpret_cast<Entry>(::dlsym(module, entry));
    if (!open) {
        std::fprintf(stderr, "plenora: %s has no entry\n", path.c_str());
        return nullptr;
    }
    return open();
}
#endif

}  // namespace plenora::platform
