// Runs the program's road from a sensor file without a window and prints what the
// window would show, one record a line, fields separated by TAB.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "calc/Batch.h"
#include "data/CodePages.h"
#include "data/Errors.h"
#include "data/FileHandle.h"
#include "data/TextNumber.h"
#include "windowlogic/MainCore.h"
#include "windowlogic/MainCoreBatchRoad.h"

namespace {

// The defaults apply when no option is given: German texts, a step text of "5", units 0, and no
// locale, index or day. A `decimal` of 0 means no separator was chosen; Run then falls back to the
// German locale.
struct Options {
    std::string lang = "de";
    std::optional<int> locale;
    char decimal = 0;
    int importUnit = 0;
    int displayUnit = 0;
    std::string step = "5";
    std::optional<int> stepIndex;
    bool fiveMinute = false;
    std::optional<std::string> day;
    std::optional<std::string> batchDir;
    std::string file;
};

// Status 64 keeps argument errors apart from the 2 of a failed run.
[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "zelk_eval: " << problem << "\n"
              << "usage: zelk_eval [--lang de|en] [--locale ID] [--decimal ,|.] [--import 0|1] [--display 0|1]\n"
              << "                 [--step TEXT] [--step-index N] [--five-minute] [--day TEXT] FILE\n"
              << "       zelk_eval [options] --batch DIR\n";
    std::exit(64);
}

// TextToInt returns an empty optional for text that is not a whole number, and that case ends the
// program through Usage.
int IntArg(const std::string& name, const std::string& value) {
    const auto parsed = zelk::TextToInt(value);
    if (!parsed) Usage(name + " needs a whole number, not '" + value + "'");
    return *parsed;
}

// `next` advances `i` past the value it returns, so a value is never read again as an option. A
// lone "-" counts as a file name. --batch without a file is accepted, since the batch needs none.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto next = [&]() -> std::string {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--lang") {
            o.lang = next();
            if (o.lang != "de" && o.lang != "en") Usage("--lang takes de or en");
        } else if (arg == "--locale") {
            o.locale = IntArg(arg, next());
        } else if (arg == "--decimal") {
            const std::string v = next();
            if (v != "," && v != ".") Usage("--decimal takes , or .");
            o.decimal = v[0];
        } else if (arg == "--import") {
            o.importUnit = IntArg(arg, next());
        } else if (arg == "--display") {
            o.displayUnit = IntArg(arg, next());
        } else if (arg == "--step") {
            o.step = next();
        } else if (arg == "--step-index") {
            o.stepIndex = IntArg(arg, next());
        } else if (arg == "--five-minute") {
            o.fiveMinute = true;
        } else if (arg == "--day") {
            o.day = next();
        } else if (arg == "--batch") {
            o.batchDir = next();
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            Usage("unknown option " + arg);
        } else if (o.file.empty()) {
            o.file = arg;
        } else {
            Usage("more than one file given");
        }
    }
    if (!o.batchDir && o.file.empty()) Usage("no file given");
    return o;
}

std::string Ansi(const std::string& text) { return zelk::AnsiToUtf8(text); }

// Writes each record straight to standard output. After the first failed write it
// writes no more and keeps that write's error number.
class Printer {
public:
    // Joins the fields with TAB and writes the whole line in one WriteAll call. WriteAll returns 0
    // on success or the error number that is kept.
    void Line(const std::vector<std::string>& fields) {
        if (error_ != 0) return;
        std::string out;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) out += '\t';
            out += fields[i];
        }
        out += '\n';
        error_ = zelk::WriteAll(STDOUT_FILENO, out);
    }

    // The exit status: `status`, or 2 with the reason on standard error when a write failed.
    int Finish(int status) const {
        if (error_ == 0) return status;
        // std::strerror turns the kept number into text, for example "No space left on device" for
        // ENOSPC.
        std::cerr << "zelk_eval: cannot write standard output: " << std::strerror(error_) << "\n";
        return 2;
    }

private:
    int error_ = 0;
};

