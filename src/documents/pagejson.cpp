/*
 * Reads and writes a page as JSON. Reading parses the whole text into a Qt JSON tree. It then
 * checks each top-level key and, through readBlock and readRecord, each block's Kind and its other
 * keys against the fields forEachField gives for that kind. It stops at the first fault with a
 * message from the string table. Writing builds the text by hand and escapes strings itself;
 * WritePageJson is made of the Head, Block and Tail pieces, so writing at once or block by block
 * gives the same bytes.
 */
#include "documents/pagejson.h"

#include "base/stringtable.h"
#include "model/blockfields.h"

#include <array>
#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace velmora {

namespace {

// A name's index is the kind number: reading passes it to NewChunk and writing looks the name up
// by chunk.Kind(), so both sides agree.
const std::array<const char *, BlockKindCount> kKindNames = {
    "Paragraph", "Link", "Image", "Heading", "Email", "Line",
};

// ---- reading --------------------------------------------------------------

// Reads a field's value; false when the JSON value does not fit the field.
bool readJsonValue(const QJsonValue &value, QString &field)
{
    if (!value.isString())
        return false;
    field = value.toString();
    return true;
}

bool readJsonValue(const QJsonValue &value, std::uint8_t &field)
{
    // JSON true and false become 1 and 0, as NewLine allows.
    if (value.isBool()) {
        field = value.toBool() ? 1 : 0;
        return true;
    }
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // Only whole numbers 0 to 255 fit: 3.0 is stored as 3, while -1, 256 and 2.5 are refused.
    if (number < 0 || number > 255 || std::floor(number) != number)
        return false;
    field = static_cast<std::uint8_t>(number);
    return true;
}

// What a field's value must be, for the error.
QString expectedValue(const QString &)
{
    // Overload resolution on the field's type picks the wording, so the generic lambda in
    // readRecord needs no type test.
    return LoadStr(9070);
}

QString expectedValue(std::uint8_t)
{
    return LoadStr(9071);
}

// Fills the record from the block's keys; each key other than Kind must
// name a field of the block's kind.
bool readRecord(const QJsonObject &object, TWebChunk::Details &record, const QString &where, QString &error)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("Kind"))
            continue;
        bool known = false;
        bool fits = true;
        // forEachField visits every field of this kind; a key matching none of their names stays
        // unknown, which also refuses a field that belongs to another kind.
        forEachField(record, [&](const char *name, StoredAs, auto &field) {
            if (known || it.key() != QLatin1String(name))
                return;
            known = true;
            fits = readJsonValue(it.value(), field);
            if (!fits)
                error = LoadStr(9072).arg(where, it.key(), expectedValue(field));
        });
        if (!known) {
            error = LoadStr(9073).arg(where, it.key());
            return false;
        }
        if (!fits)
            return false;
    }
    return true;
}

std::unique_ptr<TWebChunk> readBlock(const QJsonValue &value, int number, QString &error)
{
    QString where = LoadStr(9074).arg(number);
    if (!value.isObject()) {
        error = LoadStr(9075).arg(where);
        return nullptr;
    }
    const QJsonObject object = value.toObject();
    if (!object.contains(QLatin1String("Kind"))) {
        error = LoadStr(9076).arg(where);
        return nullptr;
    }
    // A Kind that is not a string reads as an empty name, which matches no kind; the message below
    // shows its raw value through toVariant instead.
    const QString kindName = object.value(QLatin1String("Kind")).toString();
    const int kind = BlockKindFromName(kindName);
    if (kind < 0) {
        error = LoadStr(9077).arg(where, object.value(QLatin1String("Kind")).toVariant().toString());
        return nullptr;
    }
    where += QStringLiteral(" (%1)").arg(kindName);
    auto chunk = NewChunk(static_cast<TBlockKind>(kind));
    if (!readRecord(object, chunk->details(), where, error))
        return nullptr;
    return chunk;
}

// ---- writing --------------------------------------------------------------

