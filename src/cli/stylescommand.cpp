// velmora-cli styles FILE            prints the style file as JSON
// velmora-cli styles FILE --write    writes the file from JSON on stdin
//
//   [{"Name": "Ocean", "Background": "backgrnd\\waves.jpg", "BgColor": 16777215,
//     "TextColor": 0, "LinkColor": 16711680, "ActiveColor": 255, "VisitedColor": 33023}]
//
// Colours are Windows colour values (red in the lowest byte). On writing, a
// colour may also be given as a colour text ("clWhite", "$000080ff"); a
// missing field is empty or 0, an unknown key is an error.
#include "cli/clicommand.h"
#include "cli/clijson.h"
#include "cli/jsoninput.h"
#include "styles/stylefile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::cli {

// Has external linkage so the usage line can be printed from outside this file too.
extern const char StylesUsage[] = "usage: velmora-cli styles FILE [--write < STYLES.json]\n";

namespace {

// Pairs a JSON key with a pointer to the TStyleChunk member it fills, so that reading and writing
// share one table.
struct ColourField {
    const char *key;
    quint32 TStyleChunk::*field;
};

// Gives the order in which the colour keys follow Name and Background in the printed JSON.
const ColourField kColourFields[] = {
    {"BgColor", &TStyleChunk::BgColor},           {"TextColor", &TStyleChunk::TextColor},
    {"LinkColor", &TStyleChunk::LinkColor},       {"ActiveColor", &TStyleChunk::ActiveColor},
    {"VisitedColor", &TStyleChunk::VisitedColor},
};

// Builds the JSON text by hand, so keys always come out as Name, Background, then the table's
// order, with colours as unsigned decimals. An empty list gives "[]\n"; one style gives "[\n
// {…}\n]\n".
QString stylesToJson(const QList<TStyleChunk> &styles)
{
    QString json = QStringLiteral("[");
    for (qsizetype i = 0; i < styles.size(); ++i) {
        const TStyleChunk &style = styles[i];
        json += i == 0 ? QStringLiteral("\n  {") : QStringLiteral(",\n  {");
        json += QStringLiteral("\"Name\": %1, \"Background\": %2")
                    .arg(JsonString(style.Name), JsonString(style.Background));
        for (const ColourField &colour : kColourFields)
            json += QStringLiteral(", \"%1\": %2").arg(QLatin1String(colour.key)).arg(style.*colour.field);
        json += u'}';
    }
    json += styles.isEmpty() ? QStringLiteral("]\n") : QStringLiteral("\n]\n");
    return json;
}

// A string goes through TextToColor. A number must be whole and within 0 to 4294967295, so
// 16777215 passes while 1.5, -1 and 4294967296 fail. On failure `colour` keeps its old value.
bool colourFromJson(const QJsonValue &value, quint32 &colour)
{
    if (value.isString()) {
        const std::optional<quint32> parsed = TextToColor(value.toString());
        if (parsed)
            colour = *parsed;
        return parsed.has_value();
    }
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number > 4294967295.0 || number != std::floor(number))
        return false;
    colour = quint32(number);
    return true;
}

// Appends to `styles`. On a failure, the styles before the faulty one stay appended, and `why`
// names the faulty one counting from 1.
bool stylesFromJson(const QByteArray &bytes, QList<TStyleChunk> &styles, QString &why)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        why = QStringLiteral("not JSON: %1 at offset %2")
                  .arg(parseError.errorString())
                  .arg(parseError.offset);
        return false;
    }
    if (!document.isArray()) {
        why = QStringLiteral("the styles must be a JSON array");
        return false;
    }
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString where = QStringLiteral("style %1").arg(i + 1);
        if (!array[i].isObject()) {
            why = where + QStringLiteral(" is not an object");
            return false;
        }
        const QJsonObject object = array[i].toObject();
        TStyleChunk style;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString key = it.key();
            if (key == QLatin1String("Name") || key == QLatin1String("Background")) {
                if (!it.value().isString()) {
                    why = QStringLiteral("%1: \"%2\" must be a text").arg(where, key);
                    return false;
                }
                (key == QLatin1String("Name") ? style.Name : style.Background) = it.value().toString();
                continue;
            }
            // Keys must match a table entry exactly, with case counting, so "bgcolor" is an
            // unknown key.
            const auto colour
                = std::find_if(std::begin(kColourFields), std::end(kColourFields),
                               [&key](const ColourField &c) { return key == QLatin1String(c.key); });
            if (colour == std::end(kColourFields)) {
                why = QStringLiteral("%1: unknown key \"%2\"").arg(where, key);
                return false;
            }
            // Writes straight into the style's member through the pointer held in the table.
            if (!colourFromJson(it.value(), style.*(colour->field))) {
                why = QStringLiteral("%1: \"%2\" is not a colour").arg(where, key);
                return false;
            }
        }
        styles.append(style);
    }
    return true;
}

}  // namespace

int RunStyles(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const bool write = args.size() == 2 && args[1] == QLatin1String("--write");
    // Accepts FILE or FILE --write only. A FILE starting with '-' is refused, so "styles --write"
    // prints the usage line instead of taking the flag as a path.
    if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && !write) || args[0].startsWith(u'-')) {
        err << StylesUsage;
        return ExitUsage;
    }
    const QString path = args[0];
    if (write) {
        QFile in;
        // Wraps the C standard input stream in a QFile, so that ReadJsonInput can read it as a
        // device.
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err << "velmora-cli styles: cannot read the standard input\n";
            return ExitFailure;
        }
        QByteArray json;
        QString why;
        if (!ReadJsonInput(in, QStringLiteral("the standard input"), json, why)) {
            err << "velmora-cli styles: " << why << '\n';
            return ExitFailure;
        }
        QList<TStyleChunk> styles;
        if (!stylesFromJson(json, styles, why)) {
            err << "velmora-cli styles: " << why << '\n';
            return ExitFailure;
        }
        // The file is written only after the whole input has parsed, so bad JSON leaves the
        // existing file untouched.
        if (!WriteStylesToFile(path, styles, &why)) {
            err << "velmora-cli styles: " << why << '\n';
            return ExitFailure;
        }
        return ExitOk;
    }

    const StyleLoadResult result = LoadStyles(path);
    // Any stop reason fails the command, and no partial JSON is printed.
    if (result.Stop != StyleLoadStop::None) {
        err << "velmora-cli styles: " << path << ": " << result.Error << '\n';
        return ExitFailure;
    }
    out << stylesToJson(result.Styles);
    return ExitOk;
}

}  // namespace velmora::cli
