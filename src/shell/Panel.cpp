#include "Panel.h"

#include "Dialogs.h"
#include "FolderDisposal.h"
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
    // Renamed aside now, so a folder in use still gives its warning before the window goes;
    // the deletion itself finishes on a background thread, also after the window is gone.
    if (!FolderDisposal::dispose(folder))
        dlg.warning(warning);
}
