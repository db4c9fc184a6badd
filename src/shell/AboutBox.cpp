/*
 * Builds the fixed-size borderless about dialog: a picture label the size of the whole dialog with
 * three text labels laid over it, centred on the primary screen. The text labels let mouse events
 * through, so every click lands on the picture, and the dialog's own event filter turns its
 * release into closing the box.
 */
#include "AboutBox.h"

#include "UserFolders.h"
#include "WorkingFolders.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

AboutBox::AboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(499, 262);
    InitShellResources();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 499, 262);
    Image1->setPixmap(QPixmap(QStringLiteral(":/about.jpg")));
    Image1->setScaledContents(true);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setAccessibleName(QStringLiteral("Закрыть"));
    // Image1 covers the whole dialog, so this filter sees every click inside it; the release
    // closes the box.
    Image1->installEventFilter(this);

    Label3 = new QLabel(QStringLiteral("Программа распространяется бесплатно, "
                                       "без права продажи и изменения."),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color:silver;"));
    Label3->setGeometry(10, 6, 480, 18);

    // The greeting and the blessing keep to the left of the picture's name at the lower right;
    // the greeting wraps, and a user name too long for the place is cut with "…".
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color:white;font-weight:bold;"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    Label1->setGeometry(10, 150, 310, 74);
    QFont bold = Label1->font();
    bold.setBold(true);
    // The name is measured with a bold copy of the label font, because the style sheet draws it
    // bold, and is limited to 290 of the label's 310 pixels.
    const QString name =
        QFontMetrics(bold).elidedText(UserFolders::loginName(), Qt::ElideRight, 290);
    Label1->setText(QStringLiteral("Пользователю ") + name +
                    QStringLiteral(", с уважением от составителя программы"));
    Label2 = new QLabel(QStringLiteral("Да благословит тебя Господь!"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color:white;"));
    Label2->setGeometry(10, 230, 310, 20);
    // Without this the labels would take clicks on their area, and the box would not close there.
    for (QLabel* l : {Label1, Label2, Label3})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        // Under exec() the dialog is modal, and accept() ends the exec loop with Accepted; a box
        // shown without exec() is just closed.
        if (isModal())
            accept();
        else
            close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
