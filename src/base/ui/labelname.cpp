/*
 * Turns a label's text into an accessible name, and makes the label the buddy of its control.
 */
#include "base/ui/labelname.h"

#include <QLabel>

namespace velmora {

QString LabelTextAsName(const QString &text)
{
    QString name;
    name.reserve(text.size());
    // Each '&' is dropped and the character after it kept, so "&&" gives "&" and "&Web Pages:"
    // gives "Web Pages:"; a trailing '&' is simply dropped.
    for (qsizetype at = 0; at < text.size(); ++at) {
        // "&&" is a written "&"; a single one marks the mnemonic.
        if (text.at(at) == u'&' && at + 1 < text.size())
            ++at;
        else if (text.at(at) == u'&')
            continue;
        name += text.at(at);
    }
    name = name.simplified();
    // Every closing colon goes, so "Name::" gives "Name".
    while (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

void NameAfterLabel(QLabel *label, QWidget *control)
{
    label->setBuddy(control);
    control->setAccessibleName(LabelTextAsName(label->text()));
}

}  // namespace velmora
