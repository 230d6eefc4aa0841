// A small notification centre: views, the engine and the document layer post
// named notifications ("MYDraggedFilePaths", ...) and the controller observes
// them. Delivery is synchronous on the posting thread, as observers expect;
// observers that touch widgets must be posted from the main thread or hop
// there themselves (performOnMainThread). An observer removed while a post is
// under way is not called after its removal (one whose handler had already
// started on another thread runs to its end).
#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <vector>

struct Notification {
    QString name;
    const void* sender = nullptr;
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // sender == nullptr observes the name from any sender. Returns a token for removal.
    int addObserver(const void* observer, const QString& name, const void* sender, Handler handler);
    void removeObserver(const void* observer);
    void removeObserverToken(int token);

    void post(const QString& name, const void* sender = nullptr, const QVariantMap& userInfo = {});

private:
    bool isRegistered(int token);

    struct Entry {
        int token;
        const void* observer;
        QString name;
        const void* sender;
        Handler handler;
    };
    std::mutex mutex_;  // guards entries_ and nextToken_; never held while a handler runs
    std::vector<Entry> entries_;
    int nextToken_ = 1;
};
