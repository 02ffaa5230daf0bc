/*
 * Adds the endpoint and region rows for object storage, and on request swaps the texts of three
 * labels owned by the page around it. The constructor lays out two label-and-box rows in a grid.
 * Only user typing is forwarded through endpointEdited and regionEdited, because textEdited does
 * not fire for setText(). relabel() saves the labels' texts on the first switch into storage and
 * gives them back on the switch out. Callers must therefore pass the same three labels in the same
 * order each time.
 */
#include "publish/ui/s3detailspage.h"

#include "base/stringtable.h"
#include "publish/s3protocol.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace velmora {

namespace {

enum Text {
    TextBucket = 11715,
    TextKeyId = 11716,
    TextSecret = 11717,
    TextEndpoint = 11718,
    TextRegion = 11719,
    TextPublicService = 11720,
};

}  // namespace

S3DetailsPage::S3DetailsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("S3DetailsPage"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Each row binds its label as buddy to the line edit, so the label's shortcut focuses the box.
    // The label goes in column 0 and the box in column 1 of row `at`.
    const auto row
        = [&](int at, const char *labelName, int text, const char *boxName, QLabel *&label, QLineEdit *&box) {
              label = new QLabel(LoadStr(text), this);
              label->setObjectName(QString::fromLatin1(labelName));
              box = new QLineEdit(this);
              box->setObjectName(QString::fromLatin1(boxName));
              label->setBuddy(box);
              grid->addWidget(label, at, 0);
              grid->addWidget(box, at, 1);
          };
    row(0, "lblEndpoint", TextEndpoint, "txtEndpoint", lblEndpoint, txtEndpoint);
    row(1, "lblRegion", TextRegion, "txtRegion", lblRegion, txtRegion);
    txtEndpoint->setPlaceholderText(LoadStr(TextPublicService));
    // The default region appears only as a grey hint while the box is empty; it is not put into
    // the text.
    txtRegion->setPlaceholderText(QString::fromLatin1(DefaultS3Region));
    grid->setColumnStretch(1, 1);
    setTabOrder(txtEndpoint, txtRegion);
    connect(txtEndpoint, &QLineEdit::textEdited, this, &S3DetailsPage::endpointEdited);
    connect(txtRegion, &QLineEdit::textEdited, this, &S3DetailsPage::regionEdited);
}

void S3DetailsPage::showValues(const QString &endpoint, const QString &region)
{
    // setText() reports nothing: only the user's typing is an edit.
    txtEndpoint->setText(endpoint);
    txtRegion->setText(region);
}

void S3DetailsPage::relabel(bool storage, QLabel *address, QLabel *login, QLabel *password)
{
    const QList<QLabel *> labels{address, login, password};
    // Texts are saved only when switching into storage. A second call with true while already
    // relabelled leaves the saved texts alone instead of overwriting them with the storage ones.
    if (storage && !m_relabelled) {
        m_otherTexts.clear();
        for (QLabel *label : labels)
            m_otherTexts << label->text();
        address->setText(LoadStr(TextBucket));
        login->setText(LoadStr(TextKeyId));
        password->setText(LoadStr(TextSecret));
    } else if (!storage && m_relabelled) {
        // Texts are restored by position, in the order they were saved: address, login, password.
        for (qsizetype i = 0; i < labels.size(); ++i)
            labels.at(i)->setText(m_otherTexts.at(i));
    }
    m_relabelled = storage;
}

}  // namespace velmora
