#pragma once

// What the sensor reader fills, owned in one place, for tests, fuzzers and benchmarks.

#include <string>
#include <vector>

#include "data/SensorReader.h"
#include "data/SensorTab.h"

namespace zelk::test {

inline const std::string kWrongFileText = "Falsche Sensordatei!";
inline const std::string kImportErrorText = "Fehler beim Import der Sensordaten! ";

// The fields the reader fills and `target`, which binds them with the texts it reports
// with. Not copied: a copy's target would still point at the original's fields.
struct ReaderFields {
    SensorTab sensorTab;
    std::vector<std::string> dayList;
    std::string pidText;
    std::string currentDateText;
    std::string currentTimeText;
    SensorImport target;

    explicit ReaderFields(char decimalSeparator = ',', int importUnit = 0)
        : target{.sensorTab = sensorTab,
                 .dayList = dayList,
                 .pidText = pidText,
                 .currentDateText = currentDateText,
                 .currentTimeText = currentTimeText,
                 .wrongFileText = kWrongFileText,
                 .importErrorText = kImportErrorText,
                 .importUnit = importUnit,
                 .decimalSeparator = decimalSeparator} {}
    ReaderFields(const ReaderFields&) = delete;
    ReaderFields& operator=(const ReaderFields&) = delete;
};

}  // namespace zelk::test
