#pragma once
// The Web Block kinds and the details record of each kind, with the
// defaults a block dropped from the palette starts with. The order a
// document stores each record's fields in, and their names, are listed once
// in model/blockfields.h.

#include <cstdint>
#include <QString>

namespace velmora {

// Stored as a 32-bit integer in memory and in documents.
enum TBlockKind : std::int32_t {
    bkPara = 0,
    bkLink = 1,
    bkImage = 2,
    bkHeading = 3,
    bkEmail = 4,
    bkLine = 5,
};
inline constexpr int BlockKindCount = 6;

// Alignment byte: 0 none, 1 left, 2 center, 3 right. NewLine: 0 or 1.
enum Alignment : std::uint8_t { AlignNone = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

struct TBlockPara {
    QString Text;
    std::uint8_t Align = 0;
    std::uint8_t NewLine = 0;

    bool operator==(const TBlockPara &) const = default;
};

struct TBlockLink {
    QString PreText;
    QString URL;
    QString LinkText;
    QString PostText;
    std::uint8_t Align = 0;
    std::uint8_t NewLine = 0;

    bool operator==(const TBlockLink &) const = default;
};

struct TBlockImage {
    QString FileName;
    QString Height;
    QString Width;
    QString AltText;
    QString LinkURL;
    std::uint8_t Align = 0;
    std::uint8_t NewLine = 0;

    bool operator==(const TBlockImage &) const = default;
};

struct TBlockHeading {
    QString Size;
    QString Text;
    std::uint8_t Align = 0;
    std::uint8_t NewLine = 0;  // the panel's toggle; neither saved nor generated

    bool operator==(const TBlockHeading &) const = default;
};

struct TBlockEmail {
    QString PreText;
    QString Address;
    QString LinkText;
    QString PostText;
    std::uint8_t Align = 0;
    std::uint8_t NewLine = 0;

    bool operator==(const TBlockEmail &) const = default;
};

struct TBlockLine {
    QString Width;
    QString Thickness;

    bool operator==(const TBlockLine &) const = default;
};

// The texts a new block starts with.
inline const QString DefaultURL = QStringLiteral("http://");
inline const QString DefaultHeadingSize = QStringLiteral("1 (Largest)");
inline const QString DefaultLineThickness = QStringLiteral("6 (Thickest)");

}  // namespace velmora
