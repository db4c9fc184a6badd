/*
 * Builds and runs the search strip of the window: an editable combo for the text and its history,
 * a clickable label that starts the search, check boxes for case, whole word and whole library,
 * and a label for the count found. Clicks on the label and Enter in the combo are caught by an
 * event filter and emitted as searchRequested, and the case and whole-word boxes emit
 * optionsChanged. run searches the given section books with a cancellable counter, and runLibrary
 * hands the text to the library runner. Both add a successful text to the history, which is
 * written to its list file only once the lists are loaded.
 */
#include "SearchStrip.h"

#include "AppState.h"
#include "LibrarySearchRunner.h"
#include "LongWork.h"
#include "PanelKit.h"
#include "SearchHistory.h"
#include "WaitCursor.h"
#include "WorkingFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
// Name of the list file in the program folder that holds the search history.
const QString kSearchHistoryFile = QStringLiteral("PosMemory.txt");
} // namespace

SearchStrip::SearchStrip(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), st(state), dlg(dialogs) {
    setObjectName(QStringLiteral("PanelPos"));
    auto* pos = new QGridLayout(this);
    pos->setContentsMargins(4, 4, 4, 4);
    PosImage = new QLabel(this);
    PosImage->setObjectName(QStringLiteral("PosImage"));
    PosImage->setFixedSize(20, 20);
    PosImage->setScaledContents(true);
    PosImage->setPixmap(Pictures::smallNormal());
    PosEdit = new QComboBox(this);
    PosEdit->setObjectName(QStringLiteral("PosEdit"));
    PosEdit->setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the list; texts enter the history only
    // through rememberSearch.
    PosEdit->setInsertPolicy(QComboBox::NoInsert);
    PosEdit->setMaxVisibleItems(10);
    // The text searched is the text typed: the history stays in the list, no completion.
    PosEdit->setCompleter(nullptr);
    PosEdit->setToolTip(QStringLiteral("Введите текст для поиска"));
    PosEdit->setAccessibleName(QStringLiteral("Введите текст для поиска"));
    PosEdit->installEventFilter(this);
    PosEdit->lineEdit()->installEventFilter(this);
    PosPart = new QLabel(QStringLiteral("Найти"), this);
    PosPart->setObjectName(QStringLiteral("PosPart"));
    PosPart->setAccessibleName(QStringLiteral("Найти"));
    PosPart->setCursor(Qt::PointingHandCursor);
    PosPart->setStyleSheet(QStringLiteral("QLabel{color:navy;font-weight:bold;}"
                                          "QLabel:hover{color:red;}"));
    PosPart->installEventFilter(this);
    Check01 = new QCheckBox(QStringLiteral("С учётом регистра"), this);
    Check01->setObjectName(QStringLiteral("Check01"));
    Check01->setToolTip(QStringLiteral("Измените условия поиска"));
    Check02 = new QCheckBox(QStringLiteral("Слово целиком"), this);
    Check02->setObjectName(QStringLiteral("Check02"));
    Check02->setToolTip(QStringLiteral("Измените условия поиска"));
    CheckLib = new QCheckBox(QStringLiteral("Во всей библиотеке"), this);
    CheckLib->setObjectName(QStringLiteral("CheckLib"));
    CheckLib->setToolTip(QStringLiteral("Поиск во всех книгах библиотеки, во всех формах слов"));
    // A child of the strip, so it is destroyed with it, and its destructor stops the indexing and
    // the page writing.
    library_ = new LibrarySearchRunner(this);
    PosInfo = new QLabel(this);
    PosInfo->setObjectName(QStringLiteral("PosInfo"));
    PosInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PosInfo->setTextFormat(Qt::PlainText);
    pos->addWidget(PosImage, 0, 0);
    pos->addWidget(PosEdit, 0, 1);
    pos->addWidget(PosPart, 0, 2);
    pos->addWidget(Check01, 1, 1);
    pos->addWidget(PosInfo, 1, 2);
    pos->addWidget(Check02, 2, 1);
    pos->addWidget(CheckLib, 3, 1);
    pos->setColumnStretch(1, 1);
    // Each toggle reports both current settings, not only the box that changed.
    for (QCheckBox* box : {Check01, Check02})
        connect(box, &QCheckBox::toggled, this,
                [this] { Q_EMIT optionsChanged(Check01->isChecked(), Check02->isChecked()); });
}

