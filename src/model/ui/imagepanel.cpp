/*
 * Builds the Image panel and drives taking a picture into a block. Browse, drop and the full-size
 * button all end in takePicture, which marks the current block as preparing and hands the import
 * to ImportBeside. pictureReady then checks that the block is still preparing and still in the
 * document before recording the new fields through the page history. m_scaledBlock and
 * m_scaledSource remember the last scaled import so the full-size button can redo it with
 * LongestSide 0, and fill hides that note whenever another block is shown.
 */
#include "model/ui/imagepanel.h"

#include "base/appfolders.h"
#include "base/picturesettings.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/labelname.h"
#include "base/ui/prompt.h"
#include "model/pagehistory.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

ImagePanel::ImagePanel(PageDocument &document, QWidget *buildPanel)
    : DetailPanel(document, bkImage, "pnlImage", 14, buildPanel)
{
    addTitle("imgImageT", QStringLiteral("Image_T"));
    addLabel("lblImg", 5039, 14);
    QLabel *lblImgFilename = addLabel("lblImgFilename", 5033, 56);

    auto *fileRow = new QWidget(this);
    auto *fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->setSpacing(2);
    m_txtImgFileName = new QLineEdit(fileRow);
    m_txtImgFileName->setObjectName(QStringLiteral("txtImgFileName"));
    NameAfterLabel(lblImgFilename, m_txtImgFileName);
    m_txtImgFileName->setProperty("Tag", 56);
    m_txtImgFileName->setProperty("HelpContext", 56);
    m_spdImgFile = new QToolButton(fileRow);
    m_spdImgFile->setObjectName(QStringLiteral("spdImgFile"));
    m_spdImgFile->setText(QStringLiteral("..."));
    m_spdImgFile->setFixedSize(24, EditHeight);
    m_txtImgFileName->setFixedHeight(EditHeight);
    watchRightClick(m_spdImgFile, 56);
    fileLayout->addWidget(m_txtImgFileName, 1);
    fileLayout->addWidget(m_spdImgFile);
    body()->addWidget(fileRow);

    auto *sizeRow = new QWidget(this);
    auto *sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(0, 2, 0, 2);
    sizeLayout->setSpacing(3);
    auto *lblImgHeight = new QLabel(LoadStr(5034), sizeRow);
    lblImgHeight->setObjectName(QStringLiteral("lblImgHeight"));
    watchRightClick(lblImgHeight, 57);
    m_txtImgHeight = new QLineEdit(sizeRow);
    m_txtImgHeight->setObjectName(QStringLiteral("txtImgHeight"));
    auto *lblImgWidth = new QLabel(LoadStr(5035).trimmed(), sizeRow);
    lblImgWidth->setObjectName(QStringLiteral("lblImgWidth"));
    watchRightClick(lblImgWidth, 57);
    m_txtImgWidth = new QLineEdit(sizeRow);
    m_txtImgWidth->setObjectName(QStringLiteral("txtImgWidth"));
    // Both size edits share topic 57 and a fixed 60-pixel width so that they sit side by side on
    // one row.
    for (QLineEdit *edit : {m_txtImgHeight, m_txtImgWidth}) {
        edit->setProperty("Tag", 57);
        edit->setProperty("HelpContext", 57);
        edit->setFixedWidth(60);
        edit->setFixedHeight(EditHeight);
    }
    NameAfterLabel(lblImgHeight, m_txtImgHeight);
    NameAfterLabel(lblImgWidth, m_txtImgWidth);
    sizeLayout->addWidget(lblImgHeight);
    sizeLayout->addWidget(m_txtImgHeight);
    sizeLayout->addSpacing(8);
    sizeLayout->addWidget(lblImgWidth);
    sizeLayout->addWidget(m_txtImgWidth);
    sizeLayout->addStretch(1);
    body()->addWidget(sizeRow);

    m_scaledRow = new QWidget(this);
    auto *scaledLayout = new QHBoxLayout(m_scaledRow);
    scaledLayout->setContentsMargins(0, 0, 0, 2);
    scaledLayout->setSpacing(6);
    m_lblImgScaled = new QLabel(m_scaledRow);
    m_lblImgScaled->setObjectName(QStringLiteral("lblImgScaled"));
    m_butImgFullSize = new QPushButton(LoadStr(11201), m_scaledRow);
    m_butImgFullSize->setObjectName(QStringLiteral("butImgFullSize"));
    // The note takes two lines where the button leaves it too little room.
    m_lblImgScaled->setWordWrap(true);
    scaledLayout->addWidget(m_lblImgScaled, 1);
    scaledLayout->addWidget(m_butImgFullSize);
    body()->addWidget(m_scaledRow);
    // The scaled note stays hidden until showScaling finds a scaled import for the block on
    // screen.
    m_scaledRow->hide();

    addLabel("lblImgAlt", 5036, 59);
    m_txtImgDesc = addEdit("txtImgDesc", 59);
    addLabel("lblImgLink", 5038, 53);
    addLabel("lblImgURL", 5037, 53);
    m_txtImgLink = addEdit("txtImgLink", 53);
    addButtons("spdImage");
    body()->addStretch(1);

    // Tab order: file name, browse, height, width, description, link.
    QWidget::setTabOrder(m_txtImgFileName, m_spdImgFile);
    QWidget::setTabOrder(m_spdImgFile, m_txtImgHeight);
    QWidget::setTabOrder(m_txtImgHeight, m_txtImgWidth);
    QWidget::setTabOrder(m_txtImgWidth, m_butImgFullSize);
    QWidget::setTabOrder(m_butImgFullSize, m_txtImgDesc);
    QWidget::setTabOrder(m_txtImgDesc, m_txtImgLink);

    storeText(m_txtImgFileName, QStringLiteral("FileName"), &TBlockImage::FileName);
    storeText(m_txtImgHeight, QStringLiteral("Height"), &TBlockImage::Height);
    storeText(m_txtImgWidth, QStringLiteral("Width"), &TBlockImage::Width);
    storeText(m_txtImgDesc, QStringLiteral("AltText"), &TBlockImage::AltText);
    storeText(m_txtImgLink, QStringLiteral("LinkURL"), &TBlockImage::LinkURL);
    connect(m_spdImgFile, &QToolButton::clicked, this, &ImagePanel::spdImgFileClick);
    connect(m_butImgFullSize, &QPushButton::clicked, this, &ImagePanel::butImgFullSizeClick);

    // A picture dropped on a field is a picture for the block, not text.
    setAcceptDrops(true);
    // The filter on the edits catches picture drops before QLineEdit takes them as text. Drops
    // elsewhere on the panel reach dragEnterEvent, dragMoveEvent and dropEvent instead.
    for (QLineEdit *edit : {m_txtImgFileName, m_txtImgHeight, m_txtImgWidth, m_txtImgDesc, m_txtImgLink})
        edit->installEventFilter(this);
}

