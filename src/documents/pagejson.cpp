#include "documents/pagejson.h"

#include "shell/stringtable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <array>
#include <cmath>
#include <span>

namespace velmora {

namespace {

const std::array<const char *, BlockKindCount> kKindNames = {
    "Paragraph", "Link", "Image", "Heading", "Email", "Line",
};

// One field of a details record: a text or a byte. `stored` is false for a
// field the document file does not keep (a heading's NewLine): it is read
// from JSON but not written.
template <typename Record>
struct Field {
    const char *name;
    QString Record::*text;
    std::uint8_t Record::*byte;
    bool stored = true;
};

template <typename Record>
constexpr Field<Record> text(const char *name, QString Record::*member)
{
    return {name, member, nullptr};
}

template <typename Record>
constexpr Field<Record> byte(const char *name, std::uint8_t Record::*member, bool stored = true)
{
    return {name, nullptr, member, stored};
}

// The fields of each record in the order the document file stores them.
template <typename Record>
std::span<const Field<Record>> fieldsOf();

template <>
std::span<const Field<TBlockPara>> fieldsOf<TBlockPara>()
{
    static const Field<TBlockPara> fields[] = {
        text("Text", &TBlockPara::Text),
        byte("Align", &TBlockPara::Align),
        byte("NewLine", &TBlockPara::NewLine),
    };
    return fields;
}

template <>
std::span<const Field<TBlockLink>> fieldsOf<TBlockLink>()
{
    static const Field<TBlockLink> fields[] = {
        text("PreText", &TBlockLink::PreText),   text("URL", &TBlockLink::URL),
        text("LinkText", &TBlockLink::LinkText), text("PostText", &TBlockLink::PostText),
        byte("Align", &TBlockLink::Align),       byte("NewLine", &TBlockLink::NewLine),
    };
    return fields;
}

template <>
std::span<const Field<TBlockImage>> fieldsOf<TBlockImage>()
{
    static const Field<TBlockImage> fields[] = {
        text("FileName", &TBlockImage::FileName), text("Height", &TBlockImage::Height),
        text("Width", &TBlockImage::Width),       text("AltText", &TBlockImage::AltText),
        text("LinkURL", &TBlockImage::LinkURL),   byte("Align", &TBlockImage::Align),
        byte("NewLine", &TBlockImage::NewLine),
    };
    return fields;
}

template <>
std::span<const Field<TBlockHeading>> fieldsOf<TBlockHeading>()
{
    static const Field<TBlockHeading> fields[] = {
        text("Size", &TBlockHeading::Size),
        text("Text", &TBlockHeading::Text),
        byte("Align", &TBlockHeading::Align),
        byte("NewLine", &TBlockHeading::NewLine, false),
    };
    return fields;
}

template <>
std::span<const Field<TBlockEmail>> fieldsOf<TBlockEmail>()
{
    static const Field<TBlockEmail> fields[] = {
        text("Address", &TBlockEmail::Address),   text("PreText", &TBlockEmail::PreText),
        text("LinkText", &TBlockEmail::LinkText), text("PostText", &TBlockEmail::PostText),
        byte("Align", &TBlockEmail::Align),       byte("NewLine", &TBlockEmail::NewLine),
    };
    return fields;
}

template <>
std::span<const Field<TBlockLine>> fieldsOf<TBlockLine>()
{
    static const Field<TBlockLine> fields[] = {
        text("Width", &TBlockLine::Width),
        text("Thickness", &TBlockLine::Thickness),
    };
    return fields;
}

// ---- reading --------------------------------------------------------------

bool readByte(const QJsonValue &value, std::uint8_t &out)
{
    if (value.isBool()) {
        out = value.toBool() ? 1 : 0;
        return true;
    }
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (number < 0 || number > 255 || std::floor(number) != number)
        return false;
    out = static_cast<std::uint8_t>(number);
    return true;
}

template <typename Record>
bool readRecord(const QJsonObject &object, Record &record, const QString &where, QString &error)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("Kind"))
            continue;
        const Field<Record> *field = nullptr;
        for (const Field<Record> &candidate : fieldsOf<Record>()) {
            if (it.key() == QLatin1String(candidate.name))
                field = &candidate;
        }
        if (!field) {
            error = QStringLiteral("%1: unknown key \"%2\"").arg(where, it.key());
            return false;
        }
        if (field->text) {
            if (!it.value().isString()) {
                error = QStringLiteral("%1: \"%2\" must be a text").arg(where, it.key());
                return false;
            }
            record.*(field->text) = it.value().toString();
        } else if (!readByte(it.value(), record.*(field->byte))) {
            error = QStringLiteral("%1: \"%2\" must be a whole number from 0 to 255")
                        .arg(where, it.key());
            return false;
        }
    }
    return true;
}

