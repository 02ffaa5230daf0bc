#include "app/helptopics.h"

namespace velmora {

int BrickTopic(int tag)
{
    switch (tag) {
    case 1:
        return 12;  // Paragraph
    case 23:
        return 13;  // Link
    case 45:
        return 14;  // Image
    case 67:
        return 15;  // Heading
    case 89:
        return 16;  // Email
    case 111:
        return 17;  // Line
    default:
        return 0;
    }
}

QList<int> HelpTopicNumbers()
{
    // The start-up topic, the main window's topics, and the topics the
    // dialogs and wizards open (save advice 102, server wizard 79 and 105).
    return {1,  11, 12, 13, 14, 15, 16, 17, 20, 21, 30, 31, 32, 38, 40, 41, 44, 45, 47, 48,  50,  52,  53, 54,
            55, 56, 57, 59, 61, 62, 63, 64, 71, 74, 75, 76, 79, 87, 92, 93, 94, 95, 96, 102, 103, 104, 105};
}

}  // namespace velmora
