/*
 * Shows a file operation on screen: confirm asks the Dialogs OK/Cancel question, progress creates
 * a single window-modal progress dialog at the first item and updates it for each later item, and
 * finished destroys it so the next operation starts with a new dialog.
 */
#include "FileOperationDialogs.h"

#include <QFileInfo>
#include <QProgressDialog>

FileOperationDialogs::FileOperationDialogs(Dialogs& dialogs, QWidget* parent)
    : dialogs_(dialogs), parent_(parent) {}

FileOperationDialogs::~FileOperationDialogs() = default;

bool FileOperationDialogs::confirm(const QString& question) {
    return dialogs_.questionOkCancel(question);
}

bool FileOperationDialogs::progress(int done, int total, const QString& current) {
    if (!progress_) {
        progress_ = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Отмена"), 0, total,
                                                      parent_);
        progress_->setWindowTitle(QStringLiteral("Dedeved-5"));
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(500);
        // Without auto reset and auto close, the dialog stays open at its maximum until finished()
        // drops it.
        progress_->setAutoReset(false);
        progress_->setAutoClose(false);
    }
    // The total may change between calls, so the range follows it; a done above total is shown as
    // total, e.g. done 7 of 5 shows 5.
    if (progress_->maximum() != total)
        progress_->setMaximum(total);
    progress_->setLabelText(QFileInfo(current).fileName());
    // A modal progress dialog lets events through here, so its Cancel button is heard.
    progress_->setValue(std::min(done, total));
    return !progress_->wasCanceled();
}

void FileOperationDialogs::finished() {
    progress_.reset();
}
