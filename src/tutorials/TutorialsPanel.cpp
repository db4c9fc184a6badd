#include "TutorialsPanel.h"

#include "PanelKit.h"
#include "WebView.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

TutorialsPanel::TutorialsPanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanTutorials"));
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Tut1PlanIm", QStringLiteral("  Учебники"), this));
    ListView2 = new QTreeWidget(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setHeaderLabels({QStringLiteral("Учебник")});
    ListView2->setAccessibleName(QStringLiteral("Учебники"));
    ListView2->setMaximumHeight(140);
    column->addWidget(ListView2);
    WB5 = new WebView(this);
    WB5->setObjectName(QStringLiteral("WB5"));
    WB5->setAccessibleName(QStringLiteral("Учебники"));
    column->addWidget(WB5, 1);
    connect(WB5, &WebView::BeforeNavigate2, this, [this](const QString& url) {
        if (url.endsWith(u'm') || url.endsWith(u'l')) {
            st.CurrentPageAddress = url;
            st.WB5Address = url;
        }
    });
}

void TutorialsPanel::deferredStart() {
    showPage(WB5, QStringLiteral("help/ZodaduRedu.htm"));
}
