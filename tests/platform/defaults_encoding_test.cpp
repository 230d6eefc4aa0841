// How stored values are encoded, decoded, read through the typed getters and
// shown as JSON.
#include "platform/defaults_cbor.h"
#include "platform/defaults_json.h"
#include "platform/defaults_values.h"

#include <QCborMap>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QUrl>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Pins down the stored form of a setting and what readers make of it, as tables of values and
// expected results. The first group checks the CBOR writer byte for byte, then the round trip,
// then what the decoder and the encoder must refuse. The second group puts one stored value
// through the integer, float, boolean and text getters. The last group checks the JSON text shown
// to a person, including archives held inside archives.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

struct EncodingCase {
    const char* name;
    QVariant value;
    QByteArray cbor;  // the exact bytes written
};

// The bytes matter: other readers (and the next version) see only them.
TEST(DefaultsCbor, WritesEachKindAsItsCborItem) {
    // CBOR keeps a negative number n as -1 - n, so -100 is written as 99, hex 63. The float and
    // the double 1.0 must differ in width, or a float setting would come back as a double. A URL
    // is text under tag 32, which keeps it apart from an ordinary string.
    const std::vector<EncodingCase> cases = {
        {"integer", QVariant(500), hex("1901f4")},
        {"negative", QVariant(qint64(-100)), hex("3863")},
        {"true", QVariant(true), hex("f5")},
        {"floatStaysSingle", QVariant(1.0f), hex("fa3f800000")},
        {"double", QVariant(1.0), hex("fb3ff0000000000000")},
        {"text", QVariant(QStringLiteral("SAR")), hex("63534152")},
        {"bytes", QVariant(QByteArray("\x01\x02", 2)), hex("420102")},
        {"urlAsTag32", QVariant(QUrl(QStringLiteral("file:///a%20b"))), hex("d8206d66696c653a2f2f2f6125323062")},
        {"map", QVariant(QVariantMap{{QStringLiteral("a"), false}}), hex("a16161f4")},
        {"list", QVariant(QVariantList{1, QVariant()}), hex("8201f6")},
    };
    for (const EncodingCase& c : cases) {
        const std::optional<QByteArray> encoded = encodeCborValue(c.value);
        ASSERT_TRUE(encoded) << c.name;
        // Comparing the hex forms makes a failure print readable bytes.
        EXPECT_EQ(encoded->toHex(), c.cbor.toHex()) << c.name;
    }
}

TEST(DefaultsCbor, ReadsBackTheSameTreeAndTypes) {
    // The two integers are the largest unsigned and the smallest signed 64-bit values, where a
    // detour through double or the wrong signedness would show. The empty byte array and the empty
    // map must also survive as themselves.
    const QVariantMap record{
        {QStringLiteral("fsize"), QVariant(quint64(std::numeric_limits<quint64>::max()))},
        {QStringLiteral("caudio"), QVariant(std::numeric_limits<qint64>::min())},
        {QStringLiteral("ctime"), QVariant(12.25)},
        {QStringLiteral("size"), QVariant(0.03f)},
        {QStringLiteral("lurls"), QVariantList{QUrl::fromLocalFile(QStringLiteral("/v/\u00e9pisode 1.mkv"))}},
        {QStringLiteral("bookmark"), QByteArray()},
        {QStringLiteral("cdelaydic"), QVariantMap{}},
    };
    const std::optional<QVariant> back = decodeCborValue(*encodeCborValue(record));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, QVariant(record));
    const QVariantMap map = back->toMap();
    // QVariant compares numbers of different types by value, so the equality above would still
    // hold if a float came back as a double. The type checks catch that.
    EXPECT_EQ(map.value(QStringLiteral("size")).typeId(), QMetaType::Float);
    EXPECT_EQ(map.value(QStringLiteral("ctime")).typeId(), QMetaType::Double);
    EXPECT_EQ(map.value(QStringLiteral("fsize")).typeId(), QMetaType::ULongLong);
    EXPECT_EQ(map.value(QStringLiteral("caudio")).typeId(), QMetaType::LongLong);
}

