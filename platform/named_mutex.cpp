#include "platform/named_mutex.h"

#ifdef ZEMBRIX_LOCK_ORDER_CHECK
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The locks this thread holds, innermost last (a re-entered lock appears again).
thread_local std::vector<const NamedMutex*> heldLocks;

void checkOrder(const NamedMutex& next) {
    for (const NamedMutex* held : heldLocks) {
        if (held == &next) return;  // re-entering a held lock is always allowed
    }
    for (const NamedMutex* held : heldLocks) {
        if (held->rank() > next.rank()) {
            std::fprintf(stderr, "Lock order broken: '%s' taken while holding '%s'\n",
                         next.name(), held->name());
            std::abort();
        }
    }
}

void forget(const NamedMutex& lock) {
    for (auto it = heldLocks.rbegin(); it != heldLocks.rend(); ++it) {
        if (*it == &lock) {
            heldLocks.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace

void NamedMutex::lock() {
    checkOrder(*this);
    mutex_.lock();
    heldLocks.push_back(this);
}

bool NamedMutex::try_lock() {
    // A try never blocks, so it cannot deadlock: no order check.
    if (!mutex_.try_lock()) return false;
    heldLocks.push_back(this);
    return true;
}

void NamedMutex::unlock() {
    forget(*this);
    mutex_.unlock();
}

#else

void NamedMutex::lock() { mutex_.lock(); }
bool NamedMutex::try_lock() { return mutex_.try_lock(); }
void NamedMutex::unlock() { mutex_.unlock(); }

#endif
