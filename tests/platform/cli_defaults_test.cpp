// zembrix-cli defaults: every key in force as one JSON object, one key, and the
// exit statuses, over a store in a scratch config folder.
#include "platform/defaults.h"
#include "platform/defaults_cbor.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Runs the real command-line program against a settings store in a temporary folder and checks its
// output and exit status. A test first writes values through Defaults at the path the program will
// work out for itself, since the child process gets the same folder as XDG_CONFIG_HOME. The
// program's standard output is then parsed as JSON and compared by key.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
};

class CliDefaultsTest : public ::testing::Test {
protected:
    QString storePath() const { return dir_.filePath(QStringLiteral("zembrix/settings.sqlite3")); }

    CliRun run(const QStringList& args) const {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(ZEMBRIX_CLI_PATH), QStringList{QStringLiteral("defaults")} + args);
        // A program that does not start or finish in 30 s leaves the exit code at -1, which
        // matches none of the expected statuses.
        if (!cli.waitForFinished(30000)) return {};
        return {cli.exitCode(), cli.readAllStandardOutput()};
    }

    QTemporaryDir dir_;
};

QJsonObject parsed(const QByteArray& out) {
    return QJsonDocument::fromJson(out).object();
}

TEST_F(CliDefaultsTest, PrintsEveryKeyInForceAsOneObject) {
    {
        // The inner block closes this store before the program opens the same file.
        Defaults store(storePath());
        store.setObject(0.5f, QStringLiteral("Volume"));
        store.setObject(QStringLiteral("x"), QStringLiteral("SomethingElse"));
    }
    const CliRun result = run({});
    ASSERT_EQ(result.exitCode, 0);
    // One newline in all means the object is printed compactly on a single line.
    ASSERT_EQ(result.out.count('\n'), 1);
    const QJsonObject all = parsed(result.out);
    EXPECT_EQ(all.size(), 29);  // the settings table and the one extra stored key
    // The fallback is true, so a key that is missing or not a boolean fails here instead of
    // passing as false.
    EXPECT_FALSE(all.value(QStringLiteral("IsFastSeeking")).toBool(true));
    EXPECT_EQ(all.value(QStringLiteral("Volume")).toDouble(), 0.5);
    EXPECT_EQ(all.value(QStringLiteral("AspectRatio")).toString(), QStringLiteral("SAR"));
    EXPECT_EQ(all.value(QStringLiteral("IsGPUAccForFF")).toInt(), 1);
    EXPECT_EQ(all.value(QStringLiteral("FontSize2")).toObject().value(QStringLiteral("Helvetica")).toDouble(), 0.03);
    EXPECT_EQ(all.value(QStringLiteral("QRWTotalFdFlsData")).toString(), QString());
}

TEST_F(CliDefaultsTest, OpensArchivedRecordsAndShowsUrlsAsText) {
    const QUrl movie = QUrl::fromLocalFile(QStringLiteral("/videos/a b.mkv"));
    {
        Defaults store(storePath());
        const QVariantMap total{{QStringLiteral("ttfolder"),
                                 QVariantMap{{QStringLiteral("QRWrcplist1"),
                                              QVariantMap{{QStringLiteral("lurls"), QVariantList{movie}}}}}}};
        // The record is stored as archived bytes, so the program has to decode them to print a
        // tree.
        store.setObject(archivedDataWithRootObject(total), QStringLiteral("QRWTotalFdFlsData"));
    }
    const CliRun result = run({QStringLiteral("QRWTotalFdFlsData")});
    ASSERT_EQ(result.exitCode, 0);
    const QJsonObject shown = parsed(result.out);
    ASSERT_EQ(shown.keys(), QStringList{QStringLiteral("QRWTotalFdFlsData")});
    const QJsonValue url = shown.value(QStringLiteral("QRWTotalFdFlsData"))[QStringLiteral("ttfolder")]
                               [QStringLiteral("QRWrcplist1")][QStringLiteral("lurls")][0];
    // Comparing as QUrl rather than as text leaves open whether the space in "a b.mkv" is printed
    // encoded.
    EXPECT_EQ(QUrl(url.toString()), movie);
}

TEST_F(CliDefaultsTest, ExitStatuses) {
    // Status 0 is for a known key, 1 for an unknown one, and 2 for arguments the command does not
    // take: two keys, or an option.
    const std::vector<std::pair<QStringList, int>> cases = {
        {{QStringLiteral("Volume")}, 0},
        {{QStringLiteral("NoSuchKey")}, 1},
        {{QStringLiteral("Volume"), QStringLiteral("AutoPlay")}, 2},
        {{QStringLiteral("--all")}, 2},
    };
    for (const auto& [args, status] : cases) EXPECT_EQ(run(args).exitCode, status) << args.join(u' ').toStdString();
    // Nothing was stored in this test's folder, so the 1 is the registered value and not one from
    // the file.
    EXPECT_EQ(parsed(run({QStringLiteral("Volume")}).out), (QJsonObject{{QStringLiteral("Volume"), 1}}));
}

}  // namespace
