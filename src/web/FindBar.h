#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWebEngineFindTextResult;
class QWebEnginePage;

// The find-on-page bar at the bottom of a web view: the text to find, forward and backward
// search, match case, and how many matches the page holds. Esc closes it and clears the marks.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWebEnginePage* page, QWidget* parent = nullptr);

    // Shows the bar with the text (when not empty) and puts the cursor into the edit.
    void open(const QString& text = QString());
    void findNext();
    void findPrevious();
    void closeBar();

    QLineEdit* FindEdit;
    QPushButton* FindNextButton;
    QPushButton* FindPrevButton;
    QCheckBox* MatchCaseBox;
    QToolButton* CloseFindButton;
    QLabel* FindResultLabel;

Q_SIGNALS:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find(bool backward);
    void showResult(const QWebEngineFindTextResult& result);

    QWebEnginePage* page_;
};
