#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVector>

// Types `text` at the end of what `edit` holds, one character a key press, each
// carrying its character as a keyboard layout or an input method hands it over:
// any character, not only the Latin-1 ones QTest::keyClicks can type (it sends
// the Latin-1 byte of each, a "?" for the rest).
inline void typeText(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->end(false);
    for (const uint c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QApplication::sendEvent(edit, &release);
    }
}

// What a user does to replace a field's text: select it all, delete, type.
inline void retypeText(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    edit->del();
    typeText(edit, text);
}
