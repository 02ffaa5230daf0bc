/*
 * Puts the script to the page when the question is made, and keeps the answer in a record shared
 * with the engine's callback. wait runs a local event loop that either the callback or a timer
 * ends.
 */
#include "base/ui/pagequestion.h"

#include "base/ui/pageview.h"

#include <QEventLoop>
#include <QTimer>

namespace velmora {

PageQuestion::PageQuestion(PageView &view, const QString &script) : m_record(std::make_shared<Record>())
{
    // The callback holds the record, never the question or its asker.
    view.runScript(script, [record = m_record](const QVariant &value) {
        record->answer = value;
        record->answered = true;
        // waiting is set only while wait runs, and the QPointer reads null once that loop is gone.
        if (record->waiting)
            record->waiting->quit();
    });
}

bool PageQuestion::wait(int timeoutMs)
{
    // A time of zero or less returns at once, without running the loop.
    if (m_record->answered || timeoutMs <= 0)
        return m_record->answered;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    m_record->waiting = &loop;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_record->waiting = nullptr;
    return m_record->answered;
}

}  // namespace velmora
