#pragma once
// The main window's interface as tables: which text goes to which control,
// which picture into which image, which help topic belongs to which control.
// The main window applies each table with one small loop, finding controls
// by their names; a control that does not exist is skipped.

#include <QList>
#include <QString>

namespace velmora {

// Where a text goes on its control.
enum class TextTarget {
    Text,           // the caption of a label, button, check box, panel or menu item
    Hint,           // the tool tip
    WindowCaption,  // the window's title
    TabTitle,       // the title of a tab page
};

struct TextEntry {
    int id;
    QString control;
    TextTarget target;
};

// Every text of the main window, in the order they are set.
const QList<TextEntry> &MainWindowTexts();

// The string holding the interface font's name.
inline constexpr int InterfaceFontId = 32;
// Controls that take the interface font's name but keep their own size.
const QStringList &FontFollowers();

// The items of the two size combo boxes, as string numbers.
QList<int> HeadSizeItemIds();   // 23-28, largest first
QList<int> LineThickItemIds();  // 17-22, thickest first

struct ArtEntry {
    QString control;
    QString bitmap;
};

// Pictures painted at start-up (the toolbar picture is chosen separately,
// it depends on the professional editor).
const QList<ArtEntry> &MainWindowArtwork();

// The cursors loaded at start-up, by number.
inline constexpr int CursorHand = 5;
inline constexpr int CursorHandOpen = 12;
inline constexpr int CursorHandClosed = 13;
const QStringList &HandCursorControls();      // get cursor 5
const QStringList &OpenHandCursorControls();  // get cursor 12 (the palette bricks)

struct HelpEntry {
    QString control;
    int number;
};

// F1 help numbers of the data-entry controls.
const QList<HelpEntry> &MainWindowHelpNumbers();

struct TopicEntry {
    QString control;
    int topic;
    bool rightClick;  // a right-button release opens the What's-This menu
};

// What's-This topics (the controls' tags).
const QList<TopicEntry> &MainWindowTopics();

// The help topic shown as a topic in the help window rather than as a pop-up.
inline constexpr int StylesHelpTopic = 31;
// The topic of the page list's What's-This item.
inline constexpr int PageListTopic = 20;

// A palette brick's tag (its top position) -> the topic of its detail panel;
// 0 for an unknown tag.
int BrickTopic(int tag);

// Every help topic number the program can ask for.
QList<int> HelpTopicNumbers();

}  // namespace velmora
