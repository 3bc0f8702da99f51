/*
 * Opens shared libraries on first use and looks up addresses in them, with an optional background
 * thread that opens the registered ones early.
 */
#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/base/Log.h"

namespace Kavro {
namespace {

std::vector<const SharedLibrary*>& Libraries() {
    static std::vector<const SharedLibrary*> libraries;
    return libraries;
}

}  // namespace

SharedLibrary::SharedLibrary(const char* fileName) : _fileName(fileName) {
    Libraries().push_back(this);
}

void* SharedLibrary::Handle() const {
    // Callers on other threads wait here until the one attempt is over.
    std::call_once(_loading, [this] {
        _handle = dlopen(_fileName, RTLD_NOW | RTLD_LOCAL);
        if (!_handle) _error = dlerror();
    });
    // Thrown outside call_once, since an exception inside would leave the flag unset and repeat
    // the load; a failure is thus remembered for later calls.
    if (!_handle) throw std::runtime_error(fmt::format("Cannot load {}: {}", _fileName, _error));
    return _handle;
}

void* SharedLibrary::Address(const char* name) const {
    void* const address = dlsym(Handle(), name);
    if (!address) throw std::runtime_error(fmt::format("{} has no {}", _fileName, name));
    return address;
}

void SharedLibrary::LoadAhead() {
    static std::once_flag started;
    std::call_once(started, [] {
        // Once made, the libraries stay for the process's life: nothing here is to be waited for or reset.
        std::thread([] {
            for (const SharedLibrary* library : Libraries()) {
                // A library that fails to load is logged, and the loop goes on to the next.
                Guarded([library] { library->Handle(); });
            }
        }).detach();
    });
}

}  // namespace Kavro
