// A library that only some paths need, loaded when first used instead of before `main`: each library that the program
// is linked with is loaded, with all it uses, and its symbols looked up, before the first line of the game runs, which
// took 15 ms of the start for these. LoadAhead() loads all of them on a thread of their own while the window opens,
// so that their first uses seldom wait.
#pragma once

#include <mutex>
#include <string>

namespace Kavro {

class SharedLibrary {
public:
    // By the library's file name with its major version, as the system's loader knows it. Made at namespace scope.
    explicit SharedLibrary(const char* fileName);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The function of that name, typed as the library's header declares it: Function<decltype(curl_free)>("curl_free"),
    // or KAVRO_LOADED(library, curl_free). Throws when the library or the function is missing.
    template <class Signature>
    Signature* Function(const char* name) const {
        return reinterpret_cast<Signature*>(Address(name));
    }

    // Loads every library made so, on a thread of its own. Their first uses wait for it where they need to.
    static void LoadAhead();

private:
    void* Handle() const;
    void* Address(const char* name) const;

    const char* const _fileName;
    mutable std::once_flag _loading;
    mutable void* _handle = nullptr;
    mutable std::string _error;
};

}  // namespace Kavro

// Names the function once; the declaration in the header is only read, so the program is not linked with it.
#define KAVRO_LOADED(library, function) (library).Function<decltype(function)>(#function)
