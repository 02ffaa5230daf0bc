/*
 * Finds each entry's control under a root widget by object name and puts its string-table text,
 * font family, help properties, picture or pointer on it. MissingControls runs the same lookups
 * only to report names that find nothing. An entry whose control is missing is skipped silently,
 * so that check is the only place such a mistake shows.
 */
#include "base/ui/controltable.h"

#include "base/artwork.h"
#include "base/stringtable.h"
#include "base/textids.h"
#include "base/ui/cursors.h"
#include "base/ui/imagebox.h"
#include "base/ui/whenfirstshown.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTabWidget>

namespace velmora {

namespace {

// The root is tested first because findChild searches only below it; findChild searches
// recursively, and when several children share the name it returns just one of them.
QObject *findControl(const QWidget &root, const char *name)
{
    const QString wanted = QLatin1String(name);
    if (root.objectName() == wanted)
        return const_cast<QWidget *>(&root);
    return root.findChild<QObject *>(wanted);
}

// Text entries may name a QAction or a QMenu through findControl. The other kinds need a widget,
// so for them a non-widget object of that name counts as missing.
QWidget *findWidget(const QWidget &root, const char *name)
{
    return qobject_cast<QWidget *>(findControl(root, name));
}

void applyText(QObject *target, TextTarget where, const QString &text)
{
    switch (where) {
    case TextTarget::WindowCaption:
        if (auto *widget = qobject_cast<QWidget *>(target))
            widget->setWindowTitle(text);
        return;
    case TextTarget::Hint:
        if (auto *action = qobject_cast<QAction *>(target))
            action->setToolTip(text);
        else if (auto *widget = qobject_cast<QWidget *>(target))
            widget->setToolTip(text);
        return;
    case TextTarget::TabTitle:
        if (auto *page = qobject_cast<QWidget *>(target)) {
            // A tab page normally sits inside the tab widget's internal stack rather than directly
            // under it, so the walk goes up to the first QTabWidget. That one decides, even when
            // the page is not among its tabs.
            for (QWidget *up = page->parentWidget(); up; up = up->parentWidget()) {
                if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
                    const int index = tabs->indexOf(page);
                    if (index >= 0)
                        tabs->setTabText(index, text);
                    return;
                }
            }
        }
        return;
    case TextTarget::Text:
        // QMenu and QLabel are tested before the generic properties, so a menu gets its title and
        // a label its trimmed text. Other objects take "text" when they have it, else "title" (as
        // a QGroupBox does), else nothing.
        if (auto *menu = qobject_cast<QMenu *>(target))
            menu->setTitle(text);
        else if (auto *label = qobject_cast<QLabel *>(target))
            label->setText(text.trimmed());  // a leading blank would set it off from its box
        else if (target->metaObject()->indexOfProperty("text") >= 0)
            target->setProperty("text", text);
        else if (target->metaObject()->indexOfProperty("title") >= 0)
            target->setProperty("title", text);
        return;
    }
}

void applyArt(QWidget *control, const QString &bitmap)
{
    // An ImageBox loads its own picture lazily. A QLabel gets a pixmap through SetPixmapWhenShown
    // only when the resource exists, so an unknown name leaves it unchanged. Other widget types
    // get nothing.
    if (auto *box = qobject_cast<ImageBox *>(control)) {
        box->drawResource(bitmap);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        if (HasResourceBitmap(bitmap))
            SetPixmapWhenShown(label, [bitmap] { return QPixmap::fromImage(ResourceBitmap(bitmap)); });
    }
}

QCursor pointer(PointerKind kind)
{
    switch (kind) {
    case PointerKind::Hand:
        return ResourceCursor(QStringLiteral("Cursor_Hand"), Qt::PointingHandCursor);
    case PointerKind::OpenHand:
        // Falls through to the open hand, which any value outside the enum also gets.
        break;
    }
    return ResourceCursor(QStringLiteral("Hand_Open"), Qt::OpenHandCursor);
}

}  // namespace

QString InterfaceFontName()
{
    const QString name = LoadStr(text::InterfaceFont);
    return name.isEmpty() ? QStringLiteral("Arial") : name;
}

void ApplyControlTable(QWidget &root, const ControlTable &table)
{
    for (const char *name : table.fontFollowers) {
        if (QWidget *control = findWidget(root, name)) {
            QFont font = control->font();
            font.setFamily(InterfaceFontName());
            control->setFont(font);
        }
    }
    for (const ControlText &entry : table.texts) {
        if (QObject *control = findControl(root, entry.control))
            applyText(control, entry.target, LoadStr(entry.id));
    }
    for (const ControlTopic &entry : table.topics) {
        if (QWidget *control = findWidget(root, entry.control)) {
            // These are dynamic properties for other code to read; nothing is connected here.
            control->setProperty("Tag", entry.topic);
            if (entry.rightClick)
                control->setProperty("WhatsThisOnRightClick", true);
        }
    }
    for (const ControlHelp &entry : table.helpNumbers) {
        if (QWidget *control = findWidget(root, entry.control))
            control->setProperty("HelpContext", entry.number);
    }
    for (const ControlArt &entry : table.art) {
        if (QWidget *control = findWidget(root, entry.control))
            applyArt(control, QLatin1String(entry.bitmap));
    }
    for (const ControlPointer &entry : table.pointers) {
        if (QWidget *control = findWidget(root, entry.control))
            control->setCursor(pointer(entry.pointer));
    }
}

QStringList MissingControls(const QWidget &root, const ControlTable &table)
{
    QStringList missing;
    // The contains check keeps first-seen order and reports a name once, even when several entries
    // name it.
    const auto check = [&](const char *name, bool found) {
        if (!found && !missing.contains(QLatin1String(name)))
            missing << QLatin1String(name);
    };
    for (const char *name : table.fontFollowers)
        check(name, findWidget(root, name));
    for (const ControlText &entry : table.texts)
        check(entry.control, findControl(root, entry.control));
    for (const ControlTopic &entry : table.topics)
        check(entry.control, findWidget(root, entry.control));
    for (const ControlHelp &entry : table.helpNumbers)
        check(entry.control, findWidget(root, entry.control));
    for (const ControlArt &entry : table.art)
        check(entry.control, findWidget(root, entry.control));
    for (const ControlPointer &entry : table.pointers)
        check(entry.control, findWidget(root, entry.control));
    return missing;
}

}  // namespace velmora
