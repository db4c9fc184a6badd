#include "Panel.h"

#include "Dialogs.h"
#include "FileOperation.h"
#include "WebView.h"

#include <QFileInfo>

Panel::Panel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), st(state), dlg(dialogs) {}

void Panel::showPage(WebView* view, const QString& relative) {
    const QString file = st.path(relative);
    if (view && QFileInfo(file).isFile())
        view->Navigate(file);
}

void Panel::removeWorkingFolder(const QString& name, const QString& warning) {
    const QString folder = st.path(QStringLiteral("system/") + name);
    if (!QFileInfo(folder).isDir())
        return;
    if (FileOperation::runQuiet(FileOperation::Op::Delete, {folder}) == FileOperation::Failed)
        dlg.warning(warning);
}
