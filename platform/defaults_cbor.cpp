/*
 * Turns a QVariant tree into CBOR bytes and back. Writing recurses through writeValue, which hands
 * containers to writeList or writeMap and gives up on the first value it cannot express. Reading
 * goes through a Decoder used for one value: readTop starts readValue, which picks a reader by
 * item type, and each reader leaves the stream just past its item. A failure at any depth travels
 * up as false or nullopt, so callers never get a partial tree. Both directions count depth from 0
 * at the root and share one limit.
 */
#include "platform/defaults_cbor.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QUrl>
#include <limits>

namespace {

// RFC 8949: a URI as a text string.
constexpr QCborTag kUriTag = QCborTag(32);

// ---- writing ----

bool writeValue(QCborStreamWriter& out, const QVariant& value, int depth);

// The length is announced before the items, so a refused item leaves an unfinished array in the
// output. That does no harm because encodeCborValue drops the buffer on failure.
bool writeList(QCborStreamWriter& out, const QVariantList& list, int depth) {
    out.startArray(quint64(list.size()));
    for (const QVariant& item : list) {
        if (!writeValue(out, item, depth + 1)) return false;
    }
    return out.endArray();
}

// One body serves QVariantMap and QVariantHash. A map is written in key order, a hash in its own
// iteration order, so equal hashes need not give equal bytes.
template <typename Map>
bool writeMap(QCborStreamWriter& out, const Map& map, int depth) {
    out.startMap(quint64(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        out.append(it.key());
        if (!writeValue(out, it.value(), depth + 1)) return false;
    }
    return out.endMap();
}

bool writeValue(QCborStreamWriter& out, const QVariant& value, int depth) {
    // The root is depth 0, so 64 containers inside one another may still hold a scalar at depth
    // 64; anything at depth 65 is refused.
    if (depth > kMaxCborNesting) return false;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: out.appendNull(); return true;
    case QMetaType::Bool: out.append(value.toBool()); return true;
    // Signed types of every width go out as one 64-bit integer, so an int does not read back as an
    // int but as a qint64.
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: out.append(value.toLongLong()); return true;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: out.append(value.toULongLong()); return true;
    case QMetaType::Float: out.append(value.toFloat()); return true;
    case QMetaType::Double: out.append(value.toDouble()); return true;
    case QMetaType::QString: out.append(value.toString()); return true;
    case QMetaType::QByteArray: out.append(value.toByteArray()); return true;
    case QMetaType::QUrl:
        // A tag is not an item of its own: it applies to whatever is appended next, so nothing may
        // come between these two calls.
        out.append(kUriTag);
        out.append(QString::fromUtf8(value.toUrl().toEncoded()));
        return true;
    case QMetaType::QStringList:
    case QMetaType::QVariantList: return writeList(out, value.toList(), depth);
    case QMetaType::QVariantMap: return writeMap(out, value.toMap(), depth);
    case QMetaType::QVariantHash: return writeMap(out, value.toHash(), depth);
    // One unsupported value, such as a QDateTime, fails the whole tree instead of being left out
    // of it.
    default: return false;
    }
}

// ---- reading ----

class Decoder {
public:
    explicit Decoder(const QByteArray& bytes) : in_(bytes), size_(bytes.size()) {}

    std::optional<QVariant> readTop() {
        std::optional<QVariant> value = readValue(0);
        // The error check comes on top of the empty result, so a value that was assembled from a
        // faulty stream is refused as well.
        if (!value || in_.lastError() != QCborError::NoError) return std::nullopt;
        // Exactly one item: trailing bytes mean the value is not what was written.
        if (in_.currentOffset() != size_) return std::nullopt;
        return value;
    }

private:
    // Reads the item the stream stands on and moves past it. After a failure the stream position
    // means nothing, so callers must return at once and not try the next item.
    std::optional<QVariant> readValue(int depth) {
        if (depth > kMaxCborNesting) return std::nullopt;
        switch (in_.type()) {
        case QCborStreamReader::UnsignedInteger: return readUnsigned();
        case QCborStreamReader::NegativeInteger: return readNegative();
        case QCborStreamReader::ByteArray: return readBytes();
        case QCborStreamReader::String: return readText();
        case QCborStreamReader::Array: return readList(depth);
        case QCborStreamReader::Map: return readMap(depth);
        case QCborStreamReader::Tag: return readTagged();
        case QCborStreamReader::SimpleType: return readSimple();
        // The writer above emits only single and double floats; a half float from another writer
        // is widened to float, which holds it exactly.
        case QCborStreamReader::Float16: return advancedWith(QVariant(float(in_.toFloat16())));
        case QCborStreamReader::Float: return advancedWith(QVariant(in_.toFloat()));
        case QCborStreamReader::Double: return advancedWith(QVariant(in_.toDouble()));
        default: return std::nullopt;
        }
    }

    // Finishes a scalar. The argument is read from the stream before this body runs, which matters
    // because next() replaces the current item.
    std::optional<QVariant> advancedWith(QVariant value) {
        if (!in_.next()) return std::nullopt;
        return value;
    }

