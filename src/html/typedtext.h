#pragma once
// What the user typed into a block, made fit for the page: it shows on the
// page as typed. "<", ">" and "&" become character references, except the
// markup a user plainly means: the inline tags people type by hand (b, i,
// u, em, strong, br, a, font, big, small, sub, sup, span and code, opening
// or closing, with their attributes) and character references such as
// "&amp;" or "&#233;", which stay as they are.

#include <QString>
#include <QStringView>

namespace velmora {

// Appends `text` for the body of the page: "Press the <Enter> key" shows
// as typed, while "<b>bold</b>" stays bold.
void AppendTypedText(QString &out, QStringView text);

// Appends `text` for an attribute value between double quotes (a picture's
// description): no tag is meant there, and a double quote would end the
// value, so each of < > & " becomes a reference; references typed stay.
void AppendTypedAttribute(QString &out, QStringView text);

// The same, returned.
QString TypedTextHTML(QStringView text);
QString TypedAttributeHTML(QStringView text);

}  // namespace velmora
