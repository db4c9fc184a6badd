#include "BiblePanel.h"

#include "DateLine.h"
#include "HiddenAttribute.h"
#include "PanelKit.h"
#include "WebView.h"
#include "WorkingFolders.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

BiblePanel::BiblePanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanBible"));
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Bib1PlanIm", QStringLiteral("  Библия"), this));
    BibleCalender = new QLabel(this);
    BibleCalender->setObjectName(QStringLiteral("BibleCalender"));
    BibleCalender->setAlignment(Qt::AlignRight);
    column->addWidget(BibleCalender);
    PosBible = new QComboBox(this);
    PosBible->setObjectName(QStringLiteral("PosBible"));
    PosBible->setEditable(true);
    PosBible->setAccessibleName(QStringLiteral("Поиск книг Библии"));
    PosBible->setVisible(false);
    WB3 = new WebView(this);
    WB3->setObjectName(QStringLiteral("WB3"));
    WB3->setAccessibleName(QStringLiteral("Библия"));
    column->addWidget(WB3, 1);

    connect(WB3, &WebView::BeforeNavigate2, this,
            [this](const QString& url) { st.CurrentPageAddress = url; });
    connect(WB3, &WebView::DownloadComplete, this, [this] {
        WB3->SetBodyStyle(QStringLiteral("none"));
        if (WB3->HasDocument() && st.ActivePanel == PanelId::Bible)
            WB3->Focus();
    });
}

void BiblePanel::deferredStart() {
    PosBible->addItems(WorkingFolders::LoadList(st.ProgramFolder, QStringLiteral("PosBible.txt")));
    st.BibleBookFile = QStringLiteral("00.htm");
    st.BibleTranslation = QStringLiteral("Синодальный");
    showPage(WB3, QStringLiteral("bible/frame.htm"));
}

void BiblePanel::activate(PanelId) {
    // The parallel passages and the rest of the Bible panel arrive with the Bible reader.
    for (const char* rel : {"bible/ppb", "bible/ppn"}) {
        const QString p = st.path(QLatin1String(rel));
        if (QFileInfo(p).isDir())
            HiddenAttribute::setHidden(p);
    }
}

void BiblePanel::shutdown() {
    step([this] {
        if (st.ListsLoaded)
            WorkingFolders::SaveList(st.ProgramFolder, QStringLiteral("PosBible.txt"),
                                     ComboItems(PosBible), true);
    });
}

void BiblePanel::showDateLine(const DateLine& line) {
    ShowDateLine(BibleCalender, line);
}
