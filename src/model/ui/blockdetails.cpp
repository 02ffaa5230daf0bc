#include "model/ui/blockdetails.h"

#include "model/blockitems.h"
#include "model/canvasgeometry.h"
#include "model/imageimport.h"
#include "model/pagestate.h"
#include "model/ui/canvasart.h"
#include "shell/appfolders.h"
#include "shell/stringtable.h"
#include "shell/ui/prompt.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int PanelLeft = 338;
constexpr int PanelTop = canvas::ContentTop;
constexpr int PanelWidth = 281;
constexpr int PanelHeight = 273;
constexpr int EditHeight = 20;

// What's-This topics of the alignment buttons, whatever their panel.
constexpr int TopicAlignLeft = 92;
constexpr int TopicAlignRight = 93;
constexpr int TopicAlignCenter = 94;
constexpr int TopicNewLine = 95;

// Sets `flag` for the life of the object and gives it back its old value.
class FlagRaised
{
public:
    explicit FlagRaised(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagRaised() { m_flag = m_old; }
    FlagRaised(const FlagRaised &) = delete;
    FlagRaised &operator=(const FlagRaised &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

// Paragraph texts are stored with CR LF line breaks.
QString toStored(const QString &text)
{
    QString stored = text;
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return stored.replace(u'\n', QStringLiteral("\r\n"));
}

QString fromStored(const QString &text)
{
    QString shown = text;
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Small line pictures for the alignment and new-line buttons.
QIcon alignIcon(int align)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    const int widths[] = {12, 8, 12, 6, 10};
    for (int i = 0; i < 5; ++i) {
        const int width = widths[i];
        int left = 2;
        if (align == 2)
            left = 2 + (12 - width) / 2;
        else if (align == 3)
            left = 14 - width;
        painter.drawLine(left, 3 + 2 * i, left + width - 1, 3 + 2 * i);
    }
    return QIcon(pixmap);
}

QIcon newLineIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.4));
    painter.drawLine(QPointF(12.5, 3), QPointF(12.5, 10));
    painter.drawLine(QPointF(12.5, 10), QPointF(3.5, 10));
    painter.drawLine(QPointF(3.5, 10), QPointF(6.5, 7));
    painter.drawLine(QPointF(3.5, 10), QPointF(6.5, 13));
    return QIcon(pixmap);
}

const char *const kindNames[] = {"Paragraph", "Link", "Image", "Heading", "Email", "Line"};

}  // namespace

BlockDetails::BlockDetails(PageState &page, QWidget *buildPanel)
    : QObject(buildPanel), m_page(page), m_buildPanel(buildPanel)
{
    pnlBlank = newPanel("pnlBlank", 12);
    pnlBlank->setProperty("HelpContext", 12);
    pnlBlank->setFrameShape(QFrame::StyledPanel);
    buildParaPanel();
    buildLinkPanel();
    buildImagePanel();
    buildHeadingPanel();
    buildEmailPanel();
    buildLinePanel();
    m_panels = {pnlPara, pnlLink, pnlImage, pnlHeading, pnlEmail, pnlLine};
    for (QFrame *panel : m_panels) {
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, &BlockDetails::leaveRequested);
    }
    ShowPanel(-1);
}

// ---- building the panels ---------------------------------------------------

QFrame *BlockDetails::newPanel(const char *name, int topic)
{
    auto *panel = new QFrame(m_buildPanel);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(PanelLeft, PanelTop, PanelWidth, PanelHeight);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    panel->hide();
    watchRightClick(panel, topic);
    // The title picture spans the whole width; the controls sit in a body
    // with margins below it.
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bodyWidget = new QWidget(panel);
    auto *body = new QVBoxLayout(bodyWidget);
    body->setContentsMargins(6, 3, 6, 3);
    body->setSpacing(1);
    layout->addWidget(bodyWidget, 1);
    m_bodies.insert(panel, body);
    return panel;
}

QLabel *BlockDetails::newTitle(QFrame *panel, const char *name, const QString &art, int kind)
{
    auto *title = new QLabel(panel);
    title->setObjectName(QLatin1String(name));
    title->setPixmap(ArtOrStandIn(art, QSize(PanelWidth - 12, 24), KindColour(kind),
                                  QLatin1String(kindNames[kind])));
    title->setFixedHeight(title->pixmap().height());
    watchRightClick(title, panel->property("Tag").toInt());
    static_cast<QVBoxLayout *>(panel->layout())->insertWidget(0, title);
    return title;
}

