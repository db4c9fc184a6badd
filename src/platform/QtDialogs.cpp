/*
 * Implements Dialogs with Qt message boxes and Qt's file, folder, text, font and colour dialogs,
 * each parented to parent_. Message boxes built from text alone carry kTitle. The open and save
 * dialogs first go through prepare(), which switches to Qt's own dialog, sets the folder type text
 * and adds a proxy that drops the names a folder's hidden list holds. Their filter strings come
 * through qtFilters(). A cancelled dialog gives an empty string or false, and the caller's values
 * stay as they were.
 */
#include "QtDialogs.h"

#include "HiddenAttribute.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QSortFilterProxyModel>

namespace {

// Window title of info(), warning() and both questions; plain() is given its own title.
const QString kTitle = QStringLiteral("Dedeved-5");

// Folders are "Папка с файлами", as everywhere in the program.
class FileTypes : public QFileIconProvider {
public:
    // Folders get the program's own type text in the dialog's type column, while files keep the
    // type the base provider gives.
    QString type(const QFileInfo& info) const override {
        return info.isDir() ? QStringLiteral("Папка с файлами") : QFileIconProvider::type(info);
    }
};

// Leaves out what the library hides: names listed in a folder's .hidden (the working folders)
// besides the dot names the dialog already leaves out.
class HiddenNamesFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // The listed names of the row's parent folder are read on its first row and cached in hidden_
    // by folder path, so later rows of that folder cost only a lookup. A row is rejected when its
    // name is in that list, and without a QFileSystemModel source every row passes.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!model)
            return true;
        const QString folder = model->filePath(parent);
        auto it = hidden_.find(folder);
        if (it == hidden_.end())
            it = hidden_.insert(folder, HiddenAttribute::listedNames(folder));
        return !it->contains(model->fileName(model->index(row, 0, parent)));
    }

private:
    // Mutable so the const filter can fill it; nothing here clears it, so a folder's list is read
    // once for the dialog's life.
    mutable QHash<QString, QStringList> hidden_;
};

// The program's file dialogs: Qt's own, in Russian, without the hidden folders.
void prepare(QFileDialog& dlg) {
    // One provider shared by every dialog and living as long as the program, since the dialog is
    // handed only its address.
    static FileTypes types;
    // The icon provider and proxy model act only on Qt's own dialog, so the native one is turned
    // off first.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setIconProvider(&types);
    // Parented to the dialog, so the proxy is deleted with it.
    dlg.setProxyModel(new HiddenNamesFilter(&dlg));
}

} // namespace

void QtDialogs::info(const QString& text) {
    QMessageBox::information(parent_, kTitle, text);
}

void QtDialogs::warning(const QString& text) {
    QMessageBox::warning(parent_, kTitle, text);
}

void QtDialogs::plain(const QString& title, const QString& text) {
    // No icon and a single Ok button, unlike info() and warning().
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent_);
    box.exec();
}

Dialogs::Answer QtDialogs::questionYesNoCancel(const QString& text) {
    const auto r = QMessageBox::warning(parent_, kTitle, text,
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                        QMessageBox::Yes);
    // Any button other than Yes or No, or a box closed another way, counts as Cancel.
    return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
}

bool QtDialogs::questionOkCancel(const QString& text) {
    // Cancel is the default button, so pressing Enter does not confirm.
    return QMessageBox::warning(parent_, kTitle, text, QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Ok;
}

// Parts are taken as caption and pattern pairs, and a trailing part without a pair is dropped.
// Commas and semicolons become the blanks Qt separates patterns with, and "*.*" alone becomes "*"
// so files without an extension match too. For example, "Pages|*.htm;*.html|All|*.*" gives "Pages
// (*.htm *.html)" and "All (*)".
QStringList QtDialogs::qtFilters(const QString& windowsFilter) {
    const QStringList parts = windowsFilter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u',', u' ').replace(u';', u' ');
        if (patterns.trimmed() == QLatin1String("*.*"))
            patterns = QStringLiteral("*");
        out.append(parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return out;
}

QString QtDialogs::openFile(const QString& filter, int filterIndex, const QString& folder) {
    QFileDialog dlg(parent_, QString(), folder);
    prepare(dlg);
    dlg.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = qtFilters(filter);
    dlg.setNameFilters(filters);
    // filterIndex counts from 1, so 1 selects the first pair; an index out of range keeps the
    // dialog's own choice.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dlg.selectNameFilter(filters[filterIndex - 1]);
    // Cancel, or an accepted dialog with nothing selected, gives an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

QString QtDialogs::saveFile(const QString& filter, const QString& defaultExt,
                            const QString& folder) {
    QFileDialog dlg(parent_, QString(), folder);
    prepare(dlg);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks its own replace question.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setNameFilters(qtFilters(filter));
    // Appended when the typed name has no suffix of its own.
    dlg.setDefaultSuffix(defaultExt);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

QString QtDialogs::chooseFolder(const QString& caption, const QString& folder) {
    // A static helper that skips prepare(), so hidden names and the folder type text do not apply
    // here.
    return QFileDialog::getExistingDirectory(parent_, caption, folder);
}

QString QtDialogs::inputLine(const QString& title, const QString& prompt, const QString& preset,
                             bool* ok) {
    return QInputDialog::getText(parent_, title, prompt, QLineEdit::Normal, preset, ok);
}

// The colour argument is left untouched because Qt's font dialog offers no colour.
bool QtDialogs::chooseFont(QFont& font, QColor&) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, font, parent_);
    if (ok)
        font = f;
    return ok;
}

bool QtDialogs::chooseColor(QColor& color) {
    const QColor c = QColorDialog::getColor(color, parent_);
    // An invalid colour means the dialog was cancelled; color then keeps what the caller passed.
    if (!c.isValid())
        return false;
    color = c;
    return true;
}
