// The settings table: a fresh store answers every key with its registered value
// through the getter its readers use, and nothing else.
#include "app/settings.h"
#include "platform/defaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Names the Defaults getter a row is read through; readAs maps each value to one call.
enum class Read { Text, Integer, Float, Boolean, Data, Dictionary };

struct SettingCase {
    const char* key;
    Read read;
    QVariant expected;
};

// Lists the complete set of registered settings, not a sample: the first test compares these keys
// with allKeys(), so a setting added to or dropped from the registration needs the same change
// here. The table is built on the first call and then shared.
const std::vector<SettingCase>& settingTable() {
    static const std::vector<SettingCase> table = {
        {"FontName", Read::Text, QStringLiteral("Helvetica")},
        {"IsFontBold2", Read::Dictionary, QVariantMap{{QStringLiteral("Helvetica"), false}}},
        {"FontSize2", Read::Dictionary, QVariantMap{{QStringLiteral("Helvetica"), 0.03f}}},
        {"CaptionSpacing2", Read::Dictionary, QVariantMap{{QStringLiteral("Helvetica"), 1.0f}}},
        {"CaptionMargin2", Read::Dictionary, QVariantMap{{QStringLiteral("Helvetica"), 0.1f}}},
        {"IsGPUAccForFF", Read::Integer, 1},
        {"Is10bitModeForFF", Read::Integer, 1},
        {"Volume", Read::Float, 1.0f},
        {"IsShowInspector", Read::Boolean, false},
        {"IsShowPlaylist", Read::Boolean, false},
        {"MainWindowFrameMono", Read::Text, QStringLiteral(" ")},
        {"MainWindowFrameDual", Read::Text, QStringLiteral(" ")},
        {"InspectorWindowFrameMono", Read::Text, QStringLiteral(" ")},
        {"InspectorWindowFrameDual", Read::Text, QStringLiteral(" ")},
        {"PlaylistWindowFrameMono", Read::Text, QStringLiteral(" ")},
        {"PlaylistWindowFrameDual", Read::Text, QStringLiteral(" ")},
        {"AutoPlay", Read::Integer, 1},
        {"AspectRatio", Read::Text, QStringLiteral("SAR")},
        {"Awesome", Read::Integer, 0},
        {"AnotherDefaultColor", Read::Integer, 0},
        {"TextEncodingPopUpItem2", Read::Integer, 3},
        {"IsShowMessage", Read::Boolean, true},
        {"IsFastSeeking", Read::Boolean, false},
        {"DecodingPopUpItem", Read::Integer, 1},
        {"WhereURLData", Read::Data, QByteArray()},
        {"QRWRecentIsFolder", Read::Boolean, false},
        {"QRWRecentFdFlsData", Read::Data, QByteArray()},
        {"QRWTotalFdFlsData", Read::Data, QByteArray()},
    };
    return table;
}

// Reads through the typed getter instead of objectForKey, so a row also checks the conversion that
// getter makes. The result is wrapped in a QVariant to give all getters one return type.
QVariant readAs(const Defaults& store, const QString& key, Read read) {
    switch (read) {
    case Read::Text: return store.stringForKey(key);
    case Read::Integer: return store.integerForKey(key);
    case Read::Float: return store.floatForKey(key);
    case Read::Boolean: return store.boolForKey(key);
    case Read::Data: return store.dataForKey(key);
    case Read::Dictionary: return store.dictionaryForKey(key);
    }
    return {};
}

// Rows written with a plain int are compared as 64-bit integers, so the width of the getter's
// return type does not matter: an expected 1 matches a 1 of either width. Other rows, floats and
// maps among them, use QVariant's own equality.
bool sameValue(const QVariant& read, const QVariant& expected) {
    if (expected.typeId() == QMetaType::Int) return read.toLongLong() == expected.toLongLong();
    return read == expected;
}

TEST(SettingsTable, AFreshStoreAnswersEveryKeyWithItsDefault) {
    QTemporaryDir dir;
    Defaults store(dir.filePath(QStringLiteral("settings.sqlite3")));
    registerSettingDefaults(store);
    QStringList keys;
    for (const SettingCase& c : settingTable()) {
        const QVariant read = readAs(store, QString::fromLatin1(c.key), c.read);
        EXPECT_TRUE(sameValue(read, c.expected)) << c.key << " reads " << read.toString().toStdString();
        keys.append(QString::fromLatin1(c.key));
    }
    // The table is not in key order, while the comparison with allKeys() is by position. Sorting
    // moves AnotherDefaultColor, for one, ahead of FontName.
    keys.sort();
    EXPECT_EQ(store.allKeys(), keys);
    // Registered values must answer reads without being written: after each key has been read, the
    // file still holds none.
    EXPECT_TRUE(store.storedKeys().isEmpty());
}

// Checks the stored type and not just the number, since a literal without its f suffix would
// register a double in place of a float.
TEST(SettingsTable, PerFontValuesAreSingleFloats) {
    const QVariantMap size = registeredSettingDefaults().value(QStringLiteral("FontSize2")).toMap();
    EXPECT_EQ(size.value(QStringLiteral("Helvetica")).typeId(), QMetaType::Float);
    EXPECT_EQ(registeredSettingDefaults().value(QStringLiteral("Volume")).typeId(), QMetaType::Float);
}

TEST(SettingsTable, DecodingModeFollowsTheStoreAndTakesBooleans) {
    QTemporaryDir dir;
    Defaults store(dir.filePath(QStringLiteral("settings.sqlite3")));
    registerSettingDefaults(store);
    // The invalid QVariant stands for no choice by the user, so the registered default of 1 must
    // decide and give kFFDecodingMode. The booleans must act like numbers: true gives the same
    // mode as that default, false the same mode as 0.
    const std::vector<std::pair<QVariant, int>> cases = {
        {QVariant(), kFFDecodingMode}, {0, kNativeDecodingMode}, {true, kFFDecodingMode}, {false, kNativeDecodingMode},
    };
    for (const auto& [stored, mode] : cases) {
        store.setObject(stored, QStringLiteral("DecodingPopUpItem"));
        EXPECT_EQ(currentDecodingMode(store), mode) << stored.toString().toStdString();
    }
}

TEST(SettingsTable, TheStandardStoreAnswersTheDecodingMode) {
    // The standard store is shared by the whole process, and currentDecodingMode() without an
    // argument must read this same object.
    Defaults& store = Defaults::standard();
    registerSettingDefaults(store);
    store.setObject(0, QStringLiteral("DecodingPopUpItem"));
    EXPECT_EQ(currentDecodingMode(), kNativeDecodingMode);
    // Removing the key brings the registered default back into force, and it also leaves no stored
    // mode behind for later users of the shared store.
    store.removeObjectForKey(QStringLiteral("DecodingPopUpItem"));
    EXPECT_EQ(currentDecodingMode(), kFFDecodingMode);
}

}  // namespace