QLabel *BlockDetails::newLabel(QFrame *panel, const char *name, int textId, int topic)
{
    auto *label = new QLabel(LoadStr(textId), panel);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    watchRightClick(label, topic);
    m_bodies.value(panel)->addWidget(label);
    return label;
}

QLineEdit *BlockDetails::newEdit(QFrame *panel, const char *name, int helpNumber)
{
    auto *edit = new QLineEdit(panel);
    edit->setObjectName(QLatin1String(name));
    edit->setProperty("Tag", helpNumber);
    edit->setProperty("HelpContext", helpNumber);
    edit->setFixedHeight(EditHeight);
    m_bodies.value(panel)->addWidget(edit);
    return edit;
}

BlockDetails::AlignGroup BlockDetails::newAlignGroup(QFrame *panel, const char *prefix)
{
    const char *suffixes[] = {"Left", "Center", "Right"};
    const int hints[] = {5020, 5021, 5022};
    const int topics[] = {TopicAlignLeft, TopicAlignCenter, TopicAlignRight};
    AlignGroup group{};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QToolButton(panel);
        button->setObjectName(QLatin1String(prefix) + QLatin1String(suffixes[i]));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setIcon(alignIcon(i + 1));
        button->setToolTip(LoadStr(hints[i]));
        button->setAccessibleName(LoadStr(hints[i]));
        button->setFixedSize(24, 22);
        watchRightClick(button, topics[i]);
        group[i] = button;
    }
    return group;
}

QToolButton *BlockDetails::newReturnButton(QFrame *panel, const char *name)
{
    auto *button = new QToolButton(panel);
    button->setObjectName(QLatin1String(name));
    button->setCheckable(true);
    button->setIcon(newLineIcon());
    button->setToolTip(LoadStr(5023));
    button->setAccessibleName(LoadStr(5023));
    button->setFixedSize(24, 22);
    watchRightClick(button, TopicNewLine);
    return button;
}

QWidget *BlockDetails::buttonRow(QFrame *panel, const AlignGroup &group, QToolButton *newLine)
{
    auto *row = new QWidget(panel);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(2);
    for (QToolButton *button : group)
        layout->addWidget(button);
    layout->addSpacing(10);
    if (newLine)
        layout->addWidget(newLine);
    layout->addStretch(1);
    m_bodies.value(panel)->addWidget(row);
    return row;
}

void BlockDetails::buildParaPanel()
{
    pnlPara = newPanel("pnlPara", 12);
    newTitle(pnlPara, "imgParagraphT", QStringLiteral("Para_T"), bkPara);
    newLabel(pnlPara, "lblPara", 5024, 12);
    newLabel(pnlPara, "lblParaDesc", 5019, 12);
    newLabel(pnlPara, "lblParaPara", 5018, 50);
    txtParagraph = new QPlainTextEdit(pnlPara);
    txtParagraph->setObjectName(QStringLiteral("txtParagraph"));
    txtParagraph->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtParagraph->setTabChangesFocus(true);
    txtParagraph->setProperty("Tag", 50);
    txtParagraph->setProperty("HelpContext", 50);
    m_bodies.value(pnlPara)->addWidget(txtParagraph);
    m_bodies.value(pnlPara)->setStretchFactor(txtParagraph, 1);
    paraAlign = newAlignGroup(pnlPara, "spdPara");
    spdParaReturn = newReturnButton(pnlPara, "spdParaReturn");
    buttonRow(pnlPara, paraAlign, spdParaReturn);

    connect(txtParagraph, &QPlainTextEdit::textChanged, this, &BlockDetails::txtParagraphChange);
    for (int i = 0; i < 3; ++i)
        connect(paraAlign[i], &QToolButton::clicked, this, [this, i] { alignClick<TBlockPara>(paraAlign, i + 1); });
    connect(spdParaReturn, &QToolButton::clicked, this, [this] { newLineClick<TBlockPara>(spdParaReturn); });
}

