// The main road: import through the file chooser, the day dialog, the grid, the
// curve, "Berechne" and the results; the preview chart; failures on the way.
#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QValueAxis>
#include <QtTest>
#include <optional>

#include "support/TestSupport.h"
#include "ui/CStringGrid.h"
#include "ui/ConvEdit.h"
#include "ui/PlotBackground.h"
#include "ui/PlotLayers.h"
#include "ui/dialogs/u_Sensor.h"
#include "ui/dialogs/u_Sensorgrafik.h"
#include "ui/u_main.h"

using namespace zelk;
using namespace zelk::test;

namespace {

// The twelve readings of the worked example in mmol/L. Their sum is 94.5, so the mean is 94.5 / 12
// = 7.875, which shows as "7.88". The squared deviations add up to 26.5625, and 26.5625 / 12 gives
// a standard deviation of about 1.488, shown as "1.49". Dividing by 11 instead would give 1.55, so
// the tests pin the division by the count.
const std::vector<std::string> kExampleValues = {"6.0", "7.5", "9.0", "10.5", "9.5", "7.0",
                                                 "5.5", "6.0", "7.5", "8.5",  "9.0", "8.5"};

// Pads values below 10 with a leading zero, so 8 becomes "08" and 45 stays "45"; hours, minutes
// and day numbers are built from it.
std::string TwoDigitsOf(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The day of the worked example: twelve readings 15 minutes apart from 08:00.
std::vector<std::string> ExampleFile(const std::string& date, char separator = '.') {
    // The identifier line comes before the header. The main window later shows only the part after
    // "ICode_", which is "PAT0815".
    std::vector<std::string> lines = {"ICode_PAT0815", SensorHeader()};
    for (size_t i = 0; i < kExampleValues.size(); ++i) {
        std::string value = kExampleValues[i];
        // Swaps the decimal point for the requested separator, so the same day can be written for
        // a comma locale, for example "7,5".
        std::replace(value.begin(), value.end(), '.', separator);
        // Reading i lies 15 minutes after reading i - 1; the last one, i = 11, gives 480 + 165 =
        // 645 minutes, which is "10:45".
        const int minutes = 8 * 60 + 15 * static_cast<int>(i);
        lines.push_back(
            Reading(static_cast<int>(i + 1), date, TwoDigitsOf(minutes / 60) + ":" + TwoDigitsOf(minutes % 60), value));
    }
    return lines;
}

// Days "01-Jun-24", "02-Jun-24", ... with `readings` values each from 06:00 on.
std::vector<std::string> DaysFile(int days, int readings = 4) {
    // No identifier line here, only the header, so the identifier field gets nothing from these
    // files.
    std::vector<std::string> lines = {SensorHeader()};
    int id = 1;
    // Ids run on across days. Day d holds the value 4 + d followed by ".5", so day 2 reads "6.5"
    // and day 7 reads "11.5". Reading r of a day is at 6 + r o'clock.
    for (int d = 1; d <= days; ++d)
        for (int r = 0; r < readings; ++r)
            lines.push_back(
                Reading(id++, TwoDigitsOf(d) + "-Jun-24", TwoDigitsOf(6 + r) + ":00", std::to_string(4 + d) + ".5"));
    return lines;
}

QStringList Row(int row) {
    QStringList cells;
    // Cells takes the column first and the row second; row 0 is the header row of the six-column
    // result grid.
    for (int col = 0; col < 6; ++col) cells << f_main->csg_Berechnung->Cells(col, row);
    return cells;
}

int BlueOnCurveLayer() {
    // Counts the pure blue pixels on the main window's curve layer. A count above zero means some
    // curve is drawn there.
    const QImage& layer = f_main->img_ZwEbene->Picture();
    return CountColour(layer, layer.rect(), qRgb(0, 0, 255));
}

}  // namespace

// Each slot drives the real main window through its actions and buttons. WhenDayDialog is always
// set before the import is triggered, and the checks after the trigger read what those handlers
// recorded inside the dialog.
class RoadTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls cleanup after every test function, so a handler that is still pending cannot
    // spill into the next test. The comparison fails the test if any modal wait timed out.
    void cleanup() {
        CancelModalAnswers();
        QCOMPARE(ModalTimeouts(), 0);
    }
    void importOneDayAndCalculate();
    void endValueOptionCutsTheLastRow();
    void englishModeOnACommaSystem();
    void noDateMessageThenSecondDay();
    void abortKeepsTheClearedResults();
    void cancelledChooserOrMissingFileShowsNoDialog();
    void rejectedFileStillOpensTheDialog();
    void longIdentifierShowsFromItsStart();
    void gridErrorIsShownAndCommandsComeBack();
    void previewChartOfFiveDays();
    void previewOfThreeDaysAndAgain();
    void readFileLeavesNoDaySelected();
    void timeToMinutes();
};

