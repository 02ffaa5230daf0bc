#pragma once
// A window's or panel's interface as a small table: which text, picture,
// F1 help number, What's-This topic and pointer goes to which of its
// controls, named by object name. Whoever makes the controls applies its
// own table right after making them; a name the table holds and the
// controls lack is a mistake that MissingControls finds.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace velmora {

// Where a text goes on its control.
enum class TextTarget {
    Text,           // the caption of a label, button, check box, panel or menu item
    Hint,           // the tool tip
    WindowCaption,  // the window's title
    TabTitle,       // the title of a tab page
};

struct ControlText {
    int id;  // in the string table
    const char *control;
    TextTarget target = TextTarget::Text;
};

struct ControlArt {
    const char *control;
    const char *bitmap;
};

struct ControlHelp {
    const char *control;
    int number;  // the F1 help topic (property "HelpContext")
};

struct ControlTopic {
    const char *control;
    int topic;        // the What's-This topic (property "Tag")
    bool rightClick;  // a right-button release opens the What's-This menu
};

// The program's own pointers (base/ui/cursors.h).
enum class PointerKind { Hand, OpenHand };

struct ControlPointer {
    const char *control;
    PointerKind pointer;
};

struct ControlTable {
    QList<ControlText> texts = {};
    QList<ControlArt> art = {};
    QList<ControlHelp> helpNumbers = {};
    QList<ControlTopic> topics = {};
    QList<ControlPointer> pointers = {};
    // Controls that take the interface font's name but keep their own size.
    QList<const char *> fontFollowers = {};
};

// Applies `table` to `root` and the controls under it (a name equal to
// root's own names root). A control on which a right click opens the
// What's-This menu gets the property "WhatsThisOnRightClick"; the window
// that shows the menu watches such controls.
void ApplyControlTable(QWidget &root, const ControlTable &table);

// The names in `table` for which `root` has no control, each once.
QStringList MissingControls(const QWidget &root, const ControlTable &table);

// The interface font's name (string 32; Arial when it has none).
QString InterfaceFontName();

}  // namespace velmora
