/*
 * Creates blank and default blocks, and maps palette brick names to block kinds. blank builds an
 * empty record of the given kind. NewChunk fills in defaults for links, images, headings and
 * lines, and its second form also sets NewLine on each record type that has one. The brick names
 * are listed in kind order, so a kind's index picks its name and the reverse.
 */
#include "model/webchunk.h"

#include <array>

namespace velmora {

namespace {

const std::array<QString, BlockKindCount> &brickNames()
{
    static const std::array<QString, BlockKindCount> names = {
        QStringLiteral("imgBrPara"),    QStringLiteral("imgBrLink"),  QStringLiteral("imgBrImage"),
        QStringLiteral("imgBrHeading"), QStringLiteral("imgBrEmail"), QStringLiteral("imgBrLine"),
    };
    return names;
}

}  // namespace

std::unique_ptr<TWebChunk> TWebChunk::blank(TBlockKind kind)
{
    switch (kind) {
    case bkPara:
        return std::make_unique<TWebChunk>(TBlockPara{});
    case bkLink:
        return std::make_unique<TWebChunk>(TBlockLink{});
    case bkImage:
        return std::make_unique<TWebChunk>(TBlockImage{});
    case bkHeading:
        return std::make_unique<TWebChunk>(TBlockHeading{});
    case bkEmail:
        return std::make_unique<TWebChunk>(TBlockEmail{});
    case bkLine:
        return std::make_unique<TWebChunk>(TBlockLine{});
    }
    // Reached only for a value outside the enumerated kinds; the caller gets null.
    return nullptr;
}

std::unique_ptr<TWebChunk> NewChunk(TBlockKind kind)
{
    auto chunk = TWebChunk::blank(kind);
    if (!chunk)
        return chunk;
    if (auto *link = chunk->Link())
        link->URL = DefaultURL;
    if (auto *image = chunk->Image())
        image->LinkURL = DefaultURL;
    if (auto *heading = chunk->Heading())
        heading->Size = DefaultHeadingSize;
    if (auto *line = chunk->Line())
        line->Thickness = DefaultLineThickness;
    return chunk;
}

std::unique_ptr<TWebChunk> NewChunk(TBlockKind kind, bool newLineAfter)
{
    auto chunk = NewChunk(kind);
    if (!chunk)
        return chunk;
    const std::uint8_t newLine = newLineAfter ? 1 : 0;
    std::visit(
        [newLine](auto &record) {
            // The requires check lets this compile for every record type and skips any type
            // without a NewLine member.
            if constexpr (requires { record.NewLine; })
                record.NewLine = newLine;
        },
        chunk->details());
    return chunk;
}

int KindOfPalette(const QString &brickName)
{
    const auto &names = brickNames();
    for (int kind = 0; kind < BlockKindCount; ++kind) {
        if (names[kind] == brickName)
            return kind;
    }
    // -1 marks a name that belongs to no palette brick.
    return -1;
}

QString PaletteBrickName(int kind)
{
    return kind >= 0 && kind < BlockKindCount ? brickNames()[kind] : QString();
}

}  // namespace velmora
