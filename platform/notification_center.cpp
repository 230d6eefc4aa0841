#include "platform/notification_center.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

int NotificationCenter::addObserver(const void* observer, const QString& name, const void* sender,
                                    Handler handler) {
    std::lock_guard lock(mutex_);
    int token = nextToken_++;
    entries_.push_back({token, observer, name, sender, std::move(handler)});
    return token;
}

void NotificationCenter::removeObserver(const void* observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [observer](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserverToken(int token) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::post(const QString& name, const void* sender, const QVariantMap& userInfo) {
    // Handlers run outside the lock so that they may add or remove observers.
    std::vector<std::pair<int, Handler>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_) {
            if (e.name == name && (e.sender == nullptr || e.sender == sender))
                matching.emplace_back(e.token, e.handler);
        }
    }
    Notification note{name, sender, userInfo};
    for (auto& [token, handler] : matching) {
        // An earlier handler may have removed this observer (its owner is going
        // away); calling it now would reach a destroyed object.
        if (isRegistered(token)) handler(note);
    }
}

bool NotificationCenter::isRegistered(int token) {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [token](const Entry& e) { return e.token == token; });
}