// Nine significant digits are enough to tell any two floats apart, so the printed value identifies
// the float exactly: 13.5 prints as "13.5" and 0 as "0".
std::string Float9(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

// Prints one ROW line for each grid row, from row 0 up, with the row number first. Cells are taken
// column first by Cell(c, r) and converted with GreekToUtf8 rather than Ansi.
void PrintRows(Printer& out, const zelk::MainState& s) {
    const zelk::StringGrid& grid = s.csg_Berechnung;
    for (int r = 0; r < grid.RowCount(); ++r) {
        std::vector<std::string> fields = {"ROW", std::to_string(r)};
        for (int c = 0; c < grid.ColCount(); ++c) fields.push_back(zelk::GreekToUtf8(grid.Cell(c, r)));
        out.Line(fields);
    }
}

// The batch on a folder: status texts and messages as they happen; 2 when it did
// not run to its end.
int RunBatch(Printer& out, zelk::MainCore& core, const std::string& dir) {
    if (dir.empty()) Usage("--batch needs a folder");
    // Relative paths and ".." parts are resolved against the current folder before the batch
    // starts.
    const std::string folder = std::filesystem::absolute(dir).lexically_normal().string();
    // In batch mode these hooks print each message and status text as it arrives, replacing the
    // collector Run installed.
    core.Hooks().showMessage = [&out](const std::string& text) { out.Line({"MESSAGE", Ansi(text)}); };
    core.Hooks().setStatusText = [&out](const std::string& text) { out.Line({"STATUS", Ansi(text)}); };
    zelk::MainCoreBatchRoad road(core);
    const zelk::BatchOutcome outcome = zelk::BatchEvaluation(road).Run(folder);
    if (outcome.end == zelk::BatchEnd::Finished) return 0;
    out.Line({"ERROR", Ansi(outcome.error)});
    return 2;
}

// The road for the options; its exit status.
int Run(Printer& out, const Options& o) {
    // An explicit --locale wins. Otherwise "--decimal ." picks US English, while a comma or no
    // choice picks German.
    const int localeId = o.locale.value_or(o.decimal == '.' ? zelk::kLocaleUsEnglish : zelk::kLocaleGerman);
    zelk::MainCore core(zelk::LocaleInfo::FromId(localeId, o.decimal));
    zelk::MainState& s = core.State();

    std::vector<std::string> messages;
    // Messages are collected rather than printed, so PID and DAYS always come first.
    core.Hooks().showMessage = [&messages](const std::string& text) { messages.push_back(text); };

    // Settings the window would have loaded.
    s.rg_Import = o.importUnit;
    s.rg_Anzeige = o.displayUnit;
    if (o.fiveMinute) {
        s.N5minRaster1 = true;
        s.N15minRaster1 = false;
        s.X_Raster = 3;
    }
    s.de1 = o.lang == "de";
    s.en1 = o.lang == "en";
    // The step text and its index are set before StartUp, which then sees them as loaded settings.
    // An index given with --step-index replaces the one the text chose.
    s.f_Sensor.SetRasterText(o.step);
    if (o.stepIndex) s.f_Sensor.cb_RasterIndex = *o.stepIndex;
    core.StartUp(o.lang);

    if (o.batchDir) return RunBatch(out, core, *o.batchDir);

    core.ReadSensorFile(o.file);
    // The reader rejects a file that is not a sensor export with the wrong-file message.
    bool rejected = false;
    // Rejection is recognized only by the wrong-file message in the current language among the
    // collected messages.
    for (const auto& m : messages) rejected = rejected || m == s.texts.WrongFileText;
    out.Line({"PID", Ansi(s.ce_PID.Text)});
    std::vector<std::string> days = {"DAYS", std::to_string(s.f_Sensor.lb_Sensor.size())};
    for (const auto& d : s.f_Sensor.lb_Sensor) days.push_back(Ansi(d));
    out.Line(days);
    // Clearing after printing means each message appears once, just before the record that follows
    // it.
    const auto flushMessages = [&out, &messages] {
        for (const auto& m : messages) out.Line({"MESSAGE", Ansi(m)});
        messages.clear();
    };
    flushMessages();
    if (rejected) {
        out.Line({"ERROR", Ansi(s.texts.WrongFileText)});
        return 2;
    }

    // A --day value is used even if the file did not list it. Without one, the first listed day is
    // chosen.
    if (o.day) {
        s.f_Sensor.SelectedDate = *o.day;
    } else if (!s.f_Sensor.lb_Sensor.empty()) {
        s.f_Sensor.SelectedDate = s.f_Sensor.lb_Sensor.front();
    } else {
        out.Line({"ERROR", "no day listed"});
        return 2;
    }
    out.Line({"DAY", Ansi(s.f_Sensor.SelectedDate)});

    try {
        core.BuildMinuteGrid();
    } catch (const std::exception& e) {
        flushMessages();
        out.Line({"ERROR", Ansi(e.what())});
        return 2;
    }
    flushMessages();
    out.Line({"STARTHOUR", std::to_string(s.StartHour)});
    out.Line({"SERIES", std::to_string(s.series.HighIndex), Float9(s.series.MeanGlucose), Float9(s.series.SdGlucose)});
    out.Line({"MEAN", Ansi(s.ce_Mittelwert.Text)});
    out.Line({"SD", Ansi(s.ce_StdAbw.Text)});

    struct Combination {
        const char* name;
        bool start;
        bool end;
    };
    // The four checkbox combinations run in this fixed order. Each one prints its CALC name, every
    // grid row and the ZELK text.
    static constexpr Combination kOrder[] = {
        {"S+E+", true, true}, {"S-E+", false, true}, {"S-E-", false, false}, {"S+E-", true, false}};
    for (const auto& c : kOrder) {
        s.cb_Startwert = c.start;
        s.cb_Endwert = c.end;
        try {
            core.Button1Click();
        } catch (const std::exception& e) {
            flushMessages();
            out.Line({"ERROR", Ansi(e.what())});
            return 2;
        }
        flushMessages();
        out.Line({"CALC", c.name});
        PrintRows(out, s);
        out.Line({"ZELK", Ansi(s.ce_ZELK.Text)});
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The write-failure test expects "File too large" from a write past the size limit, rather
    // than the signal ending the process.
    zelk::IgnoreFileSizeSignal();
    // A reader of the output that goes away fails the next write with EPIPE instead of
    // ending the run, so a batch still finishes its result file.
    std::signal(SIGPIPE, SIG_IGN);
    const Options o = Parse(argc, argv);
    Printer out;
    // Finish turns any status from Run into 2 once a write has failed.
    return out.Finish(Run(out, o));
}
