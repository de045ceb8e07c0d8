#pragma once
// An allocator whose containers leave new elements of trivial types
// uninitialised (resize, the size constructor): for buffers whose every
// element is written before it is read, so their memory is first touched by
// whichever threads fill them, instead of being cleared first by the one
// that makes them. Values given to construct are constructed as usual.
//
// Stateless; any thread.
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <typename T>
class CUninitialisedAllocator : public std::allocator<T> {
public:
    template <typename U>
    struct rebind {
        using other = CUninitialisedAllocator<U>;
    };

    CUninitialisedAllocator() = default;
    template <typename U>
    CUninitialisedAllocator(const CUninitialisedAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
