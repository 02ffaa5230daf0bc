#pragma once
// Every HTML file the program writes goes through here: the text exactly as
// given (no line break added), as pure ASCII with each character outside
// ASCII written as a numeric character reference (&#233;), so any browser
// shows it right whatever encoding it guesses. The file is replaced whole.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace velmora {

// The bytes of an HTML file holding `html`.
QByteArray HtmlFileBytes(const QString &html);

// Writes `html` to an open device. False when the device takes less.
bool WriteHtml(QIODevice &device, const QString &html);

// Replaces the file at `path` with `html`. On failure the previous file
// stays, the result is false and `error`, when given, says why in a
// sentence a user can read.
bool WriteHtmlFile(const QString &path, const QString &html, QString *error = nullptr);

}  // namespace velmora
