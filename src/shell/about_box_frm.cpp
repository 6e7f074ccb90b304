/*
 * Builds the About dialog from a picture, the program's name and version, a read-only box of
 * postal details, two link labels and an OK button. LinkLabel shows a text as a link whose target
 * is ignored. Activating that link calls the member function it was given. The address actually
 * opened is therefore built in Label3Click or Label4Click, which pass it to the desktop's mail
 * client or web browser.
 */
#include "shell/about_box_frm.h"

#include "common/version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const kSupportMailbox = "support@kelm-instruments.example";
const char* const kWebPage = "https://www.kelm-instruments.example/";
const char* const kPostalDetails = "Kelm Instruments\n"
                                   "12 Survey Lane\n"
                                   "Geophysics Park\n"
                                   "Phone +00 000 000 000";

// handler is a pointer to a TAboutBoxFrm member, so one helper serves both links.
QLabel* LinkLabel(QWidget* parent, const char* name, const QString& text,
                  void (TAboutBoxFrm::*handler)(), TAboutBoxFrm* box) {
    // The text is HTML-escaped so characters such as & or < show literally inside the anchor
    // instead of being read as markup.
    auto* label = new QLabel(QString("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    label->setObjectName(name);
    // Keyboard access is granted as well as mouse access, so a link can be activated by focusing
    // it and pressing a key.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The lambda ignores the link's href and calls the handler on box; the connection uses box as
    // its context, so it ends when the dialog is destroyed.
    QObject::connect(label, &QLabel::linkActivated, box, [box, handler] { (box->*handler)(); });
    return label;
}

} // namespace

TAboutBoxFrm::TAboutBoxFrm(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBoxFrm");
    setWindowTitle("About");
    setWindowFlag(Qt::Tool);
    auto* picture = new QLabel(this);
    picture->setObjectName("ProgramIcon");
    // The resource SVG is rendered at 64 by 64 pixels, whatever its own size.
    picture->setPixmap(QIcon(":/shell/ordanix2.svg").pixmap(64, 64));
    auto* product = new QLabel(QApplication::applicationDisplayName(), this);
    product->setObjectName("ProductName");
    QFont bold = product->font();
    bold.setBold(true);
    // The name is set 1.4 times the default size, e.g. a 10-point font becomes 14-point.
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    product->setFont(bold);
    auto* version = new QLabel(QString::fromStdString(ProgramVersionText()), this);
    version->setObjectName("Version");
    auto* rights = new QLabel("Copyright \u00a9 Kelm Instruments. All rights reserved.", this);
    rights->setObjectName("Copyright");
    auto* postal = new QPlainTextEdit(kPostalDetails, this);
    postal->setObjectName("Memo1");
    postal->setReadOnly(true);
    // The height is five line spacings, tall enough for the four lines of details.
    postal->setFixedHeight(postal->fontMetrics().lineSpacing() * 5);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName("OKButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* heading = new QVBoxLayout;
    heading->addWidget(product);
    heading->addWidget(version);
    heading->addWidget(rights);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(heading, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(postal);
    layout->addWidget(LinkLabel(this, "Label3", kSupportMailbox, &TAboutBoxFrm::Label3Click, this));
    layout->addWidget(LinkLabel(this, "Label4", kWebPage, &TAboutBoxFrm::Label4Click, this));
    layout->addWidget(buttons);
    adjustSize(); // centred on the parent at its real size
}

void TAboutBoxFrm::Label3Click() {
    // The "mailto:" scheme makes the desktop open a new message in its mail client rather than a
    // browser.
    QDesktopServices::openUrl(QUrl(QString("mailto:") + kSupportMailbox));
}

void TAboutBoxFrm::Label4Click() {
    // Opened by the desktop's default handler for the web address.
    QDesktopServices::openUrl(QUrl(kWebPage));
}