QWidget *ImagePanel::firstControl() const
{
    return m_txtImgFileName;
}

void ImagePanel::fill(const TWebChunk &chunk, Fill how)
{
    if (const TBlockImage *record = chunk.Image()) {
        showText(m_txtImgFileName, record->FileName, how);
        showText(m_txtImgHeight, record->Height, how);
        showText(m_txtImgWidth, record->Width, how);
        showText(m_txtImgDesc, record->AltText, how);
        showText(m_txtImgLink, record->LinkURL, how);
    }
    // The note speaks of the picture just taken, not of another block's.
    if (&chunk != m_scaledBlock)
        m_scaledRow->hide();
    DetailPanel::fill(chunk, how);
}

void ImagePanel::spdImgFileClick()
{
    FileChoice choice;
    choice.folder = GraphicsFolder();
    choice.filter = ImagePickerFilter();
    // An empty path leaves the block as it is.
    const QString chosen = Prompt::current().chooseOpenFile(window(), choice);
    if (!chosen.isEmpty())
        takePicture(chosen, ReadPictureSettings(SettingsStore::shared()).LongestSide);
}

void ImagePanel::dropPicture(const QMimeData &data)
{
    const QStringList files = PictureFilesIn(data);
    if (!files.isEmpty())
        takePicture(files.first(), ReadPictureSettings(SettingsStore::shared()).LongestSide);
}

void ImagePanel::butImgFullSizeClick()
{
    // The button acts only while the scaled block is still the current one. Otherwise the
    // remembered source would belong to a block that is no longer shown.
    if (m_scaledBlock && m_scaledBlock == m_document.currentBlock())
        takePicture(m_scaledSource, 0);
}