void RoadTest::importOneDayAndCalculate() {
    const QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("example.txt"), ExampleFile("14-Jun-24"));
    Program program(path);
    Tf_main& w = *f_main;
    // Before any import, the curve layer already holds blue pixels from the drawing shown at
    // start.
    QVERIFY(BlueOnCurveLayer() > 0);

    bool busyDuringDialog = false;
    QStringList listed;
    int selectedBefore = 0;
    QString cleared;
    WhenDayDialog([&](Tf_Sensor& dialog) {
        // Recorded while the dialog is open, to show that the main commands are switched off for
        // as long as it stays open.
        busyDuringDialog = CommandsDisabled();
        for (int i = 0; i < dialog.lb_Sensor->count(); ++i) listed << dialog.lb_Sensor->item(i)->text();
        selectedBefore = static_cast<int>(dialog.lb_Sensor->selectedItems().size());
        // Both texts are joined and checked together for emptiness, which shows the old mean and
        // date were cleared before the dialog appeared.
        cleared = f_main->ce_Mittelwert->text() + f_main->l_Datum->text();
        // The default grid step offered in the dialog's combo box is "5".
        QCOMPARE(dialog.cb_Raster->currentText(), QStringLiteral("5"));
        QVERIFY(dialog.rg_Art->isHidden());
        QVERIFY(dialog.l_charTag->isHidden());
        dialog.Button1->click();  // "weiter" takes the only day without a click in the list
    });
    w.ImportSensordaten1->trigger();

    // The file chooser is asked exactly once, with the German title and the two filters, in that
    // order.
    QCOMPARE(program.Chooser().calls, 1);
    QCOMPARE(program.Chooser().lastTitle, QStringLiteral("Datenimport"));
    QCOMPARE(program.Chooser().lastFilters,
             (QStringList{QStringLiteral("Sensordaten (*.txt)"), QStringLiteral("alle Dateien (*)")}));
    QVERIFY(busyDuringDialog);
    QVERIFY(CommandsEnabled());
    QCOMPARE(listed, QStringList{QStringLiteral("14-Jun-24")});
    QCOMPARE(selectedBefore, 0);
    QVERIFY(cleared.isEmpty());
    // The lone day ends up selected after "weiter", although it was not selected when the dialog
    // opened.
    QCOMPARE(f_Sensor->lb_Sensor->selectedItems().size(), 1);

    const MainState& s = w.State();
    QCOMPARE(s.f_Sensor.SelectedDate, std::string("14-Jun-24"));
    QCOMPARE(w.l_Datum->text(), QStringLiteral("14-Jun-24"));
    QCOMPARE(w.ce_PID->text(), QStringLiteral("PAT0815"));
    QCOMPARE(s.StartHour, 8);
    // 7.875 is shown rounded to two places, as worked out at kExampleValues.
    QCOMPARE(w.ce_Mittelwert->text(), QStringLiteral("7.88"));
    QCOMPARE(w.ce_StdAbw->text(), QStringLiteral("1.49"));
    // The ZELK field stays empty until the calculation runs.
    QVERIFY(w.ce_ZELK->text().isEmpty());
    // The new curve only: 6.0 mmol/L at x 82, row 192; the demo curve is gone.
    QCOMPARE(Rgb(w.img_ZwEbene->Picture(), 82, 192), 0x0000FFu);
    // Blue appears only left of x 140, so the demo drawing that reached further right has been
    // replaced.
    QCOMPARE(CountColour(w.img_ZwEbene->Picture(), QRect(140, 0, 1140, 800), qRgb(0, 0, 255)), 0);
    // The background's hour labels start at 08:00.
    QVERIFY(CountColour(w.img_Form->Picture(), QRect(67, 247, 26, 12), qRgb(0, 0, 0)) > 0);
    // Hour 8 is formatted as "08:00".
    QCOMPARE(QString::fromStdString(HourLabelText(s.StartHour)), QStringLiteral("08:00"));

    // Button1 of the main window starts the calculation.
    w.Button1->click();
    QVERIFY(CommandsEnabled());
    QCOMPARE(Row(0), (QStringList{"Tag", "Zeit", "BG Nadir", "Zeit", "BG Peak", QString::fromUtf8("\u0394G > 1 SD")}));
    // First swing: the nadir is 6.0 at 08:00 (i = 0), the peak is 10.5 at 08:45 (i = 3), and 10.5
    // - 6.0 = 4.5, which is more than one SD of 1.49.
    QCOMPARE(Row(1), (QStringList{"1", "08:00", " 6.0", "08:45", "10.5", " 4.5"}));
    // Second swing: the nadir is 5.5 at 09:30 (i = 6, 480 + 90 minutes), the peak is 9.0 at 10:30
    // (i = 10), and the difference is 3.5.
    QCOMPARE(Row(2), (QStringList{"1", "09:30", " 5.5", "10:30", " 9.0", " 3.5"}));
    QCOMPARE(Row(3), (QStringList{"", "", "", "", "", ""}));
    // The mean of the two differences, (4.5 + 3.5) / 2, gives "4.0".
    QCOMPARE(w.ce_ZELK->text(), QStringLiteral("4.0"));
    QVERIFY(!s.PeakFirst);
    // A language switch after the calculation keeps the order it chose.
    w.en1->trigger();
    QCOMPARE(w.csg_Berechnung->Cells(2, 0), QStringLiteral("G nadir"));
    QCOMPARE(w.csg_Berechnung->Cells(4, 0), QStringLiteral("G peak"));
}

