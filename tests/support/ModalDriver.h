#pragma once

#include <QApplication>
#include <QByteArray>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace modaldriver
{
// The test function and row running now.
inline QByteArray runningTest()
{
    return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
}

template <typename T> void onModalIn(const QByteArray& test, std::function<void(T*)> act, int triesLeft)
{
    QTimer::singleShot(10, [test, act, triesLeft] {
        if (runningTest() != test)
            return;
        if (T* dialog = qobject_cast<T*>(QApplication::activeModalWidget()))
            act(dialog);
        else if (triesLeft > 0)
            onModalIn<T>(test, act, triesLeft - 1);
    });
}
} // namespace modaldriver

// Runs `act` on the next modal dialog of type T once it is shown, so a test
// can drive a dialog that the code under test runs with exec(). The act runs
// later than the code that armed it, from the event loop of the dialog, and
// may come after the function that armed it returned: it holds what it uses
// by value (a shared flag or list, a QPointer to a widget), never a local by
// reference. Where no such dialog comes (a test that failed before it opened
// one), it is dropped as the test function or row ends, never run on the
// dialog of a later one.
template <typename T> void onModal(std::function<void(T*)> act, int triesLeft = 200)
{
    modaldriver::onModalIn<T>(modaldriver::runningTest(), act, triesLeft);
}
