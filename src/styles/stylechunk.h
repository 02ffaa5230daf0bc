#pragma once
// One style: a name, an optional background picture and five page colours.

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
};

}  // namespace velmora