void BlockDetails::buildLinkPanel()
{
    pnlLink = newPanel("pnlLink", 13);
    newTitle(pnlLink, "imgLinkT", QStringLiteral("Link_T"), bkLink);
    newLabel(pnlLink, "lblLInkDesc", 5028, 13);
    newLabel(pnlLink, "lblLinkURL", 5029, 53);
    txtLinkURL = newEdit(pnlLink, "txtLinkURL", 53);
    newLabel(pnlLink, "lblLinkPre", 5025, 52);
    txtLinkPre = newEdit(pnlLink, "txtLinkPre", 52);
    newLabel(pnlLink, "lblLinkLink", 5026, 54);
    txtLinkLink = newEdit(pnlLink, "txtLinkLink", 54);
    newLabel(pnlLink, "lblLinkPost", 5027, 55);
    txtLinkPost = newEdit(pnlLink, "txtLinkPost", 55);

    // The example line: "e.g. Text before link www.the link.com text after link."
    auto *example = new QWidget(pnlLink);
    auto *exampleLayout = new QHBoxLayout(example);
    exampleLayout->setContentsMargins(0, 2, 0, 0);
    exampleLayout->setSpacing(4);
    const char *names[] = {"lblLinkEG1", "lblLinkEG2", "lblLinkEG3"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(LoadStr(5030 + i), example);
        label->setObjectName(QLatin1String(names[i]));
        watchRightClick(label, 13);
        if (i == 1)
            label->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        exampleLayout->addWidget(label);
    }
    exampleLayout->addStretch(1);
    m_bodies.value(pnlLink)->addWidget(example);

    linkAlign = newAlignGroup(pnlLink, "spdLink");
    spdLinkReturn = newReturnButton(pnlLink, "spdLinkReturn");
    buttonRow(pnlLink, linkAlign, spdLinkReturn);
    m_bodies.value(pnlLink)->addStretch(1);

    connect(txtLinkURL, &QLineEdit::textChanged, this, &BlockDetails::txtLinkURLChange);
    connect(txtLinkPre, &QLineEdit::textChanged, this, &BlockDetails::txtLinkPreChange);
    connect(txtLinkLink, &QLineEdit::textChanged, this, &BlockDetails::txtLinkLinkChange);
    connect(txtLinkPost, &QLineEdit::textChanged, this, &BlockDetails::txtLinkPostChange);
    for (int i = 0; i < 3; ++i)
        connect(linkAlign[i], &QToolButton::clicked, this, [this, i] { alignClick<TBlockLink>(linkAlign, i + 1); });
    connect(spdLinkReturn, &QToolButton::clicked, this, [this] { newLineClick<TBlockLink>(spdLinkReturn); });
}