void appendJson(QByteArray &out, const QString &text)
{
    out += '"';
    // Escaping works on UTF-8 bytes; bytes of multibyte characters are 0x80 or above, so the
    // unsigned cast below keeps them unchanged even where char is signed.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += "\\u" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(4, '0');
            else
                out += c;
        }
    }
    out += '"';
}

void appendJson(QByteArray &out, std::uint8_t byte)
{
    out += QByteArray::number(byte);
}

// The fields a document stores, in its order.
void appendRecord(QByteArray &out, const TWebChunk::Details &record)
{
    forEachField(record, [&out](const char *name, StoredAs storedAs, const auto &field) {
        // Fields a document file does not store are left out, so the JSON holds exactly the stored
        // ones.
        if (storedAs == StoredAs::Nothing)
            return;
        out += ", \"";
        out += name;
        out += "\": ";
        appendJson(out, field);
    });
}

}  // namespace

QString BlockKindName(int kind)
{
    return kind >= 0 && kind < BlockKindCount ? QString::fromLatin1(kKindNames[kind]) : QString();
}

int BlockKindFromName(const QString &name)
{
    for (int kind = 0; kind < BlockKindCount; ++kind) {
        if (name == QLatin1String(kKindNames[kind]))
            return kind;
    }
    return -1;
}

bool ReadPageJson(const QByteArray &json, JsonPage &page, QString *error)
{
    // Starts from an empty page so nothing of the caller's earlier page survives.
    page = JsonPage();
    QString fault;
    const auto fail = [&](const QString &why) {
        page = JsonPage();
        if (error)
            *error = why;
        return false;
    };

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // The message carries Qt's parse error text and the byte offset where parsing stopped.
    if (parseError.error != QJsonParseError::NoError)
        return fail(LoadStr(9078).arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return fail(LoadStr(9079));
    const QJsonObject object = document.object();

    // Set before the keys are read, so a page without PageTitle keeps the default title; Style
    // simply stays empty.
    page.PageTitle = LoadStr(104);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("PageTitle") || key == QLatin1String("Style")) {
            if (!it.value().isString())
                return fail(LoadStr(9080).arg(key));
            (key == QLatin1String("Style") ? page.Style : page.PageTitle) = it.value().toString();
        } else if (key == QLatin1String("Blocks")) {
            if (!it.value().isArray())
                return fail(LoadStr(9081));
            const QJsonArray blocks = it.value().toArray();
            page.Blocks.reserve(blocks.size());
            for (qsizetype i = 0; i < blocks.size(); ++i) {
                // Blocks are numbered from 1 for messages, and the first bad block ends the read.
                auto chunk = readBlock(blocks.at(i), int(i) + 1, fault);
                if (!chunk)
                    return fail(fault);
                page.Blocks.push_back(std::move(chunk));
            }
        } else {
            return fail(LoadStr(9082).arg(key));
        }
    }
    return true;
}

void AppendPageJsonHead(QByteArray &out, const QString &pageTitle, const QString &style)
{
    out += "{\n  \"PageTitle\": ";
    appendJson(out, pageTitle);
    out += ",\n  \"Style\": ";
    appendJson(out, style);
    out += ",\n  \"Blocks\": [";
}

void AppendPageJsonBlock(QByteArray &out, const TWebChunk &chunk, bool first)
{
    out += first ? "\n    {\"Kind\": \"" : ",\n    {\"Kind\": \"";
    out += kKindNames[chunk.Kind()];
    out += '"';
    appendRecord(out, chunk.details());
    out += '}';
}

void AppendPageJsonTail(QByteArray &out, bool noBlocks)
{
    // With no blocks the array closes on the same line, giving "Blocks": [] .
    out += noBlocks ? "]\n}\n" : "\n  ]\n}\n";
}

QByteArray WritePageJson(const QString &pageTitle, const QString &style,
                         const std::vector<std::unique_ptr<TWebChunk>> &blocks)
{
    QByteArray out;
    AppendPageJsonHead(out, pageTitle, style);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        AppendPageJsonBlock(out, *blocks[i], i == 0);
    AppendPageJsonTail(out, blocks.empty());
    return out;
}

}  // namespace velmora
