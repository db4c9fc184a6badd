/*
 * A strip that edits the title and author of the page shown in the service view. Each navigation
 * records the page address and clears both fields, and the finished load fills them from the page
 * file's title and author; CheckBox1 suppresses both steps. A press on a caption label only
 * recolours it. The release runs updateTitle or updateAuthor: each takes its text through valueOf,
 * rewrites the file through ServiceRules, and on success afterUpdate marks the label and either
 * defers or requests the table rebuild. resetCaptions, called on the panel's tick, restores both
 * labels.
 */
#include "NameEditor.h"

#include "AppState.h"
#include "BookFile.h"
#include "Command.h"
#include "Dialogs.h"
#include "RegularFile.h"
#include "ServiceRules.h"
#include "WebView.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace {
// Placeholder for a missing title or author; valueOf clears a field holding exactly this text, so
// it is never written into a file.
const QString kNoInfo = QStringLiteral("Нет информации");
// The link look that resetCaptions puts back after a press or a "Выполнено!" mark has replaced the
// label's style.
const QString kLinkLook = QStringLiteral("color:#000080; text-decoration:underline;");
} // namespace

NameEditor::NameEditor(AppState& state, Dialogs& dialogs, WebView* view, QWidget* parent)
    : QWidget(parent), st(state), dlg(dialogs), view_(view) {

    setObjectName(QStringLiteral("this"));
    auto* grid = new QHBoxLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    auto* Label1 = new QLabel(QStringLiteral("Обновить:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    LabelName = new QLabel(QStringLiteral("название книги"), this);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    LabelName->setToolTip(QStringLiteral("Выделите название книги в окне браузера или введите в "
                                         "поле ниже,\rи затем кликните здесь."));
    LabelAutor = new QLabel(QStringLiteral("имя автора"), this);
    LabelAutor->setObjectName(QStringLiteral("LabelAutor"));
    LabelAutor->setToolTip(QStringLiteral("Выделите имя автора в окне браузера или введите в "
                                          "поле ниже,\rи затем кликните здесь."));
    for (QLabel* link : {LabelName, LabelAutor}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("color:#000080; text-decoration:underline;"));
        // This widget's eventFilter turns presses and releases on these two labels into the update
        // commands.
        link->installEventFilter(this);
    }
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Название книги"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setAccessibleName(QStringLiteral("Имя автора"));
    CheckBox1 = new QCheckBox(QStringLiteral("Не очищать поля"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("Не очищать поля для ввода названия и имени автора\rпри "
                                         "открытии следующей книги"));
    CheckBox2 = new QCheckBox(QStringLiteral("Не обновлять главную таблицу"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    // Any click on the box sets PendingTableRefresh, whether it checks or unchecks it.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { st.PendingTableRefresh = true; });
    grid->addWidget(Label1);
    grid->addWidget(LabelName);
    grid->addWidget(Edit1, 1);
    grid->addWidget(LabelAutor);
    grid->addWidget(Edit2, 1);
    grid->addWidget(CheckBox1);
    grid->addWidget(CheckBox2);

    // A new page clears the fields (unless kept), its load fills them from the page's file.
    connect(view_, &WebView::BeforeNavigate2, this, [this](const QString& url) {
        // Only addresses ending in 'm' or 'l' are kept; any other navigation leaves the previous
        // address, and its file, in use for filling and updates.
        if (url.endsWith(u'm') || url.endsWith(u'l'))
            pageAddress_ = url;
        // With CheckBox1 checked the fields keep their text across pages, and the load handler
        // below does not refill them either.
        if (!CheckBox1->isChecked()) {
            Edit1->clear();
            Edit2->clear();
        }
    });
    connect(view_, &WebView::DownloadComplete, this, [this] {
        if (!CheckBox1->isChecked())
            fillFromPage();
    });
}

// The file is read whole through RegularFile; with no address or a failed read, info stays
// default-constructed. Example: a page whose title is found but whose author is empty shows the
// title in Edit1 and "Нет информации" in Edit2.
void NameEditor::fillFromPage() {
    QByteArray bytes;
    BookFile::Info info;
    if (!pageFile().isEmpty() &&
        RegularFile::read(pageFile(), bytes).status == RegularFile::Status::Ok)
        info = BookFile::read(bytes);
    Edit1->setText(info.title.isEmpty() ? kNoInfo : info.title);
    Edit2->setText(info.author.isEmpty() ? kNoInfo : info.author);
}

// ServicePanel::tick calls this, so a "Выполнено!" mark or the pressed colours last until the next
// tick.
void NameEditor::resetCaptions() {
    LabelName->setText(QStringLiteral("название книги"));
    LabelAutor->setText(QStringLiteral("имя автора"));
    for (QLabel* link : {LabelName, LabelAutor})
        link->setStyleSheet(kLinkLook);
}

bool NameEditor::eventFilter(QObject* watched, QEvent* event) {
    // Only the two caption labels are handled here; every other watched object goes to the base
    // filter.
    if (watched != LabelName && watched != LabelAutor)
        return QWidget::eventFilter(watched, event);
    auto* label = static_cast<QLabel*>(watched);
    // The press only shows the pressed colours; the file is written on release.
    if (event->type() == QEvent::MouseButtonPress) {
        label->setStyleSheet(QStringLiteral("color:white; background:#2E7D32;"));
    } else if (event->type() == QEvent::MouseButtonRelease) {
        runCommand(dlg, [this, label] {
            if (label == LabelName)
                updateTitle();
            else
                updateAuthor();
        });
        // The release is consumed once the command has run.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString NameEditor::pageFile() const {
    if (pageAddress_.startsWith(QStringLiteral("file:")))
        return QUrl(pageAddress_).toLocalFile();
    return pageAddress_;
}

// Steps, in order: no document gives a warning and an empty result; a kNoInfo field is cleared; an
// empty field takes the view's selection; a field still empty gets the missing message. Example:
// Edit1 holds "Нет информации" and the selection is "Война и мир", so Edit1 becomes "Война и мир"
// and that is returned.
QString NameEditor::valueOf(QLineEdit* edit, const QString& missing) {
    if (!view_->HasDocument()) {
        dlg.warning(QStringLiteral("Страница не загружена в браузер!\r\nВыберите книгу для "
                                   "редактирования в списке вверху"));
        return QString();
    }
    if (edit->text() == kNoInfo)
        edit->clear();
    if (edit->text().isEmpty())
        edit->setText(view_->SelectedText());
    if (edit->text().isEmpty())
        dlg.info(missing);
    return edit->text();
}

void NameEditor::updateTitle() {
    const QString title =
        valueOf(Edit1, QStringLiteral("Отсутствует текст для замены!\r\nВ окне браузера выделите "
                                      "название книги, или введите в поле для ввода текста,\r\nи "
                                      "нажмите кнопку Обновить название книги, повторно."));
    // An empty title means valueOf has already shown its message.
    if (title.isEmpty())
        return;
    // Every result other than Done gets this one warning, and the caption is left unmarked.
    if (ServiceRules::setTitleInFile(pageFile(), title) != ServiceRules::Rewrite::Done) {
        dlg.warning(QStringLiteral("В файле нет места для названия книги: нет ни заголовка "
                                   "<title>, ни раздела <head>.\r\nФайл не изменён."));
        return;
    }
    afterUpdate(LabelName);
}

void NameEditor::updateAuthor() {
    const QString author =
        valueOf(Edit2, QStringLiteral("Отсутствует текст для замены!\r\nВ окне браузера выделите "
                                      "имя автора, или введите в поле для ввода текста,\r\nи "
                                      "нажмите кнопку Обновить имя автора, повторно."));
    if (author.isEmpty())
        return;
    // Each Rewrite result has its own message, and only Done reaches afterUpdate; NoTitle asks the
    // user to set the title first.
    switch (ServiceRules::setAuthorInFile(pageFile(), author)) {
    case ServiceRules::Rewrite::Done:
        break;
    case ServiceRules::Rewrite::NoTitle:
        dlg.warning(QStringLiteral("Отсутствует информация о названии книги.\r\nВыделите название "
                                   "книги в окне браузера\r\nи нажмите кнопку Обновить "
                                   "название,\r\nзатем продолжайте процедуру обновления имени "
                                   "автора."));
        return;
    case ServiceRules::Rewrite::NoPlace:
        dlg.warning(QStringLiteral("Комментарий с именем автора в файле не закрыт (нет \"-->\")."
                                   "\r\nФайл не изменён."));
        return;
    }
    afterUpdate(LabelAutor);
}

// With CheckBox2 checked, the rebuild is only noted in PendingTableRefresh. Otherwise the flag is
// cleared and the signal asks for an immediate rebuild, which ServicePanel passes on with an empty
// folder.
void NameEditor::afterUpdate(QLabel* label) {
    label->setText(QStringLiteral("Выполнено!"));
    label->setStyleSheet(QStringLiteral("color:red;"));
    if (CheckBox2->isChecked()) {
        st.PendingTableRefresh = true;
    } else {
        st.PendingTableRefresh = false;
        Q_EMIT sectionRebuildRequested();
    }
}
