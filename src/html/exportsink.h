#pragma once
// Where an exported page's pictures go. The generator calls it only when it
// generates for export; the professional-editor export implements it.

#include <QString>

namespace velmora {

struct TStyleChunk;

class ExportSink
{
public:
    virtual ~ExportSink() = default;

    // An Image block's picture, `fileName` as the block stores it
    // (graphics\sun.gif).
    virtual void copyImage(const QString &fileName) = 0;
    // The logo button the page links to.
    virtual void copyLogo() = 0;
    // The chosen style's background picture.
    virtual void copyBackground(const TStyleChunk &style) = 0;
};

}  // namespace velmora
