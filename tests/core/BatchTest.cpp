/*
 * Tests the batch walk over generated folder trees. It checks which names match and how they sort,
 * which folders are entered, the status texts and event calls a run produces, and the exact result
 * file written. It also covers how a run ends on import errors, raised errors, a result path that
 * is no regular file, a full disk and a pipe swapped in. Harness runs each batch on a started-up
 * main core whose hooks record what the window would show. Later tests run the zelk_eval command,
 * and the last drives the walk through a recording road without the main core.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "calc/Batch.h"
#include "data/FileHandle.h"
#include "tests/common/ScratchFolder.h"
#include "windowlogic/MainCoreBatchRoad.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;
using test::DataLine;
using test::kHeaderLine;

// A folder tree in a scratch folder, named as the batch names its folders.
class TempTree {
public:
    // The root with a trailing "/".
    std::string Root() const { return folder_.Path() + "/"; }
    std::string Path(const std::string& relative) const { return folder_.File(relative); }

    void Write(const std::string& relative, const std::string& bytes) const { folder_.Write(relative, bytes); }
    void MakeDir(const std::string& relative) const { fs::create_directories(Path(relative)); }
    // Removes every write bit, so the batch no longer enters the folder.
    void ReadOnly(const std::string& relative) const {
        fs::permissions(Path(relative), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    // A symbolic link at `relative` pointing to `target`; the batch follows a link to a file but
    // never enters a link to a folder.
    void Link(const std::string& target, const std::string& relative) const {
        fs::create_symlink(target, Path(relative));
    }
    std::string Read(const std::string& relative) const { return folder_.Read(relative); }

private:
    test::ScratchFolder folder_{"zelk_batch"};
};

const std::string kFirstDay = "01-Jan-08";

// Hours wrap at midnight, so 1500 minutes give "01:00".
std::string ClockText(int minutes) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
    return text;
}

// A sensor file: readings every `spacing` minutes from 08:00 of the first day, then
// one reading on a day far outside the 72 hours, so that the file lists two days.
std::string SeriesFile(const std::vector<std::string>& values, int spacing = 15, bool identifierLine = true,
                       const std::string& tail = {}) {
    // Without the identifier line the file starts at the column header.
    std::string text = identifierLine ? "ICode_TEST000001\r\n" : "";
    text += kHeaderLine + "\r\n";
    int id = 1;
    for (size_t i = 0; i < values.size(); ++i)
        text += DataLine(id++, kFirstDay, ClockText(8 * 60 + static_cast<int>(i) * spacing), values[i]);
    // This closing reading gives each file the second listed day that a batch evaluation needs.
    text += DataLine(id, "20-Jan-08", "12:00", "5,0");
    // `tail` follows that closing reading, so whatever it holds comes after the second day is
    // already listed.
    return text + tail;
}

// The worked example of the results table: S+E+ 4.0, S-E+ 5.0, S-E- 5.0, S+E- 4.5.
const std::vector<std::string> kWorked = {"6,0", "7,5", "9,0", "10,5", "9,5", "7,0",
                                          "5,5", "6,0", "7,5", "8,5",  "9,0", "8,5"};
// The same series mirrored: it starts with a fall; the same four indices.
const std::vector<std::string> kMirrored = {"10,0", "8,5",  "7,0", "5,5", "6,5", "9,0",
                                            "10,5", "10,0", "8,5", "7,5", "7,0", "7,5"};
// One rise: only S+E+ keeps a complete row (4.0).
const std::vector<std::string> kRise = {"5,0", "9,0"};
// Rise and fall: S-E- cuts the only row (4.0, 4.0, empty, 4.0).
const std::vector<std::string> kPeak = {"5,0", "9,0", "5,0"};

// A batch on a started-up main core whose hooks record what the window would show.
struct Harness {
    // Hooks, display unit and language are set before StartUp, and the log is cleared after it, so
    // the log holds the batch's calls only.
    explicit Harness(const std::string& language = "de", int displayUnit = 0) {
        MainHooks& hooks = core.Hooks();
        // Status texts and messages are kept on their own and also, tagged "S:" and "M:", in one
        // log with the event ("P") and reset ("R") calls, so a test can check their order.
        hooks.setStatusText = [this](const std::string& text) {
            statuses.push_back(text);
            log.push_back("S:" + text);
        };
        hooks.showMessage = [this](const std::string& text) {
            messages.push_back(text);
            log.push_back("M:" + text);
        };
        hooks.processEvents = [this] { log.push_back("P"); };
        hooks.resetProgress = [this] { log.push_back("R"); };
        MainState& s = core.State();
        s.rg_Anzeige = displayUnit;
        s.de1 = language == "de";
        s.en1 = language == "en";
        core.StartUp(language);
        log.clear();
    }

    // Each run gets a fresh road on the same core, so a second run starts from the state the first
    // one left.
    BatchOutcome Run(const std::string& folder) {
        MainCoreBatchRoad road(core);
        return BatchEvaluation(road).Run(folder);
    }

    MainCore core{LocaleInfo::FromId(kLocaleGerman)};
    std::vector<std::string> statuses;
    std::vector<std::string> messages;
    std::vector<std::string> log;
};

// The result file's first line, as Run writes it with its CR LF.
const std::string kHeader = "Quelle;S+E+;S-E+;S-E-;S+E-\r\n";
// Eight spaces: the first status that every run sets.
const std::string kBlank = "        ";

// The status texts of a batch over `found` entries that updates every `step` entries.
std::vector<std::string> ExpectedStatuses(int found, int step) {
    // Follows the update rule, which shows only whole steps. So 7 entries at step 1 give blank,
    // "7", "1/7" to "7/7", "fertig", and 0 entries give blank, "0", "fertig".
    std::vector<std::string> texts = {kBlank, std::to_string(found)};
    for (int done = step; done <= found; done += step)
        texts.push_back(std::to_string(done) + "/" + std::to_string(found));
    texts.push_back("fertig");
    return texts;
}

TEST(BatchNames, MaskMatchesTxtWithoutRegardToCase) {
    // A '*' may match nothing, so ".txt" passes; "dir.txt" shows that the mask alone does not tell
    // files from folders.
    for (const char* name : {"a.txt", "A.TXT", "b.Txt", ".txt", ".hidden.txt", "x.y.txt", "dir.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(MatchesMask(name, "*.txt"));
    }
    // The mask must reach the end of the name: "a.txt.bak" fails, and the empty name fails because
    // ".txt" is left over.
    for (const char* name : {"a.txt.bak", "a.txtx", "atxt", "txt", "a.tx", "ZELK_Tab.csv", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(MatchesMask(name, "*.txt"));
    }
    EXPECT_TRUE(MatchesMask("anything", "*"));
    EXPECT_TRUE(MatchesMask("ab.txt", "a?.t*"));
    // A '?' takes exactly one character, so "abc" cannot fit "a?".
    EXPECT_FALSE(MatchesMask("abc.txt", "a?.t*"));
}

TEST(BatchNames, ListedWithoutRegardToCaseThenByteByByte) {
    // Letters compare as capitals, so "_" (after "Z") sorts after every letter.
    std::vector<std::string> names = {"b.txt", "a.txt", "_x.txt", "A.txt", "a.TXT", "B.txt", "a1.txt", "a.txtz"};
    std::sort(names.begin(), names.end(),
              [](const std::string& x, const std::string& y) { return FolderNameLess(x, y); });
    // Names equal as capitals go by byte, giving "A.txt", "a.TXT", "a.txt". A prefix comes first,
    // so "a.txt" precedes "a.txtz". A '.' sorts before '1'.
    EXPECT_EQ(names,
              (std::vector<std::string>{"A.txt", "a.TXT", "a.txt", "a.txtz", "a1.txt", "B.txt", "b.txt", "_x.txt"}));
}

// The boundaries of each step: 100 and 1000 still take the smaller step.
TEST(BatchNames, UpdateStepBySizeOfTree) {
    EXPECT_EQ(UpdateStepFor(0), 1);
    EXPECT_EQ(UpdateStepFor(100), 1);
    EXPECT_EQ(UpdateStepFor(101), 10);
    EXPECT_EQ(UpdateStepFor(1000), 10);
    EXPECT_EQ(UpdateStepFor(1001), 100);
}

TEST(BatchWalk, EntersOnlyPlainWritableVisibleFolders) {
    TempTree tree;
    const std::string file = SeriesFile(kWorked);
    tree.Write("a.txt", file);
    tree.Write("plain/b.txt", file);
    tree.Write("plain/inner/c.TXT", file);
    tree.Write(".hidden/d.txt", file);
    tree.Write("readonly/e.txt", file);
    tree.Write("readonly/inner/f.txt", file);
    tree.ReadOnly("readonly");
    // A link to a folder that would otherwise be entered.
    tree.Link(tree.Path("plain"), "linked");
    tree.Write("notes.csv", "x");

    // Hidden, read-only and linked folders are left out, whatever they hold.
    EXPECT_EQ(EnteredSubfolders(tree.Root()), (std::vector<std::string>{"plain"}));
    Harness h;
    MainCoreBatchRoad road(h.core);
    BatchEvaluation batch(road);
    h.core.State().batch.FilesFound = 0;
    batch.CountFiles(tree.Root(), kBatchMask);
    // The three are a.txt, plain/b.txt and plain/inner/c.TXT; notes.csv does not match.
    EXPECT_EQ(h.core.State().batch.FilesFound, 3);

    ASSERT_EQ(h.Run(tree.Root()).end, BatchEnd::Finished);
    const std::string line = ";4,0;5,0;5,0;4,5\r\n";
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader + tree.Path("a.txt") + line + tree.Path("plain/b.txt") + line +
                                             tree.Path("plain/inner/c.TXT") + line);
    EXPECT_EQ(h.statuses, ExpectedStatuses(3, 1));
}

TEST(BatchWalk, DepthFirstInListingOrder) {
    TempTree tree;
    const std::string file = SeriesFile(kWorked);
    tree.Write("z.txt", file);            // the folder's own files come first
    tree.Write("Sub2/a.txt", file);       // "SUB" before "SUB2" without regard to case,
    tree.Write("sub/b.txt", file);        // though "Sub2" comes first byte by byte
    tree.Write("sub/inner/c.txt", file);  // a nested folder before the later sibling
    tree.Write("sub/inner/deep/d.txt", file);
    tree.Write("sub/x.txt", file);
    tree.Write("A/e.txt", file);

    // "sub" comes before "Sub2" because "SUB" is a prefix of "SUB2", and "A" comes before both.
    EXPECT_EQ(EnteredSubfolders(tree.Root()), (std::vector<std::string>{"A", "sub", "Sub2"}));
    Harness h;
    ASSERT_EQ(h.Run(tree.Root()).end, BatchEnd::Finished);
    // Each folder's own files come first, then its subfolders depth first, so sub's b and x come
    // before anything in sub/inner.
    std::string expected = kHeader;
    for (const char* name :
         {"z.txt", "A/e.txt", "sub/b.txt", "sub/x.txt", "sub/inner/c.txt", "sub/inner/deep/d.txt", "Sub2/a.txt"})
        expected += tree.Path(name) + ";4,0;5,0;5,0;4,5\r\n";
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), expected);
    EXPECT_EQ(h.statuses, ExpectedStatuses(7, 1));
}

TEST(BatchWalk, DanglingLinkIsCountedAndSkippedSilently) {
    TempTree tree;
    tree.Write("a.txt", SeriesFile(kWorked));
    // The link matches the mask and is counted, but its target does not exist.
    tree.Link(tree.Path("gone.txt"), "broken.txt");
    Harness h;
    ASSERT_EQ(h.Run(tree.Root()).end, BatchEnd::Finished);
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader + tree.Path("a.txt") + ";4,0;5,0;5,0;4,5\r\n");
    EXPECT_EQ(h.statuses, ExpectedStatuses(2, 1));
    EXPECT_TRUE(h.messages.empty());
    // CurrentFile is left at the last entry tried, even one that could not be read.
    EXPECT_EQ(h.core.State().batch.CurrentFile, tree.Path("broken.txt"));
}

TEST(BatchRun, EmptyFolderGivesHeaderOnly) {
    TempTree tree;
    tree.MakeDir("empty sub");
    Harness h;
    const BatchOutcome outcome = h.Run(tree.Root());
    EXPECT_EQ(outcome.end, BatchEnd::Finished);
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader);
    EXPECT_EQ(h.statuses, ExpectedStatuses(0, 1));
    // With no entries there are no event calls at all; "R" is the progress reset.
    EXPECT_EQ(h.log, (std::vector<std::string>{"S:" + kBlank, "R", "S:0", "S:fertig"}));
    EXPECT_TRUE(h.messages.empty());
    // The folder is named without its trailing "/" and gets one.
    Harness without;
    EXPECT_EQ(without.Run(tree.Root().substr(0, tree.Root().size() - 1)).end, BatchEnd::Finished);
    EXPECT_EQ(without.core.State().batch.BatchFolder, tree.Root());
    EXPECT_EQ(without.core.State().batch.BatchMask, "*.txt");
}

TEST(BatchRun, NoFolderChosenDoesNothing) {
    Harness h;
    // An empty folder name returns before any hook is called.
    EXPECT_EQ(h.Run("").end, BatchEnd::NoFolder);
    EXPECT_TRUE(h.log.empty());
}

TEST(BatchRun, EventsTwicePerEntryAndAfterEachStatusUpdate) {
    TempTree tree;
    // An empty file and one that is no sensor export: both are counted, and neither is evaluated.
    tree.Write("a.txt", "");
    tree.Write("b.txt", "no sensor file\r\n");
    Harness h;
    ASSERT_EQ(h.Run(tree.Root()).end, BatchEnd::Finished);
    // Per entry: before it, while clearing the results, after it; then after the status.
    EXPECT_EQ(h.log, (std::vector<std::string>{"S:" + kBlank, "R", "S:2", "P", "P", "P", "S:1/2", "P", "P", "P", "P",
                                               "S:2/2", "P", "S:fertig"}));
    // Only the header is written, since neither file gave a line.
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader);
    EXPECT_EQ(h.core.State().batch.CurrentFile, tree.Path("b.txt"));
}

TEST(BatchRun, StatusEveryUpdateStepEntries) {
    // 101 entries: the count after every 10th; the last single entry is not added before "fertig".
    const std::vector<std::string> hundredAndOne = {kBlank,   "101",     "10/101", "20/101", "30/101",
                                                    "40/101", "50/101",  "60/101", "70/101", "80/101",
                                                    "90/101", "100/101", "fertig"};
    EXPECT_EQ(ExpectedStatuses(101, 10), hundredAndOne);
    // One tree for each step size, each placed at the edge of its range.
    for (const auto& [entries, step] : {std::pair{100, 1}, std::pair{101, 10}, std::pair{1001, 100}}) {
        SCOPED_TRACE(entries);
        TempTree tree;
        // Five-digit numbers keep the listing order the same as the order of creation; the empty
        // files are counted without being evaluated.
        for (int i = 0; i < entries; ++i) tree.Write("f" + std::to_string(10000 + i) + ".txt", "");
        Harness h;
        ASSERT_EQ(h.Run(tree.Root()).end, BatchEnd::Finished);
        EXPECT_EQ(h.statuses, ExpectedStatuses(entries, step));
        const BatchState& b = h.core.State().batch;
        EXPECT_EQ(b.UpdateStep, step);
        // What is left past the last whole step stays in SinceUpdate: 101 entries at step 10 leave
        // FilesDone at 100 and SinceUpdate at 1.
        EXPECT_EQ(b.FilesDone, entries / step * step);
        EXPECT_EQ(b.SinceUpdate, entries % step);
    }
}

// Expected file written by hand from the worked examples of the calculation.
TEST(BatchRun, GeneratedTreeGivesHandWrittenResult) {
    TempTree tree;
    // An old result file, longer than the new one, must be emptied rather than partly overwritten.
    tree.Write("ZELK_Tab.csv", std::string(5000, 'x') + "\r\nold;line\r\n");
    // A hidden file is still read; only hidden folders are skipped.
    tree.Write(".hidden.txt", SeriesFile(kWorked));
    tree.Write("a_worked.txt", SeriesFile(kWorked));
    // No identifier line and an upper-case extension: the file is still read.
    tree.Write("B_mirror.TXT", SeriesFile(kMirrored, 15, false));
    tree.Write("c_rise.txt", SeriesFile(kRise));
    tree.Write("d_peak.txt", SeriesFile(kPeak));
    // One date in three spellings that differ only in case: the file gives no line.
    tree.Write("e_sameday.txt", "ICode_SAME\r\n" + kHeaderLine + "\r\n" + DataLine(1, "02-Feb-08", "08:00", "6,0") +
                                    DataLine(2, "02-feb-08", "09:00", "12,0") +
                                    DataLine(3, "02-FEB-08", "10:00", "6,0"));
    // A header the reader does not accept gives no line and no message.
    tree.Write("f_wrongheader.txt", "ID\tDate\tTime\tSensor Value\r\n" + DataLine(1, kFirstDay, "08:00", "6,0") +
                                        DataLine(2, "20-Jan-08", "08:00", "6,0"));
    // Neither name fits "*.txt", so neither is counted or read.
    tree.Write("g_notes.csv", SeriesFile(kWorked));
    tree.Write("g_copy.txt.bak", SeriesFile(kWorked));
    // A duplicate date and time ends the import; the readings after it are not read.
    tree.Write("h_dup.txt",
               SeriesFile(kWorked, 15, true,
                          DataLine(20, kFirstDay, "08:30", "3,0") + DataLine(21, kFirstDay, "11:00", "20,0")));
    // A link to a file is followed, and gives the line of sub/x.txt under the link's own name.
    tree.Link("sub/x.txt", "k_link.txt");
    // A pipe fits the mask and is counted, but it is refused without blocking and gives no line.
    ASSERT_EQ(::mkfifo(tree.Path("pipe.txt").c_str(), 0644), 0);
    // A folder named like a sensor file is counted as an entry, is not read, and is then entered.
    tree.Write("dir.txt/q.txt", SeriesFile(kRise));
    tree.Write("sub/x.txt", SeriesFile(kPeak));
    tree.Write("sub/deeper/y.txt", SeriesFile(kWorked));
    tree.Write(".hiddendir/z.txt", SeriesFile(kWorked));
    tree.Write("readonly/z.txt", SeriesFile(kWorked));
    tree.ReadOnly("readonly");
    // A link to a folder is never entered; sub is walked only under its own name.
    tree.Link("sub", "linkdir");

    Harness h;
    const std::vector<std::string> daysBefore = h.core.State().f_Sensor.lb_Sensor;
    const BatchOutcome outcome = h.Run(tree.Root());
    ASSERT_EQ(outcome.end, BatchEnd::Finished) << outcome.error;

    // r ends with '/', so every line starts with a full path.
    const std::string r = tree.Root();
    // clang-format off
    const std::string expected = "Quelle;S+E+;S-E+;S-E-;S+E-\r\n" +
                                 r + ".hidden.txt;4,0;5,0;5,0;4,5\r\n" +
                                 r + "a_worked.txt;4,0;5,0;5,0;4,5\r\n" +
                                 r + "B_mirror.TXT;4,0;5,0;5,0;4,5\r\n" +
                                 r + "c_rise.txt;4,0;;;\r\n" +
                                 r + "d_peak.txt;4,0;4,0;;4,0\r\n" +
                                 r + "h_dup.txt;4,0;5,0;5,0;4,5\r\n" +
                                 r + "k_link.txt;4,0;4,0;;4,0\r\n" +
                                 r + "dir.txt/q.txt;4,0;;;\r\n" +
                                 r + "sub/x.txt;4,0;4,0;;4,0\r\n" +
                                 r + "sub/deeper/y.txt;4,0;5,0;5,0;4,5\r\n";
    // clang-format on
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), expected);

    // 11 entries in the folder (dir.txt and the pipe among them) and 3 below it.
    EXPECT_EQ(h.statuses, ExpectedStatuses(14, 1));
    // Only h_dup.txt shows a message, and it names the duplicate's date and time.
    EXPECT_EQ(h.messages, (std::vector<std::string>{"Fehler beim Import der Sensordaten! 01-Jan-08  08:30"}));
    // The window's day list was replaced by the files read.
    EXPECT_NE(daysBefore, h.core.State().f_Sensor.lb_Sensor);

    // The window is left with the last file and its last calculation, S+E-.
    const MainState& s = h.core.State();
    // The last file leaves the S+E- setting, its own grid and its calculation in the window.
    EXPECT_TRUE(s.cb_Startwert);
    EXPECT_FALSE(s.cb_Endwert);
    EXPECT_EQ(s.f_Sensor.lb_Sensor, (std::vector<std::string>{kFirstDay, "20-Jan-08"}));
    EXPECT_EQ(s.f_Sensor.SelectedDate, kFirstDay);
    // The first listed day was selected and the grid built for it.
    EXPECT_EQ(s.l_Datum, kFirstDay);
    EXPECT_EQ(s.sensorTab.TotalRows(), 13);
    EXPECT_EQ(s.ce_Mittelwert.Text, "7,88");
    EXPECT_EQ(s.ce_ZELK.Text, "4,5");
    EXPECT_EQ(s.csg_Berechnung.RowCount(), 2);
    EXPECT_EQ(s.csg_Berechnung.Cell(1, 1), "08:00");
    EXPECT_EQ(s.csg_Berechnung.Cell(4, 1), "10,5");
    EXPECT_EQ(s.csg_Berechnung.Cell(5, 1), " 4,5");
    const BatchState& b = s.batch;
    EXPECT_EQ(b.BatchFolder, r);
    // All 14 are found and all are shown as done, since the step is 1.
    EXPECT_EQ(b.FilesFound, 14);
    EXPECT_EQ(b.FilesDone, 14);
    EXPECT_EQ(b.UpdateStep, 1);
    EXPECT_EQ(b.SinceUpdate, 0);
    EXPECT_EQ(b.CurrentFile, r + "sub/deeper/y.txt");
}

TEST(BatchRun, DisplayUnitAndLanguageShapeTheFields) {
    TempTree tree;
    tree.Write("a.txt", SeriesFile(kWorked));
    tree.Write("b.txt", SeriesFile(kMirrored));
    tree.Write("c.txt", SeriesFile(kRise));
    tree.Write("d.txt", SeriesFile(kPeak));
    const std::string r = tree.Root();

    // Display unit 1 writes the fields as whole numbers in either language; with "en" and unit 0 a
    // decimal point is used instead.
    Harness mg("de", 1);
    ASSERT_EQ(mg.Run(r).end, BatchEnd::Finished);
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader + r + "a.txt;72;90;90;81\r\n" + r + "b.txt;72;90;90;81\r\n" + r +
                                             "c.txt;72;;;\r\n" + r + "d.txt;72;72;;72\r\n");

    Harness english("en", 0);
    ASSERT_EQ(english.Run(r).end, BatchEnd::Finished);
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader + r + "a.txt;4.0;5.0;5.0;4.5\r\n" + r + "b.txt;4.0;5.0;5.0;4.5\r\n" +
                                             r + "c.txt;4.0;;;\r\n" + r + "d.txt;4.0;4.0;;4.0\r\n");
    // The status texts are not translated.
    EXPECT_EQ(english.statuses.back(), "fertig");

    Harness englishMg("en", 1);
    ASSERT_EQ(englishMg.Run(r).end, BatchEnd::Finished);
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader + r + "a.txt;72;90;90;81\r\n" + r + "b.txt;72;90;90;81\r\n" + r +
                                             "c.txt;72;;;\r\n" + r + "d.txt;72;72;;72\r\n");
}

TEST(BatchRun, FiveMinuteGridUsesFiveMinutePoints) {
    TempTree tree;
    // Readings every 5 minutes instead of every 15.
    tree.Write("a.txt", SeriesFile(kWorked, 5));
    Harness h;
    MainState& s = h.core.State();
    // The raster settings in the window carry over into the batch, and the five-minute readings
    // give the same fields.
    s.N5minRaster1 = true;
    s.N15minRaster1 = false;
    s.X_Raster = 3;
    ASSERT_EQ(h.Run(tree.Root()).end, BatchEnd::Finished);
    EXPECT_EQ(s.series.HighIndex, 863);
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader + tree.Path("a.txt") + ";4,0;5,0;5,0;4,5\r\n");
    EXPECT_EQ(s.csg_Berechnung.Cell(3, 1), "08:15");
}

TEST(BatchRun, ErrorEndsTheBatchKeepingTheLinesWritten) {
    TempTree tree;
    tree.Write("a.txt", SeriesFile(kWorked));
    // The first listed day does not read as a date: the grid build raises.
    tree.Write("b.txt", "ICode_BAD\r\n" + kHeaderLine + "\r\n" + DataLine(1, "xx-Jan-08", "08:00", "6,0") +
                            DataLine(2, "xx-Jan-08", "09:00", "9,0") + DataLine(3, "20-Jan-08", "08:00", "6,0"));
    tree.Write("c.txt", SeriesFile(kWorked));
    Harness h;
    const BatchOutcome outcome = h.Run(tree.Root());
    EXPECT_EQ(outcome.end, BatchEnd::Error);
    EXPECT_NE(outcome.error.find("xx-jan-08"), std::string::npos) << outcome.error;
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader + tree.Path("a.txt") + ";4,0;5,0;5,0;4,5\r\n");
    // The walk stops at b.txt: there is no further count and no "fertig", c.txt is never read, and
    // no message is shown.
    EXPECT_EQ(h.statuses, (std::vector<std::string>{kBlank, "3", "1/3"}));
    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(h.core.State().batch.CurrentFile, tree.Path("b.txt"));
}

TEST(BatchRun, ResultFileThatCannotBeCreatedWritesNothing) {
    TempTree tree;
    tree.Write("a.txt", SeriesFile(kWorked));
    // A folder stands where the result file should be created.
    tree.MakeDir("ZELK_Tab.csv");
    Harness h;
    const std::vector<std::string> daysBefore = h.core.State().f_Sensor.lb_Sensor;
    const BatchOutcome outcome = h.Run(tree.Root());
    EXPECT_EQ(outcome.end, BatchEnd::NoResultFile);
    EXPECT_EQ(h.statuses, (std::vector<std::string>{kBlank, "1"}));
    EXPECT_TRUE(h.messages.empty());
    EXPECT_TRUE(fs::is_empty(tree.Path("ZELK_Tab.csv")));
    // Files are counted, but none is read, so the window's day list stays as it was.
    EXPECT_EQ(h.core.State().f_Sensor.lb_Sensor, daysBefore);
    // CurrentFile is still empty because no file was taken up.
    EXPECT_TRUE(h.core.State().batch.CurrentFile.empty());

    // A folder that does not exist: nothing to count, and no result file either.
    Harness missing;
    // A missing folder counts 0 entries and then fails at the result file.
    EXPECT_EQ(missing.Run(tree.Path("missing/")).end, BatchEnd::NoResultFile);
    EXPECT_EQ(missing.statuses, (std::vector<std::string>{kBlank, "0"}));
}

TEST(BatchRun, FinishedLinesReachTheFileWhileTheWalkGoesOn) {
    TempTree tree;
    tree.Write("a.txt", SeriesFile(kWorked));
    tree.Write("b.txt", SeriesFile(kWorked));
    Harness h;
    std::vector<std::string> seen;
    // Every event call takes a copy of the result file as it stands at that moment.
    h.core.Hooks().processEvents = [&] { seen.push_back(tree.Read("ZELK_Tab.csv")); };
    ASSERT_EQ(h.Run(tree.Root()).end, BatchEnd::Finished);
    const std::string firstLine = kHeader + tree.Path("a.txt") + ";4,0;5,0;5,0;4,5\r\n";
    // One copy holds a.txt's line alone, taken before b.txt was finished.
    EXPECT_NE(std::find(seen.begin(), seen.end(), firstLine), seen.end());
}

TEST(BatchRun, ResultPathThatIsNoRegularFileIsRefused) {
    TempTree tree;
    tree.Write("a.txt", SeriesFile(kWorked));
    ASSERT_EQ(::mkfifo(tree.Path("ZELK_Tab.csv").c_str(), 0600), 0);  // opening it would block
    Harness h;
    const BatchOutcome outcome = h.Run(tree.Root());
    EXPECT_EQ(outcome.end, BatchEnd::NoResultFile);
    EXPECT_EQ(outcome.error, "Cannot create '" + tree.Path("ZELK_Tab.csv") + "'");
    // The pipe is left as it was.
    EXPECT_TRUE(fs::is_fifo(tree.Path("ZELK_Tab.csv")));
}

// Files of this process may grow to `bytes` only, and a write past that fails instead
// of raising SIGXFSZ: a full disk in small. Both are restored when it goes.
class FileSizeLimit {
public:
    // Saves the old limit and signal action, ignores SIGXFSZ, then lowers only the soft limit; if
    // lowering fails, the signal action is put back and it throws.
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        if (::getrlimit(RLIMIT_FSIZE, &oldLimit_) != 0 || ::sigaction(SIGXFSZ, &ignore, &oldAction_) != 0)
            throw std::runtime_error("cannot save the file size limit");
        struct rlimit limit = oldLimit_;
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::sigaction(SIGXFSZ, &oldAction_, nullptr);
            throw std::runtime_error("cannot limit the file size");
        }
    }
    // Puts back the limit first, then the signal action.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
        ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limit and the signal action in force before, put back by the destructor.
    struct rlimit oldLimit_ {};
    struct sigaction oldAction_ {};
};

TEST(BatchRun, FullDiskKeepsOnlyWholeLines) {
    TempTree tree;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) tree.Write(name, SeriesFile(kWorked));
    const std::string first = tree.Path("a.txt") + ";4,0;5,0;5,0;4,5\r\n";
    const std::string second = tree.Path("b.txt") + ";4,0;5,0;5,0;4,5\r\n";
    Harness h;
    BatchOutcome outcome;
    {
        // The disk fills up in the middle of the second line.
        const FileSizeLimit limit(kHeader.size() + first.size() + second.size() / 2);
        // The limit holds only for the run; the scope ends it before the file is read back.
        outcome = h.Run(tree.Root());
    }
    EXPECT_EQ(outcome.end, BatchEnd::Error);
    EXPECT_EQ(outcome.error, "Cannot write '" + tree.Path("ZELK_Tab.csv") + "'");
    // The half line written before the disk filled was cut off again.
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader + first);
}

// A thread, standing in for another process, swaps a pipe and a regular file at the
// result path while the result file is created again and again: the pipe is never
// taken. The thread opens the pipe for reading now and then, which frees an open that
// waits for a reader, so such a fault fails the test instead of hanging it.
TEST(BatchRun, PipeSwappedIntoTheResultPathIsNeverTaken) {
    TempTree tree;
    const std::string path = tree.Path("ZELK_Tab.csv");
    const std::string other = tree.Path("swap");
    tree.Write("ZELK_Tab.csv", "");
    ASSERT_EQ(::mkfifo(other.c_str(), 0600), 0);
    // `regular` stays open on the file itself, whichever name it carries, so its size can be
    // checked after each Create.
    const FileHandle regular(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_GE(regular.Get(), 0);
    // After this exchange, `path` names the pipe and `other` names the regular file.
    ASSERT_EQ(::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE), 0)
        << "the file system cannot exchange names";

    std::atomic<bool> swapFailed = false;
    // Exchanges the two names until asked to stop; a failed exchange is flagged and ends the
    // thread.
    std::jthread swapper([&](const std::stop_token& stop) {
        bool pipeAtPath = true;
        while (!stop.stop_requested()) {
            // Frees a Create that waits in opening the pipe.
            const FileHandle reader(::open((pipeAtPath ? path : other).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) != 0) {
                swapFailed = true;
                return;
            }
            pipeAtPath = !pipeAtPath;
        }
    });

    int taken = 0, refused = 0;
    // At least 20000 rounds, then on until both outcomes have been seen 100 times, with at most
    // 200000 rounds.
    for (int round = 0; round < 200000 && (round < 20000 || taken < 100 || refused < 100) && !swapFailed; ++round) {
        // Refills the regular file, so that a Create which takes it shows this by emptying it.
        ASSERT_EQ(::pwrite(regular.Get(), "old", 3, 0), 3);
        BatchResultFile file;
        // A refusal is expected whenever the open lands on the pipe.
        if (!file.Create(path)) {
            ++refused;
            continue;
        }
        ++taken;
        // Taken only as the regular file, which it has emptied.
        struct stat st {};
        ASSERT_EQ(::fstat(regular.Get(), &st), 0);
        // Create returned true, so the file it took must be the regular one, now emptied of its
        // "old" bytes.
        ASSERT_EQ(st.st_size, 0) << "the pipe was taken in round " << round;
    }
    swapper.request_stop();
    swapper.join();
    EXPECT_FALSE(swapFailed);
    EXPECT_GT(taken, 0);
    // Both outcomes must have happened, or the swapping was never met by a Create.
    EXPECT_GT(refused, 0);
}

TEST(BatchRun, ImportErrorShownAndWhatWasReadEvaluated) {
    TempTree tree;
    // The duplicate comes before the second day: one day listed, so no line.
    tree.Write("a.txt", "ICode_DUP\r\n" + kHeaderLine + "\r\n" + DataLine(1, kFirstDay, "08:00", "6,0") +
                            DataLine(2, kFirstDay, "08:00", "7,0") + DataLine(3, "20-Jan-08", "08:00", "6,0"));
    // The tail repeats 20-Jan-08 12:00 in lower case. This gives a second message, but two days
    // are already listed, so the line is written.
    tree.Write("b.txt", SeriesFile(kPeak, 15, true, DataLine(9, "20-jan-08", "12:00", "1,0")));
    Harness h;
    ASSERT_EQ(h.Run(tree.Root()).end, BatchEnd::Finished);
    EXPECT_EQ(h.messages, (std::vector<std::string>{"Fehler beim Import der Sensordaten! 01-Jan-08  08:00",
                                                    "Fehler beim Import der Sensordaten! 20-jan-08  12:00"}));
    // The message comes right after the two event calls before and while clearing, that is, during
    // the read.
    EXPECT_EQ(h.log[5], "M:Fehler beim Import der Sensordaten! 01-Jan-08  08:00");
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader + tree.Path("b.txt") + ";4,0;4,0;;4,0\r\n");
    EXPECT_EQ(h.statuses.back(), "fertig");
}

// zelk_eval --batch runs the same core and prints status texts and messages as they come.
TEST(BatchEval, WritesTheSameFileAndPrintsStatusAndMessages) {
    TempTree tree;
    tree.Write("sensors/a.txt", "ICode_DUP\r\n" + kHeaderLine + "\r\n" + DataLine(1, kFirstDay, "08:00", "6,0") +
                                    DataLine(2, kFirstDay, "08:00", "7,0"));
    tree.Write("sensors/b.txt", SeriesFile(kWorked));
    int exitCode = -1;
    // A relative folder still gives full paths in the result file.
    const std::string out =
        test::RunCommand("cd '" + tree.Root() + "' && '" ZELK_EVAL_PATH "' --lang en --batch sensors", exitCode);
    EXPECT_EQ(exitCode, 0);
    // Statuses and messages are printed in the order they come, tagged and tab-separated; with
    // --lang en the message is English while the status texts stay the same.
    EXPECT_EQ(out, "STATUS\t" + kBlank + "\nSTATUS\t2\n" +
                       "MESSAGE\tError when importing the sensor data! 01-Jan-08  08:00\n" +
                       "STATUS\t1/2\nSTATUS\t2/2\nSTATUS\tfertig\n");
    EXPECT_EQ(tree.Read("sensors/ZELK_Tab.csv"), kHeader + tree.Path("sensors/b.txt") + ";4.0;5.0;5.0;4.5\r\n");
}

TEST(BatchEval, ErrorGivesExitCodeTwo) {
    TempTree tree;
    tree.Write("b.txt", "ICode_BAD\r\n" + kHeaderLine + "\r\n" + DataLine(1, "xx-Jan-08", "08:00", "6,0") +
                            DataLine(3, "20-Jan-08", "08:00", "6,0"));
    int exitCode = -1;
    const std::string out = test::RunCommand("'" ZELK_EVAL_PATH "' --batch '" + tree.Root() + "'", exitCode);
    EXPECT_EQ(exitCode, 2);
    // rfind from 0 checks that the output starts with the two statuses and an ERROR line; b.txt
    // gives no line.
    EXPECT_EQ(out.rfind("STATUS\t" + kBlank + "\nSTATUS\t1\nERROR\t", 0), 0u) << out;
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader);

    // sub holds no files, so it counts 0 and then prints the create error as an ERROR line.
    tree.MakeDir("sub/ZELK_Tab.csv");
    const std::string noFile = test::RunCommand("'" ZELK_EVAL_PATH "' --batch '" + tree.Path("sub") + "'", exitCode);
    EXPECT_EQ(exitCode, 2);
    EXPECT_EQ(noFile,
              "STATUS\t" + kBlank + "\nSTATUS\t0\nERROR\tCannot create '" + tree.Path("sub/ZELK_Tab.csv") + "'\n");
}

// Under a file-size limit, with SIGXFSZ at its default, zelk_eval reports the failed write
// instead of being ended by the signal in the middle of a line.
TEST(BatchEval, FileSizeLimitIsReportedAndLeavesWholeLines) {
    TempTree tree;
    for (const char* name : {"a.txt", "b.txt"}) tree.Write(name, SeriesFile(kWorked));
    const std::string first = tree.Path("a.txt") + ";4,0;5,0;5,0;4,5\r\n";
    const size_t limit = kHeader.size() + first.size() + first.size() / 2;
    int exitCode = -1;
    // env restores the default action of SIGXFSZ, so only the program itself can keep the signal
    // from ending it.
    const std::string out = test::RunCommand("env --default-signal=XFSZ prlimit --fsize=" + std::to_string(limit) +
                                                 " '" ZELK_EVAL_PATH "' --batch '" + tree.Root() + "'",
                                             exitCode);
    EXPECT_EQ(exitCode, 2);
    EXPECT_NE(out.find("ERROR\tCannot write '" + tree.Path("ZELK_Tab.csv") + "'\n"), std::string::npos) << out;
    // Only whole lines stay: the half of the second line is cut back.
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), kHeader + first);
}

// A reader of zelk_eval's output that has gone away ends no batch: the result file is
// finished, and the failed write gives status 2 with its reason.
TEST(BatchEval, OutputReaderGoneStillFinishesTheResultFile) {
    TempTree tree;
    const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt"};
    for (const std::string& name : names) tree.Write(name, SeriesFile(kWorked));
    const std::string root = tree.Root();
    const std::string errors = tree.Path("errors.log");
    // A pipe whose read end is closed at once, so every write to it fails.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child writes its standard error to errors.log; _exit(127) is reached only if execl
    // fails.
    if (child == 0) {
        const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(errorFile, STDERR_FILENO);
        // SIGPIPE is set to its default action, so only the program's own handling keeps it from
        // being ended by the signal.
        std::signal(SIGPIPE, SIG_DFL);
        ::execl(ZELK_EVAL_PATH, ZELK_EVAL_PATH, "--batch", root.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit with status 2 is expected, not an end by signal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // The failed write to standard output is reported with the system's reason, and all three
    // lines still reach the result file.
    EXPECT_EQ(tree.Read("errors.log"), "zelk_eval: cannot write standard output: Broken pipe\n");
    std::string expected = kHeader;
    for (const std::string& name : names) expected += tree.Path(name) + ";4,0;5,0;5,0;4,5\r\n";
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"), expected);
}

// ---- The road without the window logic --------------------------------------------------------

// A road that records what the batch asks of it; its calculation names the options.
class RecordingRoad final : public BatchRoad {
public:
    BatchState& Batch() override { return batch; }
    void ProcessEvents() override {}
    void SetStatusText(const std::string& text) override { log.push_back("status " + text); }
    void ResetProgress() override { log.push_back("reset"); }
    void ClearResults() override { log.push_back("clear"); }
    // Every file reads as a sensor export and does nothing more.
    SensorFileRead ReadSensorFile(const std::string& path) override {
        log.push_back("read " + fs::path(path).filename().string());
        return SensorFileRead::Replaced;
    }
    const std::vector<std::string>& Days() const override { return days; }
    void SelectDay(const std::string& day) override { log.push_back("day " + day); }
    void BuildMinuteGrid() override { log.push_back("grid"); }
    void SetStartValue(bool checked) override { start = checked; }
    void SetEndValue(bool checked) override { end = checked; }
    // Names the flags that are set, so each field shows which setting produced it.
    std::string Calculate() override { return std::string(start ? "S+" : "S-") + (end ? "E+" : "E-"); }

    BatchState batch;
    // Two days, so LoadForBatch accepts every file.
    std::vector<std::string> days{"14-Jun-09", "15-Jun-09"};
    std::vector<std::string> log;
    bool start = false;
    bool end = false;
};

TEST(BatchRoad, TheWalkDrivesTheRoadFileByFile) {
    TempTree tree;
    tree.Write("a.txt", kHeaderLine + "\r\n");
    RecordingRoad road;
    const BatchOutcome outcome = BatchEvaluation(road).Run(tree.Root());
    EXPECT_EQ(outcome.end, BatchEnd::Finished);
    // The file holds only a header line, yet the road reports it read; no events appear because
    // ProcessEvents records nothing.
    EXPECT_EQ(road.log, (std::vector<std::string>{"status         ", "reset", "status 1", "clear", "read a.txt",
                                                  "day 14-Jun-09", "grid", "status 1/1", "status fertig"}));
    EXPECT_EQ(tree.Read("ZELK_Tab.csv"),
              std::string(kBatchHeader) + "\r\n" + tree.Path("a.txt") + ";S+E+;S-E+;S-E-;S+E-\r\n");
}

}  // namespace
}  // namespace zelk