void ImagePanel::takePicture(const QString &path, int longestSide)
{
    const TWebChunk *chunk = m_document.currentBlock();
    // Nothing starts while a page loads, when there is no current image block, or while that
    // block's previous picture is still being prepared. So one block has at most one import under
    // way.
    if (m_document.isLoadingPage() || !chunk || !chunk->Image() || m_document.isPreparing(chunk))
        return;
    PictureSettings settings = ReadPictureSettings(SettingsStore::shared());
    // Every other picture setting comes from the store; only the side limit is replaced, with 0
    // for the full-size button.
    settings.LongestSide = longestSide;
    // The folders are read now and captured by value, so the import works with copies taken at the
    // time of the request.
    const QString htmlFolder = HTMLFolder();
    const QString graphicsFolder = GraphicsFolder();
    // A large photo takes a moment: the window stays live and the block's
    // brick says "preparing" meanwhile.
    m_document.setPreparing(chunk, true);
    m_scaledRow->hide();
    ImportBeside([=] {
        return QList<ImportedImage>{ImportBlockImage(path, htmlFolder, graphicsFolder, settings)};
    }).then(this, [this, chunk](const QList<ImportedImage> &images) { pictureReady(chunk, images.first()); });
}

void ImagePanel::pictureReady(const TWebChunk *chunk, const ImportedImage &image)
{
    // The block may have gone meanwhile (another page opened, the block
    // shredded).
    if (!m_document.isPreparing(chunk))
        return;
    // The mark is cleared before the checks below, so a failed or stale import never leaves the
    // brick showing "preparing".
    m_document.setPreparing(chunk, false);
    const int index = m_document.indexOf(chunk);
    // A negative index means the block has left the document. A block that no longer holds an
    // image is also left alone.
    if (index < 0 || !chunk->Image())
        return;
    if (!image.ok) {
        // The block keeps what it had: nothing was filled in.
        Prompt::current().ask(window(), PromptKind::Warning, PromptButtons::Ok, image.error);
        return;
    }
    // The page shows the new name and size in the fields as it takes them.
    TBlockImage record = *chunk->Image();
    // TakePicture fills a copy of the record from the import, and changePicture records that copy
    // under the block's index as one change.
    TakePicture(record, image);
    m_document.history().changePicture(index, record);
    // The note is shown only if the block is still the one on screen; otherwise it would describe
    // a block the panel is not showing.
    if (index == m_document.currentIndex())
        showScaling(chunk, image);
}

void ImagePanel::showScaling(const TWebChunk *chunk, const ImportedImage &image)
{
    // An unscaled import clears the remembered block, which hides the note and leaves the
    // full-size button nothing to redo.
    m_scaledBlock = image.scaled() ? chunk : nullptr;
    m_scaledSource = image.sourcePath;
    m_scaledRow->setVisible(m_scaledBlock != nullptr);
    // Past this check, a 4000 x 3000 photo scaled to 1600 x 1200 fills %1 to %4 with 4000, 3000,
    // 1600 and 1200, after each " x " in the string has become non-breaking.
    if (!m_scaledBlock)
        return;
    // A size ("4000 x 3000") is not broken across lines.
    m_lblImgScaled->setText(LoadStr(11200)
                                .replace(QStringLiteral(" x "), QStringLiteral("\u00a0x\u00a0"))
                                .arg(image.originalSize.width())
                                .arg(image.originalSize.height())
                                .arg(image.size.width())
                                .arg(image.size.height()));
}

// ---- drops -----------------------------------------------------------------------

bool ImagePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Drag enter, drag move and drop events on the edits are taken only when they carry picture
    // files. Each stage is accepted so the drag is allowed to continue, but only the drop itself
    // imports.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // Anything without picture files falls through to DetailPanel's filter and then to the
        // edit, which takes it as text.
        if (PictureFilesIn(*drop->mimeData()).isEmpty())
            break;  // text for the field
        if (event->type() == QEvent::Drop)
            dropPicture(*drop->mimeData());
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return DetailPanel::eventFilter(watched, event);
}

void ImagePanel::dragEnterEvent(QDragEnterEvent *event)
{
    if (!PictureFilesIn(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ImagePanel::dragMoveEvent(QDragMoveEvent *event)
{
    if (!PictureFilesIn(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ImagePanel::dropEvent(QDropEvent *event)
{
    dropPicture(*event->mimeData());
    event->acceptProposedAction();
}

}  // namespace velmora