void BlockDetails::buildImagePanel()
{
    pnlImage = newPanel("pnlImage", 14);
    newTitle(pnlImage, "imgImageT", QStringLiteral("Image_T"), bkImage);
    newLabel(pnlImage, "lblImg", 5039, 14);
    newLabel(pnlImage, "lblImgFilename", 5033, 56);

    auto *fileRow = new QWidget(pnlImage);
    auto *fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->setSpacing(2);
    txtImgFileName = new QLineEdit(fileRow);
    txtImgFileName->setObjectName(QStringLiteral("txtImgFileName"));
    txtImgFileName->setProperty("Tag", 56);
    txtImgFileName->setProperty("HelpContext", 56);
    spdImgFile = new QToolButton(fileRow);
    spdImgFile->setObjectName(QStringLiteral("spdImgFile"));
    spdImgFile->setText(QStringLiteral("..."));
    spdImgFile->setFixedSize(24, EditHeight);
    txtImgFileName->setFixedHeight(EditHeight);
    watchRightClick(spdImgFile, 56);
    fileLayout->addWidget(txtImgFileName, 1);
    fileLayout->addWidget(spdImgFile);
    m_bodies.value(pnlImage)->addWidget(fileRow);

    auto *sizeRow = new QWidget(pnlImage);
    auto *sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(0, 2, 0, 2);
    sizeLayout->setSpacing(3);
    auto *lblImgHeight = new QLabel(LoadStr(5034), sizeRow);
    lblImgHeight->setObjectName(QStringLiteral("lblImgHeight"));
    watchRightClick(lblImgHeight, 57);
    txtImgHeight = new QLineEdit(sizeRow);
    txtImgHeight->setObjectName(QStringLiteral("txtImgHeight"));
    auto *lblImgWidth = new QLabel(LoadStr(5035), sizeRow);
    lblImgWidth->setObjectName(QStringLiteral("lblImgWidth"));
    watchRightClick(lblImgWidth, 57);
    txtImgWidth = new QLineEdit(sizeRow);
    txtImgWidth->setObjectName(QStringLiteral("txtImgWidth"));
    for (QLineEdit *edit : {txtImgHeight, txtImgWidth}) {
        edit->setProperty("Tag", 57);
        edit->setProperty("HelpContext", 57);
        edit->setFixedWidth(60);
        edit->setFixedHeight(EditHeight);
    }
    sizeLayout->addWidget(lblImgHeight);
    sizeLayout->addWidget(txtImgHeight);
    sizeLayout->addSpacing(8);
    sizeLayout->addWidget(lblImgWidth);
    sizeLayout->addWidget(txtImgWidth);
    sizeLayout->addStretch(1);
    m_bodies.value(pnlImage)->addWidget(sizeRow);

    newLabel(pnlImage, "lblImgAlt", 5036, 59);
    txtImgDesc = newEdit(pnlImage, "txtImgDesc", 59);
    newLabel(pnlImage, "lblImgLink", 5038, 53);
    newLabel(pnlImage, "lblImgURL", 5037, 53);
    txtImgLink = newEdit(pnlImage, "txtImgLink", 53);
    imageAlign = newAlignGroup(pnlImage, "spdImage");
    spdImageReturn = newReturnButton(pnlImage, "spdImageReturn");
    buttonRow(pnlImage, imageAlign, spdImageReturn);
    m_bodies.value(pnlImage)->addStretch(1);

    // Tab order: file name, browse, height, width, description, link.
    QWidget::setTabOrder(txtImgFileName, spdImgFile);
    QWidget::setTabOrder(spdImgFile, txtImgHeight);
    QWidget::setTabOrder(txtImgHeight, txtImgWidth);
    QWidget::setTabOrder(txtImgWidth, txtImgDesc);
    QWidget::setTabOrder(txtImgDesc, txtImgLink);

    connect(txtImgFileName, &QLineEdit::textChanged, this, &BlockDetails::txtImgFileNameChange);
    connect(txtImgHeight, &QLineEdit::textChanged, this, &BlockDetails::txtImgHeightChange);
    connect(txtImgWidth, &QLineEdit::textChanged, this, &BlockDetails::txtImgWidthChange);
    connect(txtImgDesc, &QLineEdit::textChanged, this, &BlockDetails::txtImgDescChange);
    connect(txtImgLink, &QLineEdit::textChanged, this, &BlockDetails::txtImgLinkChange);
    connect(spdImgFile, &QToolButton::clicked, this, &BlockDetails::spdImgFileClick);
    for (int i = 0; i < 3; ++i)
        connect(imageAlign[i], &QToolButton::clicked, this, [this, i] { alignClick<TBlockImage>(imageAlign, i + 1); });
    connect(spdImageReturn, &QToolButton::clicked, this, [this] { newLineClick<TBlockImage>(spdImageReturn); });
}

void BlockDetails::buildHeadingPanel()
{
    pnlHeading = newPanel("pnlHeading", 15);
    newTitle(pnlHeading, "imgHeadingT", QStringLiteral("Heading_T"), bkHeading);
    newLabel(pnlHeading, "lblHeadDesc", 5040, 15);
    newLabel(pnlHeading, "lblHeadHeading", 5041, 45);
    txtHeading = newEdit(pnlHeading, "txtHeading", 45);
    newLabel(pnlHeading, "lblHeadSize", 5042, 44);
    cmbHeadSize = new QComboBox(pnlHeading);
    cmbHeadSize->setObjectName(QStringLiteral("cmbHeadSize"));
    cmbHeadSize->addItems(HeadingSizeItems());
    cmbHeadSize->setProperty("Tag", 44);
    cmbHeadSize->setProperty("HelpContext", 44);
    m_bodies.value(pnlHeading)->addWidget(cmbHeadSize);
    auto *lblHead2 = newLabel(pnlHeading, "lblHead2", 5043, 15);
    lblHead2->setContentsMargins(0, 6, 0, 0);
    headAlign = newAlignGroup(pnlHeading, "spdHead");
    spdHeadReturn = newReturnButton(pnlHeading, "spdHeadReturn");
    buttonRow(pnlHeading, headAlign, spdHeadReturn);
    m_bodies.value(pnlHeading)->addStretch(1);

    connect(txtHeading, &QLineEdit::textChanged, this, &BlockDetails::txtHeadingChange);
    connect(cmbHeadSize, &QComboBox::currentIndexChanged, this, &BlockDetails::cmbHeadSizeChange);
    for (int i = 0; i < 3; ++i)
        connect(headAlign[i], &QToolButton::clicked, this, [this, i] { alignClick<TBlockHeading>(headAlign, i + 1); });
    connect(spdHeadReturn, &QToolButton::clicked, this, [this] { newLineClick<TBlockHeading>(spdHeadReturn); });
}

