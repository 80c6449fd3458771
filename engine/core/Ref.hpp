#pragma once

#include <utility>

namespace engine {

/// Owning smart pointer over a reference-counted engine object: holds one retain for as
/// long as it points at the object. Used wherever our own code keeps an object alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : m_p(p) {  // NOLINT(google-explicit-constructor): adopting by retain is the point
        if (m_p) m_p->retain();
    }
    Ref(const Ref& o) : Ref(o.m_p) {}
    Ref(Ref&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    ~Ref() { reset(); }

    Ref& operator=(const Ref& o) {
        Ref(o).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).swap(*this);
        return *this;
    }
    Ref& operator=(T* p) {
        Ref(p).swap(*this);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(m_p, nullptr)) p->release();
    }
    void swap(Ref& o) noexcept { std::swap(m_p, o.m_p); }

    [[nodiscard]] T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const Ref& o) const { return m_p == o.m_p; }
    bool operator==(const T* p) const { return m_p == p; }

private:
    T* m_p = nullptr;
};

/// Two-phase creation shared by every engine class: `new T`, then `init(args...)`;
/// on failure the object is destroyed and null returned, otherwise it is autoreleased.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* obj = new T();
    if (!obj->init(std::forward<Args>(args)...)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

}  // namespace engine
