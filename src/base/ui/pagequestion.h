#pragma once
// A question put to a page's script (a script whose value is wanted), and
// its answer. The engine answers later, from the event loop, and also hands
// out an empty answer for every open question when it drops the page. The
// answer therefore goes to a record that the engine's callback shares with
// the question: an answer that comes after the asker stopped waiting, or
// after the asker, the view or the page are gone, lands in that record and
// is dropped with it.

#include <memory>
#include <QPointer>
#include <QVariant>

class QEventLoop;

namespace velmora {

class PageView;

class PageQuestion
{
public:
    // Runs `script` in the page `view` shows, now.
    PageQuestion(PageView &view, const QString &script);

    bool isAnswered() const { return m_record->answered; }
    // The script's value; invalid before the answer.
    QVariant answer() const { return m_record->answer; }

    // Runs the event loop (user input held back) until the answer has come
    // or `timeoutMs` have passed. True when it has come.
    bool wait(int timeoutMs);

private:
    struct Record {
        bool answered = false;
        QVariant answer;
        // The wait in progress, ended by the answer.
        QPointer<QEventLoop> waiting;
    };
    std::shared_ptr<Record> m_record;
};

}  // namespace velmora