void RoadTest::endValueOptionCutsTheLastRow() {
    const QTemporaryDir dir;
    Program program(WriteFile(dir, QStringLiteral("example.txt"), ExampleFile("14-Jun-24")));
    Tf_main& w = *f_main;
    WhenDayDialog([](Tf_Sensor& dialog) { dialog.Button1->click(); });
    w.ImportSensordaten1->trigger();
    // One click turns the end-value option off in the state; the next line checks this.
    w.cb_Endwert->click();
    QVERIFY(!w.State().cb_Endwert);
    w.Button1->click();
    // The header plus a single result row remain, because the second swing, which ends near the
    // end of the data, is dropped. ZELK then equals that one difference, 4.5.
    QCOMPARE(w.csg_Berechnung->RowCount(), 2);
    QCOMPARE(Row(1), (QStringList{"1", "08:00", " 6.0", "08:45", "10.5", " 4.5"}));
    QCOMPARE(w.ce_ZELK->text(), QStringLiteral("4.5"));
    // The display unit mg/dL, both options again.
    w.cb_Endwert->click();
    // The display unit is set directly in the state, so ShowStatistics must run to refresh the
    // screen before the calculation.
    w.State().rg_Anzeige = 1;
    w.Core().ShowStatistics();
    w.Button1->click();
    // The mg/dL rows are the mmol/L values times 18: 6.0 becomes 108, 10.5 becomes 189, and 4.5
    // becomes 81. In the second row 5.5 becomes 99, 9.0 becomes 162, and 3.5 becomes 63.
    QCOMPARE(Row(1), (QStringList{"1", "08:00", " 108", "08:45", " 189", "  81"}));
    QCOMPARE(Row(2), (QStringList{"1", "09:30", "  99", "10:30", " 162", "  63"}));
    // (81 + 63) / 2 gives 72; whole numbers are shown, with no decimals.
    QCOMPARE(w.ce_ZELK->text(), QStringLiteral("72"));
    QCOMPARE(w.Label4->text(), QStringLiteral("mg/dl"));
}