    std::optional<QVariant> readUnsigned() {
        const quint64 n = in_.toUnsignedInteger();
        // 9223372036854775807 still becomes a qint64; 9223372036854775808 stays a quint64.
        if (n <= quint64(std::numeric_limits<qint64>::max())) return advancedWith(QVariant(qint64(n)));
        return advancedWith(QVariant(n));
    }

    std::optional<QVariant> readNegative() {
        // The reader gives the magnitude; 0 stands for -2^64.
        const quint64 magnitude = quint64(in_.toNegativeInteger());
        // The test for 0 must come first, since magnitude - 1 would wrap around there. The largest
        // magnitude accepted is 2^63, the smallest qint64.
        if (magnitude == 0 || magnitude - 1 > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        // Subtracting 1 before negating keeps the step in range: magnitude 5 gives -4 - 1 = -5,
        // and 2^63 gives the minimum without ever forming +2^63.
        return advancedWith(QVariant(-qint64(magnitude - 1) - 1));
    }

    // Also reads map keys and the text behind a URL tag. Those callers have not looked at the item
    // type, hence the check here.
    std::optional<QString> readTextItem() {
        if (!in_.isString()) return std::nullopt;
        QString text;
        auto chunk = in_.readString();
        // A string may arrive in several chunks, which are joined. The reader moves on by itself
        // when it reports the end of the string, so there is no next() call here.
        while (chunk.status == QCborStreamReader::Ok) {
            text += chunk.data;
            chunk = in_.readString();
        }
        if (chunk.status == QCborStreamReader::Error) return std::nullopt;
        return text;
    }

    std::optional<QVariant> readText() {
        std::optional<QString> text = readTextItem();
        if (!text) return std::nullopt;
        return QVariant(*text);
    }

    std::optional<QVariant> readBytes() {
        QByteArray bytes;
        auto chunk = in_.readByteArray();
        // Chunks are joined as in readTextItem, and reaching the end moves the stream on in the
        // same way.
        while (chunk.status == QCborStreamReader::Ok) {
            bytes += chunk.data;
            chunk = in_.readByteArray();
        }
        if (chunk.status == QCborStreamReader::Error) return std::nullopt;
        return QVariant(bytes);
    }

    std::optional<QVariant> readList(int depth) {
        QVariantList list;
        if (!in_.enterContainer()) return std::nullopt;
        while (in_.hasNext()) {
            std::optional<QVariant> item = readValue(depth + 1);
            if (!item) return std::nullopt;
            list.append(*item);
        }
        // hasNext() also turns false when the stream breaks, so the end of the loop alone does not
        // prove that the array was complete. Leaving the container moves past it for the caller.
        if (in_.lastError() != QCborError::NoError || !in_.leaveContainer()) return std::nullopt;
        return QVariant(list);
    }

    std::optional<QVariant> readMap(int depth) {
        QVariantMap map;
        if (!in_.enterContainer()) return std::nullopt;
        while (in_.hasNext()) {
            std::optional<QString> key = readTextItem();
            if (!key) return std::nullopt;
            std::optional<QVariant> item = readValue(depth + 1);
            if (!item) return std::nullopt;
            // When a key occurs twice, the later value replaces the earlier one. A tree written
            // from a QVariantHash comes back as a QVariantMap.
            map.insert(*key, *item);
        }
        if (in_.lastError() != QCborError::NoError || !in_.leaveContainer()) return std::nullopt;
        return QVariant(map);
    }

    std::optional<QVariant> readTagged() {
        // next() steps from the tag to the item it marks, which must then be text.
        if (in_.toTag() != kUriTag || !in_.next()) return std::nullopt;
        std::optional<QString> text = readTextItem();
        if (!text) return std::nullopt;
        // Other writers (QCborValue) put the URL text partly decoded; read it leniently.
        QUrl url(*text, QUrl::TolerantMode);
        if (!url.isValid()) return std::nullopt;
        return QVariant(url);
    }

    std::optional<QVariant> readSimple() {
        if (in_.isTrue()) return advancedWith(QVariant(true));
        if (in_.isFalse()) return advancedWith(QVariant(false));
        // Null becomes an invalid QVariant inside an engaged optional, which keeps it apart from
        // the nullopt of a failure. Other simple values, undefined among them, are refused.
        if (in_.isNull()) return advancedWith(QVariant());
        return std::nullopt;
    }

    QCborStreamReader in_;
    // Kept from construction so that readTop can compare it with the final stream offset.
    qint64 size_;
};

}  // namespace

std::optional<QByteArray> encodeCborValue(const QVariant& value) {
    QByteArray bytes;
    QCborStreamWriter out(&bytes);
    // On failure the buffer may already hold the start of a tree; it is dropped here.
    if (!writeValue(out, value, 0)) return std::nullopt;
    return bytes;
}

std::optional<QVariant> decodeCborValue(const QByteArray& bytes) {
    return Decoder(bytes).readTop();
}

QByteArray archivedDataWithRootObject(const QVariant& root) {
    // Every encoded value takes at least one byte, so an empty result can only mean failure.
    return encodeCborValue(root).value_or(QByteArray());
}

QVariant unarchiveObjectWithData(const QByteArray& data) {
    if (data.isEmpty()) return {};
    // An archived null and undecodable data both come out as an invalid QVariant; callers who must
    // tell them apart need decodeCborValue.
    return decodeCborValue(data).value_or(QVariant());
}
