#pragma once
// One style: a name, an optional background picture and five page colours.

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace velmora {

// Colours are Windows colour values, 0x00BBGGRR: red in the lowest byte.
struct TStyleChunk {
    QString Name;
    QString Background;  // relative to the HTML folder (backgrnd\waves.jpg); empty for none
    quint32 BgColor = 0;
    quint32 TextColor = 0;
    quint32 LinkColor = 0;
    quint32 ActiveColor = 0;
    quint32 VisitedColor = 0;

    bool operator==(const TStyleChunk &) const = default;
};

// A style as the style wizard starts it: no name and no picture, black text
// on silver, blue links, red active links and fuchsia visited links.
inline TStyleChunk NewStyle()
{
    TStyleChunk style;
    style.BgColor = 0xC0C0C0;
    style.TextColor = 0x000000;
    style.LinkColor = 0xFF0000;
    style.ActiveColor = 0x0000FF;
    style.VisitedColor = 0xFF00FF;
    return style;
}

// The colour a stored colour value paints with (its top byte, which marks
// the platform's system colours, is not looked at), and back.
inline QColor StyleColour(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline quint32 StyleColourValue(const QColor &colour)
{
    return quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
}

}  // namespace velmora
