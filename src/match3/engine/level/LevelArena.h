// The memory of one level. Everything made in it stays until the level is gone, so plain pointers are safe inside.
#pragma once

#include <memory_resource>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kavro::Match3 {

class LevelArena {
public:
    LevelArena() = default;
    LevelArena(const LevelArena&) = delete;
    LevelArena& operator=(const LevelArena&) = delete;

    ~LevelArena() {
        for (auto entry = _cleanups.rbegin(); entry != _cleanups.rend(); ++entry) entry->Destroy(entry->Object);
    }

    template <class T, class... Args>
    T* New(Args&&... args) {
        T* object = new (_memory.allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
        if constexpr (!std::is_trivially_destructible_v<T>) {
            _cleanups.push_back({object, [](void* dead) { static_cast<T*>(dead)->~T(); }});
        }
        return object;
    }

private:
    struct Cleanup {
        void* Object;
        void (*Destroy)(void*);
    };

    std::pmr::monotonic_buffer_resource _memory{64 * 1024};
    std::vector<Cleanup> _cleanups;
};

}  // namespace Kavro::Match3
