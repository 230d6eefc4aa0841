// The queues between the engine's threads. Every queue has the same shape: the
// nodes in arrival order, a read cursor (how many of the oldest nodes have been
// handed out and not yet removed), a count readable without the lock as a pacing
// hint, and one named lock that every operation holds for its whole run. The
// lock is the engine's, so two queues can share one (pictures and bitmaps do)
// and the engine can take it around a queue operation to do more under it.
//
// Reading does not remove: a consumer reads ahead until it knows how much it
// used and then drops everything it has read with one removal.
#pragma once

#include "engine/media_payloads.h"
#include "platform/named_mutex.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

template <typename Payload>
class MediaQueue {
public:
    explicit MediaQueue(NamedMutex& lock) : lock_(lock) {}
    MediaQueue(const MediaQueue&) = delete;
    MediaQueue& operator=(const MediaQueue&) = delete;

    // Appends a node; the queue takes over the payload's reference.
    void add(Payload payload) {
        std::lock_guard guard(lock_);
        nodes_.push_back(std::move(payload));
        count_.store(static_cast<std::int32_t>(nodes_.size()));
    }

    // Places the node before the first node whose key is strictly greater, so
    // equal keys keep arrival order. The read cursor stays on the node it was on.
    template <typename KeyOf>
    void insertSorted(Payload payload, KeyOf keyOf) {
        std::lock_guard guard(lock_);
        const double key = keyOf(payload);
        std::size_t at = 0;
        while (at < nodes_.size() && !(keyOf(nodes_[at]) > key)) ++at;
        nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(at), std::move(payload));
        if (at < handedOut_) ++handedOut_;
        count_.store(static_cast<std::int32_t>(nodes_.size()));
    }

    // The next unread node, or false when everything has been handed out.
    bool get(Payload& out) {
        std::lock_guard guard(lock_);
        if (handedOut_ >= nodes_.size()) return false;
        out = nodes_[handedOut_++];
        return true;
    }

    // Drops every node up to and including the read cursor; with nothing read,
    // drops every node.
    void remove() {
        std::lock_guard guard(lock_);
        const std::size_t dropped = handedOut_ == 0 ? nodes_.size() : handedOut_;
        nodes_.erase(nodes_.begin(), nodes_.begin() + static_cast<std::ptrdiff_t>(dropped));
        handedOut_ = 0;
        count_.store(static_cast<std::int32_t>(nodes_.size()));
    }

    void removeAll() {
        std::lock_guard guard(lock_);
        nodes_.clear();
        handedOut_ = 0;
        count_.store(0);
    }

    // Makes the next read start again at the oldest node.
    void resetReadCursor() {
        std::lock_guard guard(lock_);
        handedOut_ = 0;
    }

    // Any thread, no lock: a whole value, possibly already stale.
    std::int32_t count() const { return count_.load(); }
    bool isEmpty() const { return count() == 0; }

private:
    NamedMutex& lock_;
    std::deque<Payload> nodes_;     // guarded by lock_
    std::size_t handedOut_ = 0;     // guarded by lock_; 0 = no read cursor
    std::atomic<std::int32_t> count_{0};
};

// The two-ended stack of held reference pictures: pushed and popped at the top,
// also read and dropped at the bottom.
class PictureStack {
public:
    explicit PictureStack(NamedMutex& lock) : lock_(lock) {}
    PictureStack(const PictureStack&) = delete;
    PictureStack& operator=(const PictureStack&) = delete;

    void push(Picture picture) {
        std::lock_guard guard(lock_);
        nodes_.push_back(std::move(picture));
        count_.store(static_cast<std::int32_t>(nodes_.size()));
    }
    bool top(Picture& out) const { return peek(out, false); }
    bool bottom(Picture& out) const { return peek(out, true); }
    void popTop() { drop(false); }
    void popBottom() { drop(true); }
    void removeAll() {
        std::lock_guard guard(lock_);
        nodes_.clear();
        count_.store(0);
    }
    std::int32_t count() const { return count_.load(); }

private:
    bool peek(Picture& out, bool atBottom) const {
        std::lock_guard guard(lock_);
        if (nodes_.empty()) return false;
        out = atBottom ? nodes_.front() : nodes_.back();
        return true;
    }
    void drop(bool atBottom) {
        std::lock_guard guard(lock_);
        if (nodes_.empty()) return;
        if (atBottom) nodes_.pop_front();
        else nodes_.pop_back();
        count_.store(static_cast<std::int32_t>(nodes_.size()));
    }

    NamedMutex& lock_;
    std::deque<Picture> nodes_;  // guarded by lock_; front = bottom, back = top
    std::atomic<std::int32_t> count_{0};
};
