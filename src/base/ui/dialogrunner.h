#pragma once
// The seam through which tests and unattended runs drive the program's
// modal windows. A window class takes DialogRunner<itself> as a second
// base; its run() hands the window to the runner installed for the class,
// or, with none installed, shows it modally while questions are asked
// through the real dialogs. While questions are answered from a script (a
// Prompt other than the dialogs) and no runner is installed, the window is
// passed by as if closed at once.

#include <functional>

namespace velmora {

// Whether questions are asked through the real dialogs (not from a script).
bool AsksThroughDialogs();

template <class Window> class DialogRunner
{
public:
    using Runner = std::function<void(Window &)>;
    // Installs the runner for every window of the class; null puts the
    // modal loop back.
    static void setRunner(Runner runner) { installed() = std::move(runner); }

    // Runs the window: by the runner, modally, or not at all (see above).
    void run()
    {
        if (!handToRunner() && AsksThroughDialogs())
            static_cast<Window *>(this)->exec();
    }

protected:
    // Hands the window to the installed runner; false when there is none.
    bool handToRunner()
    {
        if (!installed())
            return false;
        installed()(*static_cast<Window *>(this));
        return true;
    }

private:
    static Runner &installed()
    {
        static Runner runner;
        return runner;
    }
};

}  // namespace velmora
