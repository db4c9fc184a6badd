#pragma once

#include <QWidget>

class QAction;
class QToolBar;
class WebView;
struct ViewState;

// One of the two book views: its page in the workspace (Pw01 / Pw02) with its web view
// (WB1 / WB2), its three buttons on the book toolbar ("Назад", the start page, "Вперёд") and
// the record it keeps of the shared controls while the other view is in front.
class BookView : public QWidget {
    Q_OBJECT
public:
    // number: 1 or 2; the buttons are added to the toolbar.
    BookView(int number, ViewState& record, QToolBar* toolbar, QWidget* parent = nullptr);

    int number() const { return number_; }
    WebView* web() const { return web_; }
    ViewState& record() const { return record_; }
    QAction* backButton() const { return back_; }
    QAction* homeButton() const { return home_; }
    QAction* forwardButton() const { return forward_; }
    // Shows or hides the view's three toolbar buttons.
    void showButtons(bool shown);

    void goBack();
    void goForward();
    // Reloads the page when there is one.
    void refresh();

Q_SIGNALS:
    // The view's navigation commands hide the main table.
    void tableHideRequested();
    void homeRequested();
    // The view's page events, as the workspace handles them.
    void navigating(const QString& url);
    void documentComplete(bool isTop);
    void downloadComplete();

private:
    int number_;
    ViewState& record_;
    WebView* web_;
    QAction* back_;
    QAction* home_;
    QAction* forward_;
};