TEST(DefaultsCbor, ReadsArchivesThatQCborValueWrote) {
    // Qt's own CBOR writer produces this archive, so the decoder is tested on input that
    // encodeCborValue had no part in.
    QCborMap map;
    map.insert(QStringLiteral("absolute"), QCborValue(QUrl::fromLocalFile(QStringLiteral("/v/a b \u00e9.mkv"))));
    map.insert(QStringLiteral("n"), 3);
    const QVariant back = unarchiveObjectWithData(QCborValue(map).toCbor());
    EXPECT_EQ(back.toMap().value(QStringLiteral("absolute")).toUrl(),
              QUrl::fromLocalFile(QStringLiteral("/v/a b \u00e9.mkv")));
    // An int goes in and a qint64 comes out, the type in which decoded integers arrive.
    EXPECT_EQ(back.toMap().value(QStringLiteral("n")), QVariant(qint64(3)));
}

// Each 0x81 opens an array of one item, and the integer 1 sits innermost: nested(2) is 81 81 01,
// or [[1]].
QByteArray nested(int depth) {
    return QByteArray(depth, '\x81') + QByteArray("\x01", 1);
}

TEST(DefaultsCbor, RefusesWhatItDidNotWrite) {
    // Some rows are not complete single items, such as an array header for three items followed by
    // one, or two integers in a row. Others are valid CBOR outside the accepted subset, such as a
    // map with an integer key. "negativeBelowInt64" stands for -2^64, which no qint64 can hold.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"breakByte", hex("ff")},
        {"textCutShort", hex("6a616263")},
        {"arrayCutShort", hex("8301")},
        {"trailingBytes", hex("0101")},
        {"integerMapKey", hex("a10102")},
        {"unknownTag", hex("c11a514b67b0")},
        {"tag32OverBytes", hex("d8204161")},
        {"undefined", hex("f7")},
        {"negativeBelowInt64", hex("3bffffffffffffffff")},
        {"tooDeep", nested(kMaxCborNesting + 1)},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(decodeCborValue(bytes)) << name;
        // The archive reader reports the same failures as an invalid QVariant instead of an empty
        // optional.
        EXPECT_FALSE(unarchiveObjectWithData(bytes).isValid()) << name;
    }
    // The limit itself is still accepted, so the "tooDeep" row above fails by exactly one level.
    EXPECT_TRUE(decodeCborValue(nested(kMaxCborNesting)));
}

TEST(DefaultsCbor, RefusesToWriteWhatItCouldNotRead) {
    QVariant deep = 1;
    // The loop runs kMaxCborNesting + 1 times, which makes one list more than the decoder would
    // open.
    for (int i = 0; i <= kMaxCborNesting; ++i) deep = QVariantList{deep};
    EXPECT_FALSE(encodeCborValue(deep));
    EXPECT_FALSE(encodeCborValue(QVariant::fromValue(QSize(1, 1))));
    // A refused archive is an empty byte array, so a caller can test for it before storing
    // anything.
    EXPECT_TRUE(archivedDataWithRootObject(QVariant::fromValue(QSize(1, 1))).isEmpty());
}

// ---- the typed getters ----

struct TypedCase {
    const char* name;
    QVariant stored;
    qint64 integer;
    float real;
    bool boolean;
    QString text;
};

TEST(DefaultsTypedReads, IntegersBooleansAndTextsAreInterchangeable) {
    // Fractions are cut towards zero, so -2.7 reads as -2, and 1e300 is held at the largest value
    // of the asked type. Text is trimmed for its number but returned with its spaces. Truth is
    // decided apart from the integer: 0.03 reads as integer 0 yet is true, and so is "YES". Maps
    // and byte arrays give zero, false and a null text.
    const std::vector<TypedCase> cases = {
        {"true", true, 1, 1.0f, true, QStringLiteral("1")},
        {"false", false, 0, 0.0f, false, QStringLiteral("0")},
        {"one", qint64(1), 1, 1.0f, true, QStringLiteral("1")},
        {"zero", qint64(0), 0, 0.0f, false, QStringLiteral("0")},
        {"negative", qint64(-100), -100, -100.0f, true, QStringLiteral("-100")},
        {"floatFraction", 0.03f, 0, 0.03f, true, QStringLiteral("0.03")},
        {"negativeFloat", -2.7f, -2, -2.7f, true, QStringLiteral("-2.7")},
        {"double", 2.5, 2, 2.5f, true, QStringLiteral("2.5")},
        {"hugeDouble", 1e300, std::numeric_limits<qint64>::max(), std::numeric_limits<float>::max(), true,
         QStringLiteral("1e+300")},
        {"textNumber", QStringLiteral(" 42 "), 42, 42.0f, true, QStringLiteral(" 42 ")},
        {"textFraction", QStringLiteral("1.5"), 1, 1.5f, true, QStringLiteral("1.5")},
        {"textYes", QStringLiteral("YES"), 0, 0.0f, true, QStringLiteral("YES")},
        {"textWord", QStringLiteral("SAR"), 0, 0.0f, false, QStringLiteral("SAR")},
        {"absent", QVariant(), 0, 0.0f, false, QString()},
        {"map", QVariantMap{{QStringLiteral("a"), 1}}, 0, 0.0f, false, QString()},
        {"data", QByteArray("1"), 0, 0.0f, false, QString()},
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(integerFromValue(c.stored), c.integer) << c.name;
        EXPECT_EQ(floatFromValue(c.stored), c.real) << c.name;
        EXPECT_EQ(boolFromValue(c.stored), c.boolean) << c.name;
        EXPECT_EQ(stringFromValue(c.stored), c.text) << c.name;
    }
}

