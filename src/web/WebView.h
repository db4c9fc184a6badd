#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

class FindBar;
class QWebEngineView;

// The embedded HTML view of every panel. Commands read synchronously: what the engine answers
// asynchronously (frame titles, links) is kept current from page events, so the getters answer
// at once. Pages without a charset are shown as windows-1251; a local page cannot reach remote
// addresses.
class WebView : public QWidget {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // A full local path (or a URL). target: empty for the whole view, or a frame name
    // ("top", "bottom") of the loaded frameset.
    void Navigate(const QString& address, const QString& targetFrame = QString());
    void GoBack();
    void GoForward();
    void Refresh();
    bool HasDocument() const;
    QString Title() const;
    // The page's display name: its file name for a local page, else the address.
    QString LocationName() const;
    // The address of the loaded top-level document (local path for a local file).
    QString LocationPath() const;
    int FrameCount() const;
    QString FrameTitle(int i) const;
    int LinkCount() const;
    // The href of link i (absolute URL), empty when out of range.
    QString LinkHref(int i) const;
    void ClickLink(int i);
    // Body border style "none" and the scrollbar colours (CSS colour strings; empty keeps).
    void SetBodyStyle(const QString& border, const QString& arrow = QString(),
                      const QString& base = QString(), const QString& shadow = QString());
    QString SelectedText() const;
    void ShowFindDialog();
    // Saves the current document to the file (as the page's HTML in 1251), or with an empty
    // name back to the local file it came from. Blocks until written; false on failure.
    bool SaveDocument(const QString& file = QString());
    void Focus();
    void SetDesignMode(const QString& onOff);
    bool DesignMode() const;
    bool CanGoBack() const;
    bool CanGoForward() const;

    QWebEngineView* engineView() const;
    // The find bar ShowFindDialog opens (created then).
    FindBar* findBar() const;
    // Requests for web addresses that the view's request guard refused because a local page
    // made them, in order. (Most such requests the engine already refuses itself, since local
    // content may not reach remote addresses; the guard catches whatever gets past that.)
    QStringList blockedRequests() const;
    // The view that most recently reported a complete document (top or frame), or nullptr.
    static WebView* lastCompleted();

Q_SIGNALS:
    // Before each navigation (top-level and frames, jumps to an anchor included); local files
    // as local paths without the "#anchor".
    void BeforeNavigate2(const QString& url);
    void DownloadComplete();
    // isTop: the top-level document (the view itself) completed; false for a frame's document.
    void DocumentComplete(bool isTop);
    // command 1: forward possible; command 2: back possible.
    void CommandStateChange(int command, bool enabled);

private:
    void loadFinished(bool ok);
    void takeReport(const QVariantMap& state);
    void emitHistoryState();
    void anchorNavigated(const QUrl& url);
    void navigateFrame(const QString& frame, const QUrl& url);
    void runPendingFrameLoads();

    struct Impl;
    Impl* d;
};
