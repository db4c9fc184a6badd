// Provisional stub; the real view replaces this file.
#include "WebView.h"
struct WebView::Impl {};
WebView::WebView(QWidget* parent) : QWidget(parent), d(new Impl) {}
WebView::~WebView() { delete d; }
void WebView::Navigate(const QString&, const QString&) {}
void WebView::GoBack() {}
void WebView::GoForward() {}
void WebView::Refresh() {}
bool WebView::HasDocument() const { return false; }
QString WebView::Title() const { return {}; }
QString WebView::LocationName() const { return {}; }
QString WebView::LocationPath() const { return {}; }
int WebView::FrameCount() const { return 0; }
QString WebView::FrameTitle(int) const { return {}; }
int WebView::LinkCount() const { return 0; }
QString WebView::LinkHref(int) const { return {}; }
void WebView::ClickLink(int) {}
void WebView::SetBodyStyle(const QString&, const QString&, const QString&, const QString&) {}
QString WebView::SelectedText() const { return {}; }
void WebView::ShowFindDialog() {}
bool WebView::SaveDocument(const QString&) { return false; }
void WebView::Focus() {}
void WebView::SetDesignMode(const QString&) {}
bool WebView::DesignMode() const { return false; }
bool WebView::CanGoBack() const { return false; }
bool WebView::CanGoForward() const { return false; }
QWebEngineView* WebView::engineView() const { return nullptr; }
