// The lock type of every named lock in the player.
//
// Each lock of the controller and the engine is a re-entrant mutex with a name
// and a rank; the rank encodes the documented lock order (outer locks have
// lower ranks). Builds with ZEMBRIX_LOCK_ORDER_CHECK record, per thread, the
// locks already held and abort naming both locks when a thread takes a lock of
// a lower rank than one it holds, so a wrong order shows up in tests instead of
// as a rare deadlock. Locks of equal rank (the queue locks, which are never
// held two at a time) are not ordered against each other.
#pragma once

#include <mutex>

class NamedMutex {
public:
    NamedMutex(const char* name, int rank) : name_(name), rank_(rank) {}
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

    const char* name() const { return name_; }
    int rank() const { return rank_; }

private:
    std::recursive_mutex mutex_;
    const char* name_;
    int rank_;
};

// Ranks, outer first. Controller locks come before every engine lock.
namespace lock_rank {
inline constexpr int reset = 10;
inline constexpr int seeking = 10;
inline constexpr int continueOpen = 12;
inline constexpr int mode = 12;
inline constexpr int encoding = 14;
inline constexpr int movie = 20;
// Engine, outer first.
inline constexpr int threadLifetime = 30;  // held by a worker for its whole life
inline constexpr int changeAudio = 40;
inline constexpr int seek = 41;
inline constexpr int rate = 50;
inline constexpr int drawVideo = 52;
inline constexpr int samplePool = 54;
inline constexpr int enough = 56;
inline constexpr int queue = 60;  // packet, picture, holding and sample queues
inline constexpr int sampleCount = 70;
inline constexpr int startStop = 72;
}  // namespace lock_rank
