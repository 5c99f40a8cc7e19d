/*
 * Pairs a dialog's visibility with a promise its opener waits on, so hiding and completing can
 * happen apart. Each open() makes a new promise; finish() and finishAfter() take it out of m_done,
 * so it is completed once.
 */
#include "dialog_state.h"

namespace rivanta {

DialogState::DialogState(QObject *parent) : QObject(parent) {}

DialogState::~DialogState()
{
    if (m_done)
        m_done->finish();
}

QFuture<void> DialogState::open()
{
    std::unique_ptr<QPromise<void>> previous = std::move(m_done);
    m_done = std::make_unique<QPromise<void>>();
    m_done->start();
    QFuture<void> done = m_done->future();
    const bool changed = !m_open;
    m_open = true;
    // The new state is in place before the earlier opener's continuation can run.
    if (previous)
        previous->finish();
    if (changed)
        emit openChanged();
    return done;
}

void DialogState::hide()
{
    if (!m_open)
        return;
    m_open = false;
    emit openChanged();
}

void DialogState::finish()
{
    hide();
    // Taken first: a continuation run by finishing may open the dialog again.
    if (std::unique_ptr<QPromise<void>> done = std::move(m_done))
        done->finish();
}

void DialogState::finishAfter(QFuture<void> work)
{
    hide();
    // Shared because both continuations need the promise, while m_done is free for another open().
    std::shared_ptr<QPromise<void>> done(m_done.release());
    if (!done)
        return;
    work.then([done] { done->finish(); }).onFailed([done] { done->finish(); });
}

void DialogState::dismiss()
{
    if (m_open)
        emit dismissed();
}

}  // namespace rivanta
