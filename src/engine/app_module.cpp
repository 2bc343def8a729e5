#include "engine/app_module.h"
#include "engine/sanitized_build.h"

#if defined(_WIN32)
#include <windows.h>

#include <vector>
#else
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <utility>
#endif

namespace plenora::lumen {

#if defined(_WIN32)

namespace {

std::wstring wide(const std::string& utf8)
{
    if (utf8.empty()) {
        return {};
    }
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    }
    return out;
}

std::string lastErrorText()
{
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = "error " + std::to_string(code);
    if (text) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        std::vector<char> buffer(static_cast<size_t>(n > 0 ? n : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer.data(), n, nullptr, nullptr);
        std::string message(buffer.data());
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
            message.pop_back();
        }
        out += ": " + message;
        LocalFree(text);
    }
    return out;
}

}  // namespace

// The module is a DLL (named app.so like on every platform); the libraries it needs are found
// beside the executable.
bool AppModule::load(const std::string& path, const std::string& entryName, std::string* error)
{
    const std::wstring widePath = wide(path);
    if (GetFileAttributesW(widePath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        *error = "the app module is missing: " + path;
        return false;
    }
    HMODULE module = LoadLibraryExW(widePath.c_str(), nullptr, 0);
    if (!module) {
        *error = "cannot load the app module " + path + ": " + lastErrorText();
        return false;
    }
    library_ = module;
    const std::string name = entryName.empty() ? std::string("lumen_app_main") : entryName;
    entry_ = reinterpret_cast<LumenAppMainFn>(reinterpret_cast<void*>(GetProcAddress(module, name.c_str())));
    if (!entry_) {
        *error = "the app module " + path + " has no entry " + name;
        return false;
    }
    return true;
}

#else

namespace {

// Reads one byte of every page of the module's code and read-only data, so that they are mapped
// into the process now, on the loading thread: the first run of a page of code otherwise costs
// the thread that runs it a fault (and, on a virtual machine that maps guest pages lazily, a
// trap per page), several microseconds each, thousands of them as the first screen is built.
#if !PLENORA_SANITIZED_BUILD
void bringInCode(void* library)
{
    link_map* map = nullptr;
    if (::dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map) {
        return;
    }
    // The module's segments are only looked up while the loader's list of libraries is held (no
    // other thread may load a library meanwhile, the toolkit's plugins included); their pages are
    // read after it is let go.
    struct Segments {
        ElfW(Addr) base;
        std::array<std::pair<uintptr_t, uintptr_t>, 8> ranges{};
        size_t count = 0;
    } found{map->l_addr};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto& found = *static_cast<Segments*>(data);
            if (info->dlpi_addr != found.base) {
                return 0;
            }
            for (int i = 0; i < info->dlpi_phnum && found.count < found.ranges.size(); ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type == PT_LOAD && !(segment.p_flags & PF_W)) {
                    const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                    found.ranges[found.count++] = {start, start + segment.p_memsz};
                }
            }
            return 1;
        },
        &found);
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    for (size_t i = 0; i < found.count; ++i) {
        for (uintptr_t at = found.ranges[i].first & ~(page - 1); at < found.ranges[i].second; at += page) {
            (void)*reinterpret_cast<const volatile char*>(at);
        }
    }
}
#endif

}  // namespace

bool AppModule::load(const std::string& path, const std::string& entryName, std::string* error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        *error = "the app module is missing: " + path;
        return false;
    }
    library_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        const char* reason = ::dlerror();
        *error = "cannot load the app module " + path + ": " + (reason ? reason : "unknown error");
        return false;
    }
#if !PLENORA_SANITIZED_BUILD
    // A sanitizer build leaves it out: AddressSanitizer takes a read that lands on the guard
    // bytes around a constant for an overflow, and such a build is not timed anyway.
    bringInCode(library_);
#endif
    const std::string name = entryName.empty() ? std::string("lumen_app_main") : entryName;
    ::dlerror();
    entry_ = reinterpret_cast<LumenAppMainFn>(::dlsym(library_, name.c_str()));
    if (!entry_) {
        *error = "the app module " + path + " has no entry " + name;
        return false;
    }
    return true;
}

#endif

}  // namespace plenora::lumen
