#pragma once

#include "Dialogs.h"
#include "FileOperation.h"

#include <memory>

class QProgressDialog;
class QWidget;

// The questions and the progress of a file operation on screen: confirmations through Dialogs
// (OK/Cancel, Cancel the default), a progress dialog with Cancel that appears only when the work
// takes longer than half a second.
class FileOperationDialogs : public FileOperation::Ui {
public:
    explicit FileOperationDialogs(Dialogs& dialogs, QWidget* parent = nullptr);
    ~FileOperationDialogs() override;

    bool confirm(const QString& question) override;
    bool progress(int done, int total, const QString& current) override;
    void finished() override;

    // The progress dialog of the running operation; null before its first item and after it.
    QProgressDialog* progressDialog() const { return progress_.get(); }

private:
    Dialogs& dialogs_;
    QWidget* parent_;
    std::unique_ptr<QProgressDialog> progress_;
};
