#pragma once
// The part of the server wizard's details page that object storage (S3)
// adds: the service's endpoint and the bucket's region. While the storage
// kind is chosen it also renames the address, login and password rows for
// what the service asks there: the bucket (and a folder in it), the access
// key id and the secret key.
//
// The boxes report only what the user types (endpointEdited,
// regionEdited); showValues() fills them without a report.

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace velmora {

class S3DetailsPage : public QWidget
{
    Q_OBJECT

public:
    explicit S3DetailsPage(QWidget *parent = nullptr);

    void showValues(const QString &endpoint, const QString &region);
    // While `storage` is true the three labels say what object storage asks
    // for; after, they get back the texts they had before.
    void relabel(bool storage, QLabel *address, QLabel *login, QLabel *password);

    QLineEdit *endpointBox() const { return txtEndpoint; }
    QLineEdit *regionBox() const { return txtRegion; }

signals:
    void endpointEdited(const QString &text);
    void regionEdited(const QString &text);

private:
    QLabel *lblEndpoint;
    QLineEdit *txtEndpoint;
    QLabel *lblRegion;
    QLineEdit *txtRegion;
    bool m_relabelled = false;
    QStringList m_otherTexts;  // the labels' texts before relabel()
};

}  // namespace velmora
