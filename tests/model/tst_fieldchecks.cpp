// The values the detail panels take: e-mail addresses and line widths.
#include "model/fieldchecks.h"

#include <QTest>

using namespace velmora;

class TestFieldChecks : public QObject
{
    Q_OBJECT

private slots:
    // An empty field passes so a panel can be left blank. The failing rows show what a value
    // needs: a single @ with a dotted domain after it, no blanks, no double quote and no trailing
    // dot.
    void emailAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passes");
        QTest::newRow("nothing yet") << "" << true;
        QTest::newRow("address") << "club@example.org" << true;
        QTest::newRow("dotted name, sub-domain") << "first.last+web@mail.example.co.uk" << true;
        QTest::newRow("words") << "not an email" << false;
        QTest::newRow("no at sign") << "club.example.org" << false;
        QTest::newRow("no domain dot") << "club@localhost" << false;
        QTest::newRow("blank inside") << "club @example.org" << false;
        QTest::newRow("two at signs") << "a@b@example.org" << false;
        QTest::newRow("ends with a dot") << "club@example." << false;
        QTest::newRow("quote would end the link") << "a\"b@example.org" << false;
        // Partly typed text fails as well. The check is on a finished address, not on something
        // that could still become one.
        QTest::newRow("half typed") << "club@exa" << false;
    }

    void emailAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, passes);
        QCOMPARE(IsEmailAddress(text), passes);
    }

    // Empty or blank text passes and means the whole page. Otherwise the rows require one unsigned
    // number, whole or decimal, optionally followed by a single %. Blanks are allowed only around
    // the whole value.
    void lineWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passes");
        QTest::newRow("nothing: the whole page") << "" << true;
        QTest::newRow("blanks: the whole page") << "  " << true;
        QTest::newRow("number") << "50" << true;
        QTest::newRow("percentage") << "75%" << true;
        QTest::newRow("decimal") << "33.5" << true;
        QTest::newRow("blanks around") << " 50% " << true;
        QTest::newRow("letters in front") << "abc150%" << false;
        QTest::newRow("word") << "half" << false;
        QTest::newRow("percent only") << "%" << false;
        QTest::newRow("two percent signs") << "50%%" << false;
        // The % must follow the number directly, even though blanks around the whole value are
        // accepted.
        QTest::newRow("blank before the percent sign") << "50 %" << false;
        QTest::newRow("pixels") << "50px" << false;
        // No sign is accepted before the number, so negative widths fail.
        QTest::newRow("negative") << "-5" << false;
    }

    void lineWidth()
    {
        QFETCH(QString, text);
        QFETCH(bool, passes);
        QCOMPARE(IsLineWidth(text), passes);
    }
};

QTEST_MAIN(TestFieldChecks)
#include "tst_fieldchecks.moc"
