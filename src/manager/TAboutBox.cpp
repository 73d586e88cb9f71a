#include "TAboutBox.h"

#include "ManagerSteps.h"
#include "appshell/ExceptionEdge.h"
#include "appshell/MakerAddresses.h"
#include "appshell/MakerLogo.h"
#include "widgets/ClickLabel.h"

#include <QDesktopServices>
#include <QFrame>
#include <QPushButton>
#include <QUrl>

namespace tvx::manager {

namespace {

// Makes a bold label at a fixed point and sizes it to its text with adjustSize. It returns the
// label so that the caller can name it.
QLabel* boldLabel(const QString& text, QPoint at, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

// Every child is placed at fixed pixel coordinates inside the fixed 273×213 size. The panel runs
// from 8,8 to 265,169, and the OK button sits under it at y 180.
TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(273, 213);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(8, 8, 257, 161);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(QPixmap(QStringLiteral(":/manager/program.png")));
    icon->setGeometry(16, 8, 48, 48);
    boldLabel(QStringLiteral("Tarvex Files Manager"), QPoint(88, 16), panel)
        ->setObjectName(QStringLiteral("ProductName"));
    boldLabel(QStringLiteral("Version 1.0"), QPoint(88, 40), panel)
        ->setObjectName(QStringLiteral("Version"));

    Copyright = new ClickLabel(panel);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setText(QStringLiteral("Copyright (C) Xolt Software. ") + MakerHomepage());
    Copyright->setWordWrap(true);
    Copyright->setGeometry(8, 72, 241, 33);
    Copyright->setCursor(Qt::PointingHandCursor);
    Comments = new ClickLabel(panel);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setText(QStringLiteral("Written by the Xolt team: ") + MakerMail());
    Comments->setWordWrap(true);
    Comments->setGeometry(8, 112, 201, 33);
    Comments->setCursor(Qt::PointingHandCursor);
    Xolt = new ClickLabel(panel);
    Xolt->setObjectName(QStringLiteral("Xolt"));
    Xolt->setPixmap(MakerLogo());
    Xolt->setGeometry(216, 120, 33, 33);
    Xolt->setCursor(Qt::PointingHandCursor);
    // The notice and the logo share one handler, so both open the home page. All three connections
    // go through guard.
    connect(Copyright, &ClickLabel::clicked, this, guard(this, &TAboutBox::CopyrightClick));
    connect(Xolt, &ClickLabel::clicked, this, guard(this, &TAboutBox::CopyrightClick));
    connect(Comments, &ClickLabel::clicked, this, guard(this, &TAboutBox::CommentsClick));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(95, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

// The base show runs first, and then the dialog moves onto its parent. For a parent frame centred
// at (500,400), the rect centre (136,106) of this 273×213 dialog gives a top-left of (364,294). A
// dialog without a parent keeps its place.
void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget()) move(parentWidget()->frameGeometry().center() - rect().center());
}

// The step is recorded before the page is opened, so that an error report names this handler.
void TAboutBox::CopyrightClick() {
    RecordStep(ManagerStep::AboutCopyrightClick);
    QDesktopServices::openUrl(QUrl(MakerHomepage()));
}

// A "mailto:" address makes the desktop open its mail program with the maker's address filled in.
void TAboutBox::CommentsClick() {
    RecordStep(ManagerStep::AboutCommentsClick);
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + MakerMail()));
}

} // namespace tvx::manager