void BlockDetails::buildEmailPanel()
{
    pnlEmail = newPanel("pnlEmail", 16);
    newTitle(pnlEmail, "imgEmailT", QStringLiteral("Email_T"), bkEmail);
    newLabel(pnlEmail, "lblEmailDesc", 5051, 16);
    newLabel(pnlEmail, "lblEmailAddr", 5044, 62);
    txtEmail = newEdit(pnlEmail, "txtEmail", 62);
    newLabel(pnlEmail, "lblEmailPre", 5047, 61);
    txtEmailPre = newEdit(pnlEmail, "txtEmailPre", 61);
    newLabel(pnlEmail, "lblEmailLink", 5045, 63);
    txtEmailLink = newEdit(pnlEmail, "txtEmailLink", 63);
    newLabel(pnlEmail, "lblEmailPost", 5046, 64);
    txtEmailPost = newEdit(pnlEmail, "txtEmailPost", 64);
    // The e-mail edits answer a right click with their topic.
    for (QLineEdit *edit : {txtEmail, txtEmailPre, txtEmailLink, txtEmailPost}) {
        edit->setContextMenuPolicy(Qt::PreventContextMenu);
        watchRightClick(edit, edit->property("Tag").toInt());
    }

    auto *example = new QWidget(pnlEmail);
    auto *exampleLayout = new QHBoxLayout(example);
    exampleLayout->setContentsMargins(0, 2, 0, 0);
    exampleLayout->setSpacing(4);
    const char *names[] = {"lblEmailEG1", "lblEmailEG2", "lblEmailEG3"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(LoadStr(5048 + i), example);
        label->setObjectName(QLatin1String(names[i]));
        watchRightClick(label, 16);
        if (i == 1)
            label->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        exampleLayout->addWidget(label);
    }
    exampleLayout->addStretch(1);
    m_bodies.value(pnlEmail)->addWidget(example);

    emailAlign = newAlignGroup(pnlEmail, "spdEmail");
    spdEmailReturn = newReturnButton(pnlEmail, "spdEmailReturn");
    buttonRow(pnlEmail, emailAlign, spdEmailReturn);
    m_bodies.value(pnlEmail)->addStretch(1);

    connect(txtEmail, &QLineEdit::textChanged, this, &BlockDetails::txtEmailChange);
    connect(txtEmailPre, &QLineEdit::textChanged, this, &BlockDetails::txtEmailPreChange);
    connect(txtEmailLink, &QLineEdit::textChanged, this, &BlockDetails::txtEmailLinkChange);
    connect(txtEmailPost, &QLineEdit::textChanged, this, &BlockDetails::txtEmailPostChange);
    for (int i = 0; i < 3; ++i)
        connect(emailAlign[i], &QToolButton::clicked, this, [this, i] { alignClick<TBlockEmail>(emailAlign, i + 1); });
    connect(spdEmailReturn, &QToolButton::clicked, this, [this] { newLineClick<TBlockEmail>(spdEmailReturn); });
}

