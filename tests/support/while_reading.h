// What a window showed and answered while its first read waited for another program: a
// timer of the test, firing every 50 ms until stopped, reads the window's state, asks it to
// paint and presses its buttons and Enter, which must do nothing.
#pragma once

#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

class WhileTheWindowReads : public QObject {
public:
    // `caption`: the box that tells the window reads; `buttons`: pressed at each tick.
    WhileTheWindowReads(QWidget* window, const char* caption, QStringList buttons)
        : window_(window), caption_(QLatin1String(caption)), buttons_(std::move(buttons))
    {
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { probe(); });
        timer_.start(50);
    }
    ~WhileTheWindowReads() override { timer_.stop(); }
    void stop() { timer_.stop(); }

    // At each tick while the window reads: "shown|<the caption's text>|<the named controls
    // enabled>". A tick that comes once the read has ended (the caption no longer reads
    // "IN CURS") records nothing, presses nothing and stops the timer: on a loaded machine it
    // may come between the read and the test's next step.
    QStringList states;
    int paints = 0;
    // Called after each state recorded, with the number recorded so far.
    std::function<void(int)> afterTick;

    // The wait ran the window's events: at least one tick in it, each finding the window on
    // the screen, its caption reading "IN CURS", its controls disabled.
    ::testing::AssertionResult sawItReadOnScreen() const
    {
        if (states.isEmpty())
            return ::testing::AssertionFailure() << "no tick during the read";
        if (states.count(QStringLiteral("shown|IN CURS|")) != states.size())
            return ::testing::AssertionFailure() << states.join('\n').toStdString();
        return ::testing::AssertionSuccess();
    }

    // The window painted while it read: asked to paint at a tick, it had painted by the next.
    // With a single tick (a loaded machine, a wait that ended soon after it) there is no
    // later moment at which the paint was owed, and nothing to judge.
    ::testing::AssertionResult paintedWhileReading() const
    {
        if (states.size() < 2 || paints >= 1)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no paint in " << states.size() << " ticks";
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    void probe()
    {
        if (!window_)
            return;
        if (window_->findChild<QComboBox*>(caption_)->currentText() != QLatin1String("IN CURS")) {
            timer_.stop();
            return;
        }
        if (!filtering_) {
            window_->installEventFilter(this);
            filtering_ = true;
        }
        QStringList enabled;
        for (const QWidget* control : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control->isEnabled() && !control->objectName().isEmpty())
                enabled << control->objectName();
        states << QStringLiteral("%1|%2|%3")
                      .arg(window_->isVisible() ? "shown" : "hidden",
                           window_->findChild<QComboBox*>(caption_)->currentText(),
                           enabled.join(','));
        window_->update();
        for (const QString& button : buttons_)
            window_->findChild<QPushButton*>(button)->click();
        QTest::keyClick(window_, Qt::Key_Return);
        if (afterTick)
            afterTick(states.size());
    }

    QPointer<QWidget> window_;
    QString caption_;
    QStringList buttons_;
    QTimer timer_;
    bool filtering_ = false;
};

}  // namespace testsupport
