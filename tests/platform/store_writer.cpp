// A second player for the store tests, as a separate process.
//   platform_store_writer loop PATH
//       writes forever: "Record" = {n, payload of n}, then "Counter" = n, with n
//       counting on from the stored counter; prints "ready" once both are written.
//   platform_store_writer burst PATH PREFIX COUNT
//       writes PREFIX<i> = i and "Shared" = PREFIX for i < COUNT; exits 1 if any
//       write did not reach the file.
#include "platform/defaults.h"

#include <QByteArray>
#include <QVariantMap>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Large enough that one write spans many database pages, so a kill lands inside one.
constexpr qsizetype kPayloadBytes = 64 * 1024;

QByteArray payloadFor(qint64 n) {
    return QByteArray(kPayloadBytes, char('a' + n % 26));
}

int writeForever(const QString& path) {
    Defaults store(path);
    qint64 n = store.integerForKey(QStringLiteral("Counter"));
    for (bool announced = false;; announced = true) {
        ++n;
        const QVariantMap record{{QStringLiteral("n"), n}, {QStringLiteral("payload"), payloadFor(n)}};
        const bool ok = store.setObject(record, QStringLiteral("Record"))
                        && store.setObject(n, QStringLiteral("Counter"));
        if (!ok) return 1;
        if (!announced) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}

int writeBurst(const QString& path, const QString& prefix, int count) {
    Defaults store(path);
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        ok = store.setObject(i, prefix + QString::number(i)) && ok;
        ok = store.setObject(prefix, QStringLiteral("Shared")) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "loop") == 0) return writeForever(QString::fromLocal8Bit(argv[2]));
    if (argc == 5 && std::strcmp(argv[1], "burst") == 0)
        return writeBurst(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    std::fprintf(stderr, "usage: platform_store_writer loop PATH | burst PATH PREFIX COUNT\n");
    return 2;
}
