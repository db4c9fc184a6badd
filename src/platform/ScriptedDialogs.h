#pragma once

#include "Dialogs.h"

#include <QList>
#include <QStringList>

// The test double of Dialogs: records every box shown ("info: text", "warning: text", ...)
// and answers questions and file dialogs from queues; an empty queue answers Cancel / empty.
class ScriptedDialogs : public Dialogs {
public:
    QStringList shown;     // "info: ...", "warning: ...", "plain: ...", "question: ..."
    QList<Answer> answers; // for questionYesNoCancel / questionOkCancel (Ok or Cancel)
    QStringList files;     // for openFile / saveFile / chooseFolder
    QStringList inputs;    // for inputLine; an empty queue cancels

    void info(const QString& text) override { shown << QStringLiteral("info: ") + text; }
    void warning(const QString& text) override { shown << QStringLiteral("warning: ") + text; }
    void plain(const QString& title, const QString& text) override {
        shown << QStringLiteral("plain: ") + title + QStringLiteral(": ") + text;
    }
    Answer questionYesNoCancel(const QString& text) override {
        shown << QStringLiteral("question: ") + text;
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }
    bool questionOkCancel(const QString& text) override {
        shown << QStringLiteral("question: ") + text;
        return !answers.isEmpty() && answers.takeFirst() == Answer::Ok;
    }
    QString openFile(const QString&, int, const QString&) override { return next(); }
    QString saveFile(const QString&, const QString&, const QString&) override { return next(); }
    QString chooseFolder(const QString&, const QString&) override { return next(); }
    QString inputLine(const QString&, const QString&, const QString&, bool* ok) override {
        *ok = !inputs.isEmpty();
        return *ok ? inputs.takeFirst() : QString();
    }
    bool chooseFont(QFont&, QColor&) override { return false; }
    bool chooseColor(QColor&) override { return false; }

private:
    QString next() { return files.isEmpty() ? QString() : files.takeFirst(); }
};
