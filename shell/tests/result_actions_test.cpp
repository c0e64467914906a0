/*
 * Builds a Qt Test program whose class declares no test slots.
 */
#include <QTest>
class T : public QObject { Q_OBJECT };
QTEST_MAIN(T)
#include "result_actions_test.moc"