std::unique_ptr<TWebChunk> readBlock(const QJsonValue &value, int number, QString &error)
{
    QString where = QStringLiteral("block %1").arg(number);
    if (!value.isObject()) {
        error = where + QStringLiteral(": must be a JSON object");
        return nullptr;
    }
    const QJsonObject object = value.toObject();
    if (!object.contains(QLatin1String("Kind"))) {
        error = where + QStringLiteral(": \"Kind\" is missing");
        return nullptr;
    }
    const QString kindName = object.value(QLatin1String("Kind")).toString();
    const int kind = BlockKindFromName(kindName);
    if (kind < 0) {
        error = QStringLiteral("%1: unknown kind \"%2\" (one of Paragraph, Link, Image, Heading, "
                               "Email, Line)")
                    .arg(where, object.value(QLatin1String("Kind")).toVariant().toString());
        return nullptr;
    }
    where += QStringLiteral(" (%1)").arg(kindName);
    auto chunk = NewChunk(static_cast<TBlockKind>(kind));
    const bool ok = std::visit(
        [&](auto &record) { return readRecord(object, record, where, error); }, chunk->details());
    return ok ? std::move(chunk) : nullptr;
}

// ---- writing --------------------------------------------------------------

void appendJsonString(QByteArray &out, const QString &text)
{
    out += '"';
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += "\\u" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(4, '0');
            else
                out += c;
        }
    }
    out += '"';
}

template <typename Record>
void appendRecord(QByteArray &out, const Record &record)
{
    for (const Field<Record> &field : fieldsOf<Record>()) {
        if (!field.stored)
            continue;
        out += ", \"";
        out += field.name;
        out += "\": ";
        if (field.text)
            appendJsonString(out, record.*(field.text));
        else
            out += QByteArray::number(record.*(field.byte));
    }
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
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not valid JSON: %1 at offset %2")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));
    if (!document.isObject())
        return fail(QStringLiteral("the page must be a JSON object"));
    const QJsonObject object = document.object();

    page.PageTitle = LoadStr(104);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("PageTitle") || key == QLatin1String("Style")) {
            if (!it.value().isString())
                return fail(QStringLiteral("\"%1\" must be a text").arg(key));
            (key == QLatin1String("Style") ? page.Style : page.PageTitle) = it.value().toString();
        } else if (key == QLatin1String("Blocks")) {
            if (!it.value().isArray())
                return fail(QStringLiteral("\"Blocks\" must be a list of blocks"));
            const QJsonArray blocks = it.value().toArray();
            page.Blocks.reserve(blocks.size());
            for (qsizetype i = 0; i < blocks.size(); ++i) {
                auto chunk = readBlock(blocks.at(i), int(i) + 1, fault);
                if (!chunk)
                    return fail(fault);
                page.Blocks.push_back(std::move(chunk));
            }
        } else {
            return fail(QStringLiteral("unknown key \"%1\" in the page").arg(key));
        }
    }
    return true;
}

QByteArray WritePageJson(const QString &pageTitle, const QString &style,
                         const std::vector<std::unique_ptr<TWebChunk>> &blocks)
{
    QByteArray out;
    out += "{\n  \"PageTitle\": ";
    appendJsonString(out, pageTitle);
    out += ",\n  \"Style\": ";
    appendJsonString(out, style);
    out += ",\n  \"Blocks\": [";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const TWebChunk &chunk = *blocks[i];
        out += i == 0 ? "\n    {\"Kind\": \"" : ",\n    {\"Kind\": \"";
        out += kKindNames[chunk.Kind()];
        out += '"';
        std::visit([&out](const auto &record) { appendRecord(out, record); }, chunk.details());
        out += '}';
    }
    out += blocks.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace velmora
