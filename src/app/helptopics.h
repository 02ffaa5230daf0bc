#pragma once
// The help topics the main window opens itself. Which topic belongs to which
// control is in the control tables of the window and of each panel.

#include <QList>

namespace velmora {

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
