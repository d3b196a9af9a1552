#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/time/Life.h"

namespace pf {

// A weak reference to an object or component: reads as empty from the moment its target
// is destroyed (the memory is freed later, at the end of the frame, but nothing reaches it).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            p_ = p;
            life_ = p->life();
        }
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : p_(o.get()), life_(o.get() ? o.life() : Life{}) {}

    T* get() const { return (life_ && life_->alive) ? p_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    const Life& life() const { return life_; }
    void reset() {
        p_ = nullptr;
        life_.reset();
    }
    // Same target (two empty references are equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* p_ = nullptr;
    Life life_;
};

}  // namespace pf
