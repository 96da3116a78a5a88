// Fuzzes the sensor file reader and the date and clock texts: any bytes parse as a
// line, import as a file (through a temporary file) and read as a date or clock
// text without a crash, and what comes out keeps the reader's rules.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "data/DateTexts.h"
#include "data/Errors.h"
#include "data/Locale.h"
#include "data/SensorReader.h"
#include "data/SensorTab.h"
#include "tests/common/ReaderFields.h"
#include "tests/common/ScratchFolder.h"

namespace {

using zelk::fuzz::Check;
using zelk::test::kImportErrorText;
using zelk::test::kWrongFileText;
using zelk::test::ScratchFolder;

// Everything the reader fills, holding one earlier import to see what a refused file keeps.
struct Target : zelk::test::ReaderFields {
    // Preloads one row, one listed day and an identifier text. A refused file can then be checked
    // to leave that earlier import in place.
    Target(char separator, int unit) : ReaderFields(separator, unit) {
        sensorTab.Append(1, "01-jan-09", "10:00", 5.0);
        dayList = {"01-Jan-09"};
        pidText = "before";
    }
};

// Only 'A' to 'Z' count; bytes above 127 are not upper case here.
bool HasUpperAscii(std::string_view text) {
    for (const char c : text)
        if (c >= 'A' && c <= 'Z') return true;
    return false;
}

// The decimal separator alternates with the input length (comma for odd lengths, point for even),
// so both kinds are parsed. The checks tie the tab count to what the parser may fill: no tab gives
// id -1, fewer than two tabs leave both texts empty, and exactly two tabs cap the time text at
// five characters.
void FuzzLine(std::string_view bytes) {
    Target t(bytes.size() % 2 ? ',' : '.', 0);
    const zelk::SensorLine line = zelk::ParseSensorLine(bytes, t.target);
    const size_t tabs = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\t'));
    if (tabs == 0) Check(line.id == -1);
    if (tabs < 2) Check(t.currentDateText.empty() && t.currentTimeText.empty());
    if (tabs == 2) Check(t.currentTimeText.size() <= 5);
    Check(t.currentDateText.find('\t') == std::string::npos && t.currentTimeText.find('\t') == std::string::npos);
}

void FuzzFile(const ScratchFolder& scratch, std::string_view bytes) {
    std::vector<std::string> messages;
    const zelk::WindowHooks hooks{[&messages](const std::string& text) { messages.push_back(text); }, [] {}};
    // The import unit is 1 for lengths divisible by 3 and 0 otherwise.
    Target t(',', bytes.size() % 3 == 0 ? 1 : 0);
    const zelk::SensorFileRead outcome = zelk::ReadSensorFile(scratch.Write("input.txt", bytes), t.target, hooks);
    // A single import reports at most one message.
    Check(messages.size() <= 1);
    switch (outcome) {
    case zelk::SensorFileRead::NotRead:
        Check(false);  // the file exists and is a regular file
        break;
    case zelk::SensorFileRead::WrongFile:
        Check(messages.size() == 1 && messages[0] == kWrongFileText);
        // A refused file keeps the preloaded row and day, one of each.
        Check(t.sensorTab.TotalRows() == 1 && t.dayList.size() == 1);
        break;
    case zelk::SensorFileRead::Replaced: {
        // rfind with position 0 is a starts-with test: any message must begin with the import
        // error text.
        if (!messages.empty()) Check(messages[0].rfind(kImportErrorText, 0) == 0);
        Check(!t.sensorTab.Filtered());
        // Each listed day needs at least one stored row.
        Check(t.dayList.size() <= static_cast<size_t>(t.sensorTab.TotalRows()));
        const zelk::SensorRowStore& store = t.sensorTab.Store();
        // A walker from index 0 visits every stored row.
        for (zelk::SensorRowStore::Walker w(store, 0); !w.AtEnd(); w.Next()) {
            const zelk::SensorRow& row = w.Row();
            Check(!row.datum.View().empty() && !row.zeit.View().empty());
            Check(row.datum.View().size() <= 20 && row.zeit.View().size() <= 20);
            // Stored dates carry no upper-case ASCII, as "01-jan-09" in the preload shows.
            Check(!HasUpperAscii(row.datum.View()));
        }
        break;
    }
    }
}

void FuzzDateAndClock(std::string_view bytes) {
    // Both month lists are built once per process and reused for every input.
    static const zelk::MonthList kEnglish = zelk::BuildMonthList("en", zelk::LocaleInfo{});
    static const zelk::MonthList kGerman = zelk::BuildMonthList("de", zelk::LocaleInfo{});
    for (const zelk::MonthList* months : {&kEnglish, &kGerman}) {
        const zelk::DateTexts dates(*months);
        try {
            const zelk::DateTime day = dates.ParseDayText(bytes);
            // A date text read once forms the following day's text, which reads again.
            const std::string next = dates.NextDayText(bytes);
            const zelk::DateTime following = dates.ParseDayText(next);
            int year = 0, month = 0, dayOfMonth = 0;
            zelk::DecodeDate(day, year, month, dayOfMonth);
            // Compared only for years 2000 to 2098; other years still have to read back without a
            // crash.
            if (year >= 2000 && year < 2099) Check(following == day + 1);
            // Nine characters is the length of a text such as "14-may-09".
            Check(next.size() >= 9);
        } catch (const zelk::ConversionError&) {
        }
    }
    try {
        // Any clock text that reads gives a minute from 0 to kMinutesPerDay - 1. Added to a day,
        // it must stay before the next day's start.
        const int minutes = zelk::ClockMinutes(bytes);
        Check(minutes >= 0 && minutes < zelk::kMinutesPerDay);
        const zelk::DateTexts dates(kEnglish);
        const zelk::DateTime value = dates.DayTimeValue("14-may-09", bytes);
        Check(value >= dates.ParseDayText("14-may-09") && value < dates.ParseDayText("15-may-09"));
    } catch (const zelk::ConversionError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the scratch folder is made once per process and "input.txt" is rewritten for each
    // input.
    static const ScratchFolder scratch("zelk_fuzz");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzLine(bytes);
    FuzzFile(scratch, bytes);
    FuzzDateAndClock(bytes);
    return 0;
}
