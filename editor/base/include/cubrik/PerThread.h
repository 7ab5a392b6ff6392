#pragma once
// One object for each thread that asks for it, made on its first use there and destroyed when
// the thread ends: what a function-local `thread_local T` is.
//
// On Windows, MinGW emulates thread-local storage and may free a thread_local's storage before
// its destructor runs when the thread ends, which corrupts the heap. There the object lives on
// the heap instead, behind a fiber-local slot whose callback destroys it.
//
// Use: `auto& cache = perThread<StateCache<X>, struct XCacheSlot>();` The tag, a type named at
// the call, keeps two uses of one type apart.
#ifndef _WIN32
namespace cubrik {

template <class T, class Tag>
T& perThread() {
    thread_local T value;
    return value;
}

}  // namespace cubrik
#else
namespace cubrik {
namespace platform {

// A new fiber-local slot; `destroy` gets its value when a thread that set one ends.
unsigned long newThreadSlot(void (*destroy)(void*));
void* threadSlotValue(unsigned long slot);
void setThreadSlotValue(unsigned long slot, void* value);

}  // namespace platform

template <class T, class Tag>
T& perThread() {
    static const unsigned long slot =
        platform::newThreadSlot([](void* p) { delete static_cast<T*>(p); });
    if (void* p = platform::threadSlotValue(slot)) return *static_cast<T*>(p);
    T* made = new T();
    platform::setThreadSlotValue(slot, made);
    return *made;
}

}  // namespace cubrik
#endif