bool SearchStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PosPart) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press only shows the pressed picture; the search starts on release, after the
            // picture is restored.
            PosImage->setPixmap(Pictures::smallPressed());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            release();
            Q_EMIT searchRequested();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // The combo passes keys to its line edit directly, so both are watched.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Q_EMIT searchRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString SearchStrip::text() const {
    return PosEdit->currentText();
}

void SearchStrip::setText(const QString& text) {
    PosEdit->setEditText(text);
}

QString SearchStrip::info() const {
    return PosInfo->text();
}

void SearchStrip::setInfo(const QString& text) {
    PosInfo->setText(text);
}

SearchOptions SearchStrip::options() const {
    SearchOptions options;
    options.matchCase = Check01->isChecked();
    options.wholeWord = Check02->isChecked();
    return options;
}

bool SearchStrip::wholeLibrary() const {
    return CheckLib->isChecked();
}

void SearchStrip::setMatchCase(bool on) {
    Check01->setChecked(on);
}

void SearchStrip::setWholeWord(bool on) {
    Check02->setChecked(on);
}

void SearchStrip::setHints() {
    PosPart->setToolTip(QStringLiteral("Поиск книг раздела\nсодержащих искомый текст"));
}

QStringList SearchStrip::history() const {
    QStringList items;
    for (int i = 0; i < PosEdit->count(); ++i)
        items.append(PosEdit->itemText(i));
    return items;
}

void SearchStrip::setHistory(const QStringList& items) {
    // The typed text is saved and restored around replacing the items, so it survives the clear.
    const QString text = PosEdit->currentText();
    PosEdit->clear();
    PosEdit->addItems(items);
    PosEdit->setEditText(text);
}

void SearchStrip::loadHistoryIfEmpty() {
    // Loads the saved history only while the combo holds no items.
    if (PosEdit->count() == 0)
        setHistory(WorkingFolders::LoadList(st.ProgramFolder, kSearchHistoryFile));
}

void SearchStrip::ResetSearchBox() {
    PosEdit->setEditText(QString());
    PosInfo->clear();
    // Until the lists are loaded, the history is not written to its file.
    if (!st.ListsLoaded)
        return;
    WorkingFolders::SaveList(st.ProgramFolder, kSearchHistoryFile, history(), false);
}

void SearchStrip::saveHistory() {
    if (st.ListsLoaded)
        WorkingFolders::SaveList(st.ProgramFolder, kSearchHistoryFile, history(), true);
}

void SearchStrip::release() {
    PosImage->setPixmap(Pictures::smallNormal());
}

bool SearchStrip::run(const QList<SearchBook>& books, const QString& text,
                      const QString& resultsFolder, const QString& sectionName) {
    SearchOutcome outcome;
    {
        // The counter counts up as the books are searched, the window keeps painting, and Esc
        // cancels: the pages written so far are removed and the counter shows nothing.
        LongWork work;
        PosInfo->clear();
        // The callback gets the running total, shows it and keeps the window responsive through
        // work.keepAlive.
        outcome = RunSectionSearch(
            books, text, options(), resultsFolder, sectionName,
            [this, &work](qint64 total) {
                PosInfo->setText(QString::number(total) + u' ');
                work.keepAlive();
            },
            work.cancelFlag());
    }
    // A cancelled search leaves no count and is not added to the history.
    if (outcome.cancelled) {
        PosInfo->clear();
        return false;
    }
    rememberSearch(text);
    return true;
}

void SearchStrip::rememberSearch(const QString& text) {
    QStringList items = history();
    // The combo is rebuilt only when the text was inserted; setHistory restores the old edit text,
    // so the searched text is set again after it.
    if (AddToSearchHistory(items, text)) {
        setHistory(items);
        PosEdit->setEditText(text);
    }
}

void SearchStrip::runLibrary(const QString& text, const QString& resultsFolder) {
    {
        const WaitCursor wait;
        // The wait cursor stays only while the first pages are written; the further pages go on in
        // the runner's thread after it is gone. An IoError from the runner leaves the count and
        // history unchanged.
        const int found = library_->search(st.ProgramFolder, text, resultsFolder);
        PosInfo->setText(QString::number(found) + u' ');
    }
    rememberSearch(text);
}