void RoadTest::englishModeOnACommaSystem() {
    const QTemporaryDir dir;
    // The file uses comma decimals and the program runs in a German locale, so input and output
    // both use commas.
    Program program(WriteFile(dir, QStringLiteral("example.txt"), ExampleFile("14-Jun-24", ',')),
                    LocaleInfo::FromName("de_DE.UTF-8"));
    Tf_main& w = *f_main;
    WhenDayDialog([](Tf_Sensor& dialog) { dialog.Button1->click(); });
    w.ImportSensordaten1->trigger();
    QCOMPARE(w.ce_Mittelwert->text(), QStringLiteral("7,88"));
    w.Button1->click();
    QCOMPARE(Row(1), (QStringList{"1", "08:00", " 6,0", "08:45", "10,5", " 4,5"}));
    QCOMPARE(w.ce_ZELK->text(), QStringLiteral("4,0"));

    // After switching to English, the same comma file is imported again. It still reads, and every
    // number is now shown with a point.
    w.en1->trigger();
    WhenDayDialog([](Tf_Sensor& dialog) { dialog.Button1->click(); });
    w.ImportSensordaten1->trigger();
    QCOMPARE(w.ce_Mittelwert->text(), QStringLiteral("7.88"));
    QCOMPARE(w.ce_StdAbw->text(), QStringLiteral("1.49"));
    w.Button1->click();
    QCOMPARE(Row(1), (QStringList{"1", "08:00", " 6.0", "08:45", "10.5", " 4.5"}));
    QCOMPARE(Row(2), (QStringList{"1", "09:30", " 5.5", "10:30", " 9.0", " 3.5"}));
    QCOMPARE(w.ce_ZELK->text(), QStringLiteral("4.0"));
    QCOMPARE(w.ce_Mittelwert->text(), QStringLiteral("7.88"));
}

void RoadTest::noDateMessageThenSecondDay() {
    const QTemporaryDir dir;
    Program program(WriteFile(dir, QStringLiteral("two.txt"), DaysFile(2)));
    Tf_main& w = *f_main;
    QString caption;
    QString message;
    bool stillOpen = false;
    WhenDayDialog([&](Tf_Sensor& dialog) {
        // The answer for the message box is set before the click that raises it.
        AnswerMessageBox(&caption, &message);
        dialog.Button1->click();
        // True only if "weiter" with no day selected kept the dialog open and left the chosen date
        // empty.
        stillOpen = dialog.isVisible() && w.State().f_Sensor.SelectedDate.empty();
        // The answer after the message: the second day.
        WhenDayDialog([](Tf_Sensor& again) {
            again.lb_Sensor->setCurrentRow(1);
            again.Button1->click();
        });
    });
    w.ImportSensordaten1->trigger();
    QCOMPARE(caption, QStringLiteral("Berechnung ZELK"));
    QCOMPARE(message, QString::fromUtf8("Zuerst ein Datum ausw\u00e4hlen"));
    QVERIFY(stillOpen);
    QCOMPARE(w.State().f_Sensor.SelectedDate, std::string("02-Jun-24"));
    QCOMPARE(w.l_Datum->text(), QStringLiteral("02-Jun-24"));
    // Day 2 starts at 06:00 and all four of its readings are 6.5, so the mean is "6.50".
    QCOMPARE(w.State().StartHour, 6);
    QCOMPARE(w.ce_Mittelwert->text(), QStringLiteral("6.50"));
    QVERIFY(CommandsEnabled());
}

