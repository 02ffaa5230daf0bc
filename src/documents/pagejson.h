#pragma once
// A page as JSON, for the companion's commands:
//
//   {"PageTitle": "...", "Style": "...",
//    "Blocks": [{"Kind": "Paragraph", "Text": "...", "Align": 2, "NewLine": 1}, ...]}
//
// Block keys are the field names forEachField gives (model/blockfields.h);
// Kind is one of Paragraph, Link, Image, Heading, Email, Line. Texts are
// JSON strings, Align and NewLine integers 0 to 255 (NewLine also true or
// false). On reading, a missing field keeps the value of a new block of its
// kind, a missing title is the default page title and a missing style is ""
// (none); an unknown key or kind is an error. Writing gives exactly the
// fields a document file stores for each block, in the document's order,
// one block per line.

#include "documents/packedblocks.h"
#include "model/webchunk.h"

#include <memory>
#include <QByteArray>
#include <QString>
#include <vector>

namespace velmora {

struct JsonPage {
    QString PageTitle;
    QString Style;
    std::vector<std::unique_ptr<TWebChunk>> Blocks;
};

// The JSON name of a block kind ("Paragraph" ...), or "" outside 0..5.
QString BlockKindName(int kind);
// The kind of a JSON name, or -1. The comparison is exact.
int BlockKindFromName(const QString &name);

// Reads a page. On failure returns false, leaves `page` empty and, when
// given, fills `error` with a sentence naming the fault (the block by its
// number from 1, the key by its name).
bool ReadPageJson(const QByteArray &json, JsonPage &page, QString *error = nullptr);

// A page with its blocks packed, for pages too large to hold as objects.
struct PackedJsonPage {
    QString PageTitle;
    QString Style;
    PackedBlocks Blocks;
};

// Reads a page as the other form does, with the same answers and the same
// messages, into about the size of its texts.
bool ReadPageJson(const QByteArray &json, PackedJsonPage &page, QString *error = nullptr);

// The page as JSON text (UTF-8, ending with a line break).
QByteArray WritePageJson(const QString &pageTitle, const QString &style,
                         const std::vector<std::unique_ptr<TWebChunk>> &blocks);

// The same text written out piece by piece: the head, each block in page
// order, then the tail.
void AppendPageJsonHead(QByteArray &out, const QString &pageTitle, const QString &style);
void AppendPageJsonBlock(QByteArray &out, const TWebChunk &chunk, bool first);
void AppendPageJsonTail(QByteArray &out, bool noBlocks);

}  // namespace velmora