// There is no conversion between text and bytes here, and a list is not taken for a dictionary. A
// QVariantHash is accepted as a dictionary just like a map.
TEST(DefaultsTypedReads, DataAndDictionariesOnlyFromTheirOwnKind) {
    EXPECT_EQ(dataFromValue(QByteArray("ab")), QByteArray("ab"));
    EXPECT_TRUE(dataFromValue(QStringLiteral("ab")).isEmpty());
    EXPECT_EQ(dictionaryFromValue(QVariantHash{{QStringLiteral("k"), 1}}).value(QStringLiteral("k")), 1);
    EXPECT_TRUE(dictionaryFromValue(QVariantList{1}).isEmpty());
}

// ---- the JSON view ----

QString json(const QVariant& value) {
    const QJsonValue shown = jsonFromStoredValue(value);
    // A QJsonDocument holds an array or an object, so the value is wrapped in a one-item array and
    // the outer brackets are cut off again: [null] becomes null.
    return QString::fromUtf8(QJsonDocument(QJsonArray{shown}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

TEST(DefaultsJson, ShowsArchivesAsTheirTreeAndOtherDataAsBase64) {
    // This archive goes inside another archive, and the expected text shows it opened as a tree
    // rather than as base64.
    const QByteArray bookmark = archivedDataWithRootObject(QVariantMap{{QStringLiteral("path"), QStringLiteral("/v")}});
    const QVariantMap total{
        {QStringLiteral("ttfile"),
         QVariantMap{{QStringLiteral("/v/a.mkv"), QVariantMap{{QStringLiteral("ctime"), 12.5},
                                                              {QStringLiteral("cdone"), true},
                                                              {QStringLiteral("bookmark"), bookmark}}}}},
        {QStringLiteral("lurls"), QVariantList{QUrl::fromLocalFile(QStringLiteral("/v/a.mkv"))}},
    };
    // Map keys come out sorted, whatever order they were written in. The float 0.03 must be shown
    // as 0.03 and not with the digits it gains when widened to double. The largest unsigned value
    // is rounded, because JSON numbers pass through a double here.
    const std::vector<std::pair<QVariant, QString>> cases = {
        {archivedDataWithRootObject(total),
         QStringLiteral(R"({"lurls":["file:///v/a.mkv"],"ttfile":{"/v/a.mkv":{"bookmark":{"path":"/v"},)"
                        R"("cdone":true,"ctime":12.5}}})")},
        {QByteArray(), QStringLiteral(R"("")")},
        {QByteArray("\x01", 1), QStringLiteral(R"("AQ==")")},  // one CBOR integer, not an archive
        {QByteArray("\xff\x00", 2), QStringLiteral(R"("/wA=")")},
        {0.03f, QStringLiteral("0.03")},
        {QVariant(quint64(std::numeric_limits<quint64>::max())), QStringLiteral("18446744073709552000")},
        {QVariant(qint64(-100)), QStringLiteral("-100")},
        {QVariant(), QStringLiteral("null")},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(json(value), expected) << expected.toStdString();
}

TEST(DefaultsJson, StopsOpeningArchivesNestedWithoutEnd) {
    QByteArray data = archivedDataWithRootObject(QVariantList{1});
    // Every round puts the previous archive, as bytes, into a new list and archives that, so
    // opening them all would give more than 40 levels.
    for (int i = 0; i < 40; ++i) data = archivedDataWithRootObject(QVariantList{data});
    const QString shown = json(data);
    // The quote after the brackets shows that the next archive was left as a base64 string once
    // the limit was reached.
    EXPECT_TRUE(shown.startsWith(QLatin1String("[[[[[[[[\""))) << shown.left(40).toStdString();
}

}  // namespace