void RoadTest::abortKeepsTheClearedResults() {
    const QTemporaryDir dir;
    Program program(WriteFile(dir, QStringLiteral("example.txt"), ExampleFile("14-Jun-24")));
    Tf_main& w = *f_main;
    // Calculates on the data present before any import, so there are results that the import must
    // clear.
    w.Button1->click();
    QVERIFY(!w.ce_ZELK->text().isEmpty());
    const std::string selectedBefore = w.State().f_Sensor.SelectedDate;
    bool openAfterEscape = false;
    WhenDayDialog([&](Tf_Sensor& dialog) {
        // No close box: the dialog ends through its buttons only.
        dialog.reject();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        openAfterEscape = dialog.isVisible();
        dialog.Button2->click();
    });
    w.ImportSensordaten1->trigger();
    QVERIFY(openAfterEscape);
    QVERIFY(!f_Sensor->isVisible());
    // Aborting keeps the date chosen earlier.
    QCOMPARE(w.State().f_Sensor.SelectedDate, selectedBefore);
    // The results were cleared when the dialog opened, and aborting does not bring them back; the
    // header row of the grid remains.
    QVERIFY(w.ce_Mittelwert->text().isEmpty());
    QVERIFY(w.ce_StdAbw->text().isEmpty());
    QVERIFY(w.ce_ZELK->text().isEmpty());
    QVERIFY(w.l_Datum->text().isEmpty());
    QVERIFY(Row(1).join(QString()).isEmpty());
    QCOMPARE(w.csg_Berechnung->Cells(0, 0), QStringLiteral("Tag"));
    QCOMPARE(BlueOnCurveLayer(), 0);
    // The test pins 19 as the start hour after the abort.
    QCOMPARE(w.State().StartHour, 19);
    QVERIFY(CommandsEnabled());
}

void RoadTest::cancelledChooserOrMissingFileShowsNoDialog() {
    const QTemporaryDir dir;
    // Three cases: a cancelled chooser (empty path), a file that does not exist, and a directory.
    for (const QString& path : {QString(), dir.filePath(QStringLiteral("missing.txt")), dir.path()}) {
        Program program(path);
        Tf_main& w = *f_main;
        bool dialogShown = false;
        WhenDayDialog([&](Tf_Sensor& dialog) {
            dialogShown = true;
            dialog.Button2->click();
        });
        w.ImportSensordaten1->trigger();
        QCOMPARE(program.Chooser().calls, 1);
        QVERIFY(w.ce_Mittelwert->text().isEmpty());
        QCOMPARE(BlueOnCurveLayer(), 0);
        QVERIFY(CommandsEnabled());
        QVERIFY(!dialogShown);
        // Drops this round's unused dialog handler before the next round builds a new Program.
        CancelModalAnswers();
    }
}

void RoadTest::rejectedFileStillOpensTheDialog() {
    const QTemporaryDir dir;
    const QString good = WriteFile(dir, QStringLiteral("example.txt"), ExampleFile("14-Jun-24"));
    // An identifier line followed by a header that differs from SensorHeader, with no readings.
    const QString wrong = WriteFile(dir, QStringLiteral("wrong.txt"), {"ICode_OTHER42", "Datum\tZeit\tWert"});
    Program program(good);
    Tf_main& w = *f_main;
    WhenDayDialog([](Tf_Sensor& dialog) { dialog.Button1->click(); });
    w.ImportSensordaten1->trigger();

    program.SetImportPath(wrong);
    QString message;
    QStringList listed;
    // Set before the trigger, because the refusal message appears during the import.
    AnswerMessageBox(nullptr, &message);
    WhenDayDialog([&](Tf_Sensor& dialog) {
        for (int i = 0; i < dialog.lb_Sensor->count(); ++i) listed << dialog.lb_Sensor->item(i)->text();
        dialog.Button2->click();
    });
    w.ImportSensordaten1->trigger();
    QCOMPARE(message, QStringLiteral("Falsche Sensordatei!"));
    // The dialog still lists the day from the earlier good import.
    QCOMPARE(listed, QStringList{QStringLiteral("14-Jun-24")});
    // The identifier line was taken before the header was refused.
    QCOMPARE(w.ce_PID->text(), QStringLiteral("OTHER42"));
}

