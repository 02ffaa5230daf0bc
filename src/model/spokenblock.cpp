/*
 * Turns a block record into the words assistive tools say for it. BlockContent picks the text a
 * block shows according to its kind, falling back from a link's words to its address and from a
 * picture's file name to its description. SpokenBlockName flattens that text, shortens it, and
 * pairs it with the kind's name from the string table. SpokenPaletteName puts the kind's name into
 * the phrase for a palette brick.
 */
#include "model/spokenblock.h"

#include "base/stringtable.h"
#include "model/webchunk.h"

namespace velmora {

namespace {

constexpr int TextFirstKind = 11410;  // Paragraph, Link, Image, Heading, E-mail, Line
constexpr int TextAddBlock = 11416;
constexpr int TextKindAndContent = 11417;
// Longer content is cut here: the name is said on every move.
constexpr int MaxSpokenContent = 60;

QString fileNameOf(const QString &path)
{
    // Stored names use either separator ("graphics\crest.gif").
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // When neither separator is found, lastIndexOf gives -1, so cut + 1 is 0 and the whole string
    // comes back: "crest.gif" stays "crest.gif", and "graphics\crest.gif" gives "crest.gif".
    return path.mid(cut + 1);
}

QString firstNonEmpty(std::initializer_list<QString> texts)
{
    for (const QString &text : texts) {
        // A text of blanks only counts as empty. The first text with any visible character is
        // returned untrimmed.
        if (!text.trimmed().isEmpty())
            return text;
    }
    return {};
}

}  // namespace

QString LineWidthText(const TBlockLine &line)
{
    QString width = line.Width.trimmed();
    if (width.endsWith(u'%'))
        width = width.chopped(1).trimmed();
    return width.isEmpty() ? QString() : width + QStringLiteral(" %");
}

QString BlockContent(const TWebChunk &chunk)
{
    if (const TBlockPara *para = chunk.Para())
        return para->Text;
    if (const TBlockLink *link = chunk.Link())
        return firstNonEmpty({link->LinkText, link->URL == DefaultURL ? QString() : link->URL});
    if (const TBlockImage *image = chunk.Image())
        return firstNonEmpty({fileNameOf(image->FileName), image->AltText});
    if (const TBlockHeading *heading = chunk.Heading())
        return heading->Text;
    if (const TBlockEmail *email = chunk.Email())
        return firstNonEmpty({email->LinkText, email->Address});
    if (const TBlockLine *line = chunk.Line())
        return LineWidthText(*line);
    return {};
}

QString BlockKindName(int kind)
{
    // The kind names lie one after another from TextFirstKind, so kind 3 loads TextFirstKind + 3.
    // Kinds outside 0..BlockKindCount-1 get no lookup at all.
    return kind >= 0 && kind < BlockKindCount ? LoadStr(TextFirstKind + kind) : QString();
}

QString SpokenBlockName(const TWebChunk &chunk)
{
    QString content = BlockContent(chunk).simplified();
    if (content.size() > MaxSpokenContent)
        content = content.left(MaxSpokenContent - 1).trimmed() + QChar(0x2026);
    const QString kind = BlockKindName(chunk.Kind());
    return content.isEmpty() ? kind : LoadStr(TextKindAndContent).arg(kind, content);
}

QString SpokenPaletteName(int kind)
{
    return LoadStr(TextAddBlock).arg(BlockKindName(kind));
}

}  // namespace velmora