void BlockDetails::buildLinePanel()
{
    pnlLine = newPanel("pnlLine", 17);
    newTitle(pnlLine, "imgLineT", QStringLiteral("Line_T"), bkLine);
    newLabel(pnlLine, "lblLine", 5014, 17);
    auto *desc = newLabel(pnlLine, "lblLineDesc1", 5015, 17);
    desc->setContentsMargins(0, 4, 0, 6);
    newLabel(pnlLine, "lblLineWidth", 5016, 47);
    txtLineWidth = newEdit(pnlLine, "txtLineWidth", 47);
    txtLineWidth->setMaximumWidth(80);
    newLabel(pnlLine, "lblLineThick", 5017, 48);
    cmbLineThick = new QComboBox(pnlLine);
    cmbLineThick->setObjectName(QStringLiteral("cmbLineThick"));
    cmbLineThick->addItems(LineThicknessItems());
    cmbLineThick->setProperty("Tag", 48);
    cmbLineThick->setProperty("HelpContext", 48);
    m_bodies.value(pnlLine)->addWidget(cmbLineThick);
    m_bodies.value(pnlLine)->addStretch(1);

    connect(txtLineWidth, &QLineEdit::textChanged, this, &BlockDetails::txtLineWidthChange);
    connect(cmbLineThick, &QComboBox::currentIndexChanged, this, &BlockDetails::cmbLineThickChange);
}

void BlockDetails::watchRightClick(QWidget *control, int topic)
{
    control->setProperty("Tag", topic);
    control->installEventFilter(this);
}