void RoadTest::longIdentifierShowsFromItsStart() {
    const QTemporaryDir dir;
    std::vector<std::string> lines = ExampleFile("14-Jun-24");
    // After "ICode_", the identifier "AUDIT-20-PATIENT-0001-XYZ-0042" is 30 characters long; the
    // next check shows it is kept whole.
    lines.front() = "ICode_AUDIT-20-PATIENT-0001-XYZ-0042";
    Program program(WriteFile(dir, QStringLiteral("long.txt"), lines));
    WhenDayDialog([](Tf_Sensor& dialog) { dialog.Button1->click(); });
    f_main->ImportSensordaten1->trigger();
    TConvEdit& pid = *f_main->ce_PID;
    QCOMPARE(pid.text().size(), 30);
    // The text is wider than the field, so it cannot be fully visible.
    QVERIFY(pid.fontMetrics().horizontalAdvance(pid.text()) > pid.contentsRect().width());
    pid.grab();  // lays the text out as it is shown
    // A point near the left edge maps to character 0, so the visible part begins at the
    // identifier's first character rather than its end.
    QCOMPARE(pid.cursorPositionAt(QPoint(pid.contentsRect().left() + 3, pid.height() / 2)), 0);
}

void RoadTest::gridErrorIsShownAndCommandsComeBack() {
    const QTemporaryDir dir;
    Program program(
        WriteFile(dir, QStringLiteral("bad.txt"),
                  {SensorHeader(), Reading(1, "31-Feb-24", "08:00", "6.0"), Reading(2, "31-Feb-24", "08:15", "7.0")}));
    Tf_main& w = *f_main;
    QString caption;
    QString message;
    WhenDayDialog([&](Tf_Sensor& dialog) {
        AnswerMessageBox(&caption, &message);
        dialog.Button1->click();
    });
    w.ImportSensordaten1->trigger();
    QCOMPARE(caption, QStringLiteral("Berechnung ZELK"));
    QVERIFY(!message.isEmpty());
    // The test checks only the message caption and that the text ends with a full stop; the
    // wording is left open.
    QVERIFY(message.endsWith(QLatin1Char('.')));
    QVERIFY(CommandsEnabled());
    QVERIFY(w.l_Datum->text().isEmpty());

    // A grid step the grid refuses.
    program.SetImportPath(WriteFile(dir, QStringLiteral("good.txt"), ExampleFile("14-Jun-24")));
    WhenDayDialog([&](Tf_Sensor& dialog) {
        // Replaces the default step with "0".
        dialog.cb_Raster->lineEdit()->selectAll();
        QTest::keyClicks(dialog.cb_Raster->lineEdit(), QStringLiteral("0"));
        AnswerMessageBox(&caption, &message);
        dialog.Button1->click();
    });
    w.ImportSensordaten1->trigger();
    QCOMPARE(w.State().f_Sensor.cb_RasterText, std::string("0"));
    // "0" is not one of the listed steps, so the index is -1 while the text is kept; the error
    // message quotes the value as '0'.
    QCOMPARE(w.State().f_Sensor.cb_RasterIndex, -1);
    QVERIFY(message.contains(QStringLiteral("'0'")));
    QVERIFY(CommandsEnabled());
    QVERIFY(w.l_Datum->text().isEmpty());
}

