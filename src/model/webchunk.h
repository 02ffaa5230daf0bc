#pragma once
// One block of the page: its kind, the HTML fragment the generator last
// made of it, and exactly one details record, the one of its kind. The
// picture a brick shows is derived from the kind by the canvas.

#include "model/blockrecords.h"

#include <memory>
#include <QString>
#include <variant>

namespace velmora {

class TWebChunk
{
public:
    using Details = std::variant<TBlockPara, TBlockLink, TBlockImage, TBlockHeading, TBlockEmail, TBlockLine>;

    // A block of `kind` with every string empty and every byte 0 (no
    // defaults: the document reader fills it from the file).
    static std::unique_ptr<TWebChunk> blank(TBlockKind kind);

    TBlockKind Kind() const { return static_cast<TBlockKind>(m_details.index()); }

    // The block's fragment, refreshed by every generation; never saved.
    QString HTML;

    // The details record of the block's kind; the others give null.
    TBlockPara *Para() { return std::get_if<TBlockPara>(&m_details); }
    TBlockLink *Link() { return std::get_if<TBlockLink>(&m_details); }
    TBlockImage *Image() { return std::get_if<TBlockImage>(&m_details); }
    TBlockHeading *Heading() { return std::get_if<TBlockHeading>(&m_details); }
    TBlockEmail *Email() { return std::get_if<TBlockEmail>(&m_details); }
    TBlockLine *Line() { return std::get_if<TBlockLine>(&m_details); }
    const TBlockPara *Para() const { return std::get_if<TBlockPara>(&m_details); }
    const TBlockLink *Link() const { return std::get_if<TBlockLink>(&m_details); }
    const TBlockImage *Image() const { return std::get_if<TBlockImage>(&m_details); }
    const TBlockHeading *Heading() const { return std::get_if<TBlockHeading>(&m_details); }
    const TBlockEmail *Email() const { return std::get_if<TBlockEmail>(&m_details); }
    const TBlockLine *Line() const { return std::get_if<TBlockLine>(&m_details); }

    const Details &details() const { return m_details; }
    Details &details() { return m_details; }

    explicit TWebChunk(Details details) : m_details(std::move(details)) { }

private:
    Details m_details;
};

// A new block of `kind` as the palette gives it: blank, then the kind's
// defaults (links start as "http://", a heading as the largest size, a line
// as the thickest).
std::unique_ptr<TWebChunk> NewChunk(TBlockKind kind);
// The same with "new line after" pressed or not, as a block the user adds
// starts (the NewLineAfter preference). A Line block has no such button.
std::unique_ptr<TWebChunk> NewChunk(TBlockKind kind, bool newLineAfter);

// The kind of a palette brick from its control name ("imgBrPara" ...), or
// -1. The comparison is exact.
int KindOfPalette(const QString &brickName);

// The palette brick's control name of a kind ("" outside 0..5).
QString PaletteBrickName(int kind);

}  // namespace velmora
