#pragma once
// Names a control after the label that stands for it, for assistive tools:
// the label becomes its buddy (the "labelled by" relation a screen reader
// follows) and the label's words its accessible name.

#include <QString>

class QLabel;
class QWidget;

namespace velmora {

// Call once the label has its text.
void NameAfterLabel(QLabel *label, QWidget *control);
// A label's text as a name: no mnemonic marks, no closing colon, no blanks
// around it (" Web Pages:" is "Web Pages").
QString LabelTextAsName(const QString &text);

}  // namespace velmora
