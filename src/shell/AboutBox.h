#pragma once

#include <QDialog>

class QLabel;

// "О программе": a borderless picture box, also shown as the splash while the window is built.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