bool BlockDetails::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *control = qobject_cast<QWidget *>(watched);
        if (control && mouse->button() == Qt::RightButton) {
            emit whatsThisRequested(control, mouse->position().toPoint(), control->property("Tag").toInt());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- showing -----------------------------------------------------------------

void BlockDetails::ShowPanel(int kind)
{
    pnlBlank->hide();
    for (QFrame *panel : m_panels)
        panel->hide();
    const AlignGroup *groups[] = {&paraAlign, &linkAlign, &imageAlign, &headAlign, &emailAlign, nullptr};
    QToolButton *newLines[] = {spdParaReturn, spdLinkReturn, spdImageReturn, nullptr, spdEmailReturn, nullptr};
    if (kind < 0 || kind >= BlockKindCount) {
        pnlBlank->show();
        pnlBlank->raise();
        return;
    }
    if (groups[kind])
        pressAlign(*groups[kind], 0);
    if (newLines[kind])
        newLines[kind]->setChecked(false);
    m_panels[kind]->show();
    m_panels[kind]->raise();
}

void BlockDetails::ShowDetails()
{
    const TWebChunk *chunk = m_page.CurrentChunk();
    if (!chunk)
        return;
    switch (chunk->Kind()) {
    case bkPara: ShowParaDetails(); break;
    case bkLink: ShowLinkDetails(); break;
    case bkImage: ShowImageDetails(); break;
    case bkHeading: ShowHeadingDetails(); break;
    case bkEmail: ShowEmailDetails(); break;
    case bkLine: ShowLineDetails(); break;
    }
}

void BlockDetails::pressAlign(const AlignGroup &group, int align)
{
    for (int i = 0; i < 3; ++i)
        group[i]->setChecked(align == i + 1);
}

QWidget *BlockDetails::firstControl(int kind) const
{
    switch (kind) {
    case bkPara: return txtParagraph;
    case bkLink: return txtLinkURL;
    case bkImage: return txtImgFileName;
    case bkHeading: return txtHeading;
    case bkEmail: return txtEmail;
    case bkLine: return txtLineWidth;
    }
    return nullptr;
}

void BlockDetails::focusFirst(int kind)
{
    if (m_page.LoadingPage || holdFocus)
        return;
    if (QWidget *control = firstControl(kind))
        control->setFocus(Qt::OtherFocusReason);
}

void BlockDetails::ShowParaDetails()
{
    const TBlockPara *record = m_page.CurrentChunk() ? m_page.CurrentChunk()->Para() : nullptr;
    if (!record)
        return;
    ShowPanel(bkPara);
    {
        FlagRaised populating(m_page.Populating);
        txtParagraph->setPlainText(fromStored(record->Text));
        pressAlign(paraAlign, record->Align);
        spdParaReturn->setChecked(record->NewLine == 1);
    }
    focusFirst(bkPara);
}

void BlockDetails::ShowLinkDetails()
{
    const TBlockLink *record = m_page.CurrentChunk() ? m_page.CurrentChunk()->Link() : nullptr;
    if (!record)
        return;
    ShowPanel(bkLink);
    {
        FlagRaised populating(m_page.Populating);
        txtLinkPre->setText(record->PreText);
        txtLinkURL->setText(record->URL);
        txtLinkLink->setText(record->LinkText);
        txtLinkPost->setText(record->PostText);
        pressAlign(linkAlign, record->Align);
        spdLinkReturn->setChecked(record->NewLine == 1);
    }
    focusFirst(bkLink);
}

void BlockDetails::ShowImageDetails()
{
    const TBlockImage *record = m_page.CurrentChunk() ? m_page.CurrentChunk()->Image() : nullptr;
    if (!record)
        return;
    ShowPanel(bkImage);
    {
        FlagRaised populating(m_page.Populating);
        txtImgFileName->setText(record->FileName);
        txtImgHeight->setText(record->Height);
        txtImgWidth->setText(record->Width);
        pressAlign(imageAlign, record->Align);
        spdImageReturn->setChecked(record->NewLine == 1);
        txtImgDesc->setText(record->AltText);
        txtImgLink->setText(record->LinkURL);
    }
    focusFirst(bkImage);
}

void BlockDetails::ShowHeadingDetails()
{
    const TBlockHeading *record = m_page.CurrentChunk() ? m_page.CurrentChunk()->Heading() : nullptr;
    if (!record)
        return;
    ShowPanel(bkHeading);
    bool unknownSize = false;
    {
        FlagRaised populating(m_page.Populating);
        const int item = cmbHeadSize->findText(record->Size, Qt::MatchFixedString);
        unknownSize = item < 0;
        cmbHeadSize->setCurrentIndex(unknownSize ? 0 : item);
        txtHeading->setText(record->Text);
        pressAlign(headAlign, record->Align);
        // The new-line button keeps whatever state it has.
    }
    // An unknown size becomes the first item, as if the user had chosen it
    // (the handler stands still while a page is being loaded).
    if (unknownSize)
        cmbHeadSizeChange();
    focusFirst(bkHeading);
}

void BlockDetails::ShowEmailDetails()
{
    const TBlockEmail *record = m_page.CurrentChunk() ? m_page.CurrentChunk()->Email() : nullptr;
    if (!record)
        return;
    ShowPanel(bkEmail);
    {
        FlagRaised populating(m_page.Populating);
        txtEmailPre->setText(record->PreText);
        txtEmail->setText(record->Address);
        txtEmailLink->setText(record->LinkText);
        txtEmailPost->setText(record->PostText);
        pressAlign(emailAlign, record->Align);
        spdEmailReturn->setChecked(record->NewLine == 1);
    }
    focusFirst(bkEmail);
}

void BlockDetails::ShowLineDetails()
{
    const TBlockLine *record = m_page.CurrentChunk() ? m_page.CurrentChunk()->Line() : nullptr;
    if (!record)
        return;
    ShowPanel(bkLine);
    bool unknownThickness = false;
    {
        FlagRaised populating(m_page.Populating);
        txtLineWidth->setText(record->Width);
        const int item = cmbLineThick->findText(record->Thickness, Qt::MatchFixedString);
        unknownThickness = item < 0;
        cmbLineThick->setCurrentIndex(unknownThickness ? 0 : item);
    }
    if (unknownThickness)
        cmbLineThickChange();
    focusFirst(bkLine);
}

// ---- editing -----------------------------------------------------------------

template <class Record, class Write>
void BlockDetails::edit(Write write)
{
    if (m_page.Populating)
        return;
    TWebChunk *chunk = m_page.CurrentChunk();
    Record *record = chunk ? std::get_if<Record>(&chunk->details()) : nullptr;
    if (!record)
        return;
    write(*record);
    m_page.DocumentChanged = true;
}

template <class Record>
void BlockDetails::alignClick(const AlignGroup &group, int value)
{
    QToolButton *clicked = group[value - 1];
    // At most one button of the group is down; the down one may be released.
    if (clicked->isChecked()) {
        for (QToolButton *other : group) {
            if (other != clicked)
                other->setChecked(false);
        }
    }
    const bool down = clicked->isChecked();
    edit<Record>([&](Record &record) { record.Align = std::uint8_t(down ? value : 0); });
}

template <class Record>
void BlockDetails::newLineClick(QToolButton *button)
{
    const bool down = button->isChecked();
    edit<Record>([&](Record &record) { record.NewLine = std::uint8_t(down ? 1 : 0); });
}

void BlockDetails::txtParagraphChange()
{
    edit<TBlockPara>([this](TBlockPara &r) { r.Text = toStored(txtParagraph->toPlainText()); });
}
void BlockDetails::txtLinkPreChange()
{
    edit<TBlockLink>([this](TBlockLink &r) { r.PreText = txtLinkPre->text(); });
}
void BlockDetails::txtLinkURLChange()
{
    edit<TBlockLink>([this](TBlockLink &r) { r.URL = txtLinkURL->text(); });
}
void BlockDetails::txtLinkLinkChange()
{
    edit<TBlockLink>([this](TBlockLink &r) { r.LinkText = txtLinkLink->text(); });
}
void BlockDetails::txtLinkPostChange()
{
    edit<TBlockLink>([this](TBlockLink &r) { r.PostText = txtLinkPost->text(); });
}
void BlockDetails::txtImgFileNameChange()
{
    edit<TBlockImage>([this](TBlockImage &r) { r.FileName = txtImgFileName->text(); });
}
void BlockDetails::txtImgHeightChange()
{
    edit<TBlockImage>([this](TBlockImage &r) { r.Height = txtImgHeight->text(); });
}
void BlockDetails::txtImgWidthChange()
{
    edit<TBlockImage>([this](TBlockImage &r) { r.Width = txtImgWidth->text(); });
}
void BlockDetails::txtImgDescChange()
{
    edit<TBlockImage>([this](TBlockImage &r) { r.AltText = txtImgDesc->text(); });
}
void BlockDetails::txtImgLinkChange()
{
    edit<TBlockImage>([this](TBlockImage &r) { r.LinkURL = txtImgLink->text(); });
}
void BlockDetails::txtHeadingChange()
{
    edit<TBlockHeading>([this](TBlockHeading &r) { r.Text = txtHeading->text(); });
}
void BlockDetails::cmbHeadSizeChange()
{
    edit<TBlockHeading>([this](TBlockHeading &r) { r.Size = cmbHeadSize->currentText(); });
}
void BlockDetails::txtEmailChange()
{
    edit<TBlockEmail>([this](TBlockEmail &r) { r.Address = txtEmail->text(); });
}
void BlockDetails::txtEmailPreChange()
{
    edit<TBlockEmail>([this](TBlockEmail &r) { r.PreText = txtEmailPre->text(); });
}
void BlockDetails::txtEmailLinkChange()
{
    edit<TBlockEmail>([this](TBlockEmail &r) { r.LinkText = txtEmailLink->text(); });
}
void BlockDetails::txtEmailPostChange()
{
    edit<TBlockEmail>([this](TBlockEmail &r) { r.PostText = txtEmailPost->text(); });
}
void BlockDetails::txtLineWidthChange()
{
    edit<TBlockLine>([this](TBlockLine &r) { r.Width = txtLineWidth->text(); });
}
void BlockDetails::cmbLineThickChange()
{
    edit<TBlockLine>([this](TBlockLine &r) { r.Thickness = cmbLineThick->currentText(); });
}

// ---- the image picker ------------------------------------------------------

void BlockDetails::spdImgFileClick()
{
    FileChoice choice;
    choice.folder = GraphicsFolder();
    choice.filter = ImagePickerFilter();
    const QString chosen = Prompt::current().chooseOpenFile(m_buildPanel->window(), choice);
    if (chosen.isEmpty())
        return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportedImage image = ImportBlockImage(chosen, HTMLFolder(), GraphicsFolder());
    QGuiApplication::restoreOverrideCursor();
    if (!image.ok) {
        // The block keeps what it had: nothing was filled in.
        Prompt::current().ask(m_buildPanel->window(), PromptKind::Warning, PromptButtons::Ok, image.error);
        return;
    }
    // Through the change handlers: stored in the block, page marked changed.
    txtImgFileName->setText(image.storedName);
    txtImgHeight->setText(QString::number(image.size.height()));
    txtImgWidth->setText(QString::number(image.size.width()));
}

}  // namespace velmora