void RoadTest::previewChartOfFiveDays() {
    const QTemporaryDir dir;
    // Seven days with three readings each, at 06:00, 07:00 and 08:00.
    Program program(WriteFile(dir, QStringLiteral("seven.txt"), DaysFile(7, 3)));
    Tf_main& w = *f_main;
    Tf_Sensorgrafik& chart = *f_Sensorgrafik;
    QRect chartGeometry;
    WhenDayDialog([&](Tf_Sensor& dialog) {
        // Row 5 is the sixth day, "06-Jun-24".
        dialog.lb_Sensor->setCurrentRow(5);
        // Button3 opens the preview chart while the day dialog is still open.
        dialog.Button3->click();
        // Captured inside the handler, because that is where the chart is first placed.
        chartGeometry = chart.frameGeometry();
        dialog.Button1->click();
    });
    w.ImportSensordaten1->trigger();
    QVERIFY(chart.isVisible());
    QCOMPARE(chart.size(), QSize(870, 500));
    // Centred on the main window the first time.
    QCOMPARE(chartGeometry.topLeft(), w.frameGeometry().topLeft() + QPoint((w.frameGeometry().width() - 870) / 2,
                                                                           (w.frameGeometry().height() - 500) / 2));
    QCOMPARE(chart.Chart1->title(), QStringLiteral("Sensordaten"));
    for (int i = 0; i < 5; ++i) {
        QLineSeries* series = chart.Series[static_cast<size_t>(i)];
        QVERIFY(series->isVisible());
        // Series names use the lower-case month "jun", unlike the file's "Jun".
        QCOMPARE(series->name(), QStringLiteral("0%1-jun-24").arg(i + 1));
        QCOMPARE(series->count(), 3);
        // The first point lies at hour 6 with day i + 1's value; for i = 0 that is 4.5 + 1 = 5.5.
        QCOMPARE(series->at(0), QPointF(6.0, 4.5 + i + 1));
        QCOMPARE(series->at(2).x(), 8.0);
    }
    QCOMPARE(chart.Series[0]->pen().color(), QColor(255, 0, 0));
    QCOMPARE(chart.Series[0]->pen().width(), 2);
    QCOMPARE(chart.Series[1]->pen().color(), QColor(0, 128, 0));
    QCOMPARE(chart.Series[2]->pen().color(), QColor(0, 0, 65));
    QCOMPARE(chart.Series[3]->pen().color(), QColor(0, 0, 255));
    QCOMPARE(chart.Series[3]->pen().style(), Qt::DotLine);
    QCOMPARE(chart.Series[3]->pen().width(), 1);
    QCOMPARE(chart.Series[4]->pen().color(), QColor(128, 0, 128));
    QCOMPARE(chart.BottomAxis->min(), 0.0);
    QCOMPARE(chart.BottomAxis->max(), 24.0);
    QCOMPARE(chart.LeftAxis->min(), 0.0);
    // Day 5's value of 9.5 is the highest among the five shown days, so the axis must reach at
    // least that far.
    QVERIFY(chart.LeftAxis->max() >= 9.5);
    QCOMPARE(w.State().f_Sensor.SelectedDate, std::string("06-Jun-24"));
    QCOMPARE(w.l_Datum->text(), QStringLiteral("06-Jun-24"));
    // The grid build switched the preview's filter off: its 72 hours take day 7 too.
    QCOMPARE(w.ce_Mittelwert->text(), QStringLiteral("11.00"));
    chart.close();
}

