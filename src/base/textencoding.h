#pragma once
// How text meets bytes. Files this program writes carry UTF-8 (documents,
// styles) or pure ASCII (HTML); older files carry Windows-1252, which is
// what bytes that are not valid UTF-8 are taken to be.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace velmora {

// UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise.
QString DecodeText(QByteArrayView bytes);

// The bytes read as Windows-1252, one character each.
QString DecodeWindows1252(QByteArrayView bytes);

// One Windows-1252 byte as a character.
QChar Windows1252ToChar(unsigned char byte);

// Pure ASCII: every character outside ASCII becomes a numeric character
// reference (&#233;), so any browser shows it right whatever it guesses.
QByteArray EncodeHtmlAscii(const QString &text);

}  // namespace velmora
