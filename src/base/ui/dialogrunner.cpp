/*
 * True only when the current Prompt is a DialogPrompt or a subclass of it.
 */
#include "base/ui/dialogrunner.h"

#include "base/ui/prompt.h"

namespace velmora {

bool AsksThroughDialogs()
{
    return dynamic_cast<DialogPrompt *>(&Prompt::current()) != nullptr;
}

}  // namespace velmora