void RoadTest::previewOfThreeDaysAndAgain() {
    const QTemporaryDir dir;
    Program program(WriteFile(dir, QStringLiteral("three.txt"), DaysFile(3)));
    Tf_main& w = *f_main;
    Tf_Sensorgrafik& chart = *f_Sensorgrafik;
    // English is switched on before the dialog, so the chart title and the window title are
    // English.
    w.en1->trigger();
    QPoint placed;
    WhenDayDialog([&](Tf_Sensor& dialog) {
        dialog.Button3->click();
        placed = chart.pos();
        // The chart is shrunk and moved, then opened a second time through Button3.
        chart.resize(400, 300);
        chart.move(placed + QPoint(10, 10));
        dialog.Button3->click();
        dialog.Button2->click();
    });
    w.ImportSensordaten1->trigger();
    // Opening the chart again restores the size of 870 × 500 but keeps the moved position.
    QCOMPARE(chart.size(), QSize(870, 500));
    QCOMPARE(chart.pos(), placed + QPoint(10, 10));
    QCOMPARE(chart.Chart1->title(), QStringLiteral("Sensor data"));
    QCOMPARE(chart.windowTitle(), QStringLiteral("G - Values"));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(chart.Series[static_cast<size_t>(i)]->isVisible());
        QCOMPARE(chart.Series[static_cast<size_t>(i)]->count(), 4);
    }
    // Counts only the visible legend markers; there is one for each of the three days.
    int legendEntries = 0;
    for (QLegendMarker* marker : chart.Chart1->legend()->markers())
        if (marker->isVisible()) ++legendEntries;
    QCOMPARE(legendEntries, 3);
    QVERIFY(!chart.Series[3]->isVisible());
    QVERIFY(!chart.Series[4]->isVisible());
    chart.close();
}

void RoadTest::readFileLeavesNoDaySelected() {
    const QTemporaryDir dir;
    Program program(WriteFile(dir, QStringLiteral("seven.txt"), DaysFile(7, 2)));
    Tf_main& w = *f_main;
    WhenDayDialog([](Tf_Sensor& dialog) {
        dialog.lb_Sensor->setCurrentRow(5);
        dialog.Button1->click();
    });
    w.ImportSensordaten1->trigger();
    QCOMPARE(w.State().f_Sensor.SelectedDate, std::string("06-Jun-24"));
    // The same file again: a refilled list has no selection, so "weiter" asks for a day.
    int selected = -2;
    QString message;
    WhenDayDialog([&](Tf_Sensor& dialog) {
        selected = static_cast<int>(dialog.lb_Sensor->selectedItems().size());
        AnswerMessageBox(nullptr, &message);
        // "weiter" with no selection brings up the message; then "Abbruch" closes the dialog.
        dialog.Button1->click();
        dialog.Button2->click();
    });
    w.ImportSensordaten1->trigger();
    QCOMPARE(selected, 0);
    // With no item selected, the list index is stored as -1.
    QCOMPARE(w.State().f_Sensor.lbItemIndex, -1);
    QCOMPARE(message, QString::fromUtf8("Zuerst ein Datum ausw\u00e4hlen"));
    // "weiter" without a day emptied the chosen day, and "Abbruch" leaves it so.
    QCOMPARE(w.State().f_Sensor.SelectedDate, std::string());
}

void RoadTest::timeToMinutes() {
    // 13 × 60 + 45 gives 825; the seconds in "13:45:10" are ignored.
    QCOMPARE(Tf_Sensor::TimeToMinutes("13:45"), 825);
    QCOMPARE(Tf_Sensor::TimeToMinutes("13:45:10"), 825);
    QCOMPARE(Tf_Sensor::TimeToMinutes("7:05"), 5);
    QCOMPARE(Tf_Sensor::TimeToMinutes("00:00"), 0);
    QCOMPARE(Tf_Sensor::TimeToMinutes("ab:cd"), 0);
    // A single number with no colon counts as hours, so "23" gives 1380.
    QCOMPARE(Tf_Sensor::TimeToMinutes("23"), 23 * 60);
    // Both the empty string and the non-numeric "ab:cd" give 0.
    QCOMPARE(Tf_Sensor::TimeToMinutes(""), 0);
}

QTEST_MAIN(RoadTest)
#include "tst_road.moc"
