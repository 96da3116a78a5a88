/*
 * Walks a chosen folder tree for sensor files and writes one result line for each file that can be
 * evaluated. Run first counts the matching entries to set the status total and the update step. It
 * then creates the result file in the root, writes the header, and walks the tree again depth
 * first: a folder's own matching entries in listing order, then its entered subfolders. Each entry
 * is loaded, evaluated under four start/end settings through the road, and counted. An exception
 * ends the run as an error, and the lines already written stay.
 */
#include "calc/Batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "data/Errors.h"

namespace zelk {
namespace {

// Only a to z are raised; every other byte stays as it is.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A folder that cannot be opened lists nothing, and an error part way through the listing ends it
// there.
std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end(), FolderNameLess);
    return names;
}

bool IsEnteredFolder(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link to a folder is never entered; the owner's write bit
    // is needed as well.
    if (::lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) != 0;
}

}  // namespace

// Backtracks to the last '*' only: on a mismatch that star takes one more name character and
// matching resumes behind it. Example: "ab.txt" fits "a?.t*", while "abc.txt" fails at 'c' against
// '.'. An empty name fits only a mask made of stars.
bool MatchesMask(std::string_view name, std::string_view mask) {
    size_t n = 0, m = 0;
    size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || UpperAscii(mask[m]) == UpperAscii(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

// Compares as capitals with bytes taken unsigned, and a prefix comes first. Names that are equal
// as capitals fall back to byte order, so "A.txt" sorts before "a.txt".
bool FolderNameLess(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const char ua = UpperAscii(a[i]);
        const char ub = UpperAscii(b[i]);
        if (ua != ub) return static_cast<unsigned char>(ua) < static_cast<unsigned char>(ub);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Files and folders alike: a folder named "dir.txt" matches too.
std::vector<std::string> MatchingEntries(const std::string& folder, std::string_view mask) {
    std::vector<std::string> names = ListFolder(folder);
    std::erase_if(names, [mask](const std::string& name) { return !MatchesMask(name, mask); });
    return names;
}

std::vector<std::string> EnteredSubfolders(const std::string& folder) {
    std::vector<std::string> names = ListFolder(folder);
    std::erase_if(names, [&folder](const std::string& name) {
        // Names starting with '.' are never entered; `folder` must end with '/' for the joined
        // path to be right.
        return name.empty() || name[0] == '.' || !IsEnteredFolder(folder + name);
    });
    return names;
}

int UpdateStepFor(int filesFound) {
    if (filesFound <= 100) return 1;
    if (filesFound <= 1000) return 10;
    return 100;
}

bool BatchResultFile::Create(const std::string& path) {
    path_ = path;
    whole_ = 0;
    // Opened without waiting and emptied only once it shows as a regular file: a pipe
    // would block the walk, a device take the lines.
    if (OpenRegularFile(file_, path, O_WRONLY | O_CREAT | O_NOCTTY).error == 0 && ::ftruncate(file_.Get(), 0) == 0)
        return true;
    file_.Reset();
    return false;
}

void BatchResultFile::WriteLine(std::string_view line) {
    // Each finished line reaches the file at once, so a run that is stopped keeps it.
    std::string text(line);
    text += "\r\n";
    // whole_ counts the bytes of whole lines only, so a failed write is cut back to the end of the
    // last complete line.
    if (WriteAllOrCutBack(file_.Get(), whole_, text) != 0) ThrowWriteError();
    whole_ += static_cast<off_t>(text.size());
}

void BatchResultFile::Close() {
    if (file_.Close() != 0) ThrowWriteError();
}

void BatchResultFile::ThrowWriteError() const { throw ZelkError("Cannot write '" + path_ + "'"); }

BatchOutcome BatchEvaluation::Run(const std::string& chosenFolder) {
    if (chosenFolder.empty()) return {};
    BatchState& b = road_.Batch();
    try {
        b.BatchFolder = chosenFolder.back() == '/' ? chosenFolder : chosenFolder + "/";
        SetStatus(std::string(8, ' '));
        b.BatchMask = kBatchMask;
        road_.ResetProgress();

        b.FilesFound = 0;
        b.FilesDone = 0;
        // The count sets the status total and the update step; a missing folder counts 0 and then
        // fails to create the result file.
        CountFiles(b.BatchFolder, b.BatchMask);
        b.UpdateStep = UpdateStepFor(b.FilesFound);
        SetStatus(std::to_string(b.FilesFound));
        b.SinceUpdate = 0;

        BatchResultFile out;
        const std::string resultPath = b.BatchFolder + std::string(kBatchResultName);
        if (!out.Create(resultPath)) return {BatchEnd::NoResultFile, "Cannot create '" + resultPath + "'"};
        out.WriteLine(kBatchHeader);
        ProcessFolder(b.BatchFolder, b.BatchMask, out);
        out.Close();
    } catch (const std::exception& e) {
        // The destructor of out closes the handle, and the lines written so far stay in the file.
        return {BatchEnd::Error, e.what()};
    }
    SetStatus(std::string(kBatchDoneText));
    return {BatchEnd::Finished, {}};
}

void BatchEvaluation::CountFiles(const std::string& folder, std::string_view mask) {
    BatchState& b = road_.Batch();
    b.FilesFound += static_cast<int>(MatchingEntries(folder, mask).size());
    for (const std::string& name : EnteredSubfolders(folder)) CountFiles(folder + name + "/", mask);
}

void BatchEvaluation::ProcessFolder(const std::string& folder, std::string_view mask, BatchResultFile& out) {
    BatchState& b = road_.Batch();
    for (const std::string& name : MatchingEntries(folder, mask)) {
        road_.ProcessEvents();
        const std::string file = folder + name;
        // Set before loading, so after an error it still names the file that raised.
        b.CurrentFile = file;
        if (LoadForBatch(file)) EvaluateCurrentFile(out);
        // Every matching entry is counted here, whether it was read or not.
        EntryHandled();
    }
    for (const std::string& name : EnteredSubfolders(folder)) ProcessFolder(folder + name + "/", mask, out);
}

bool BatchEvaluation::LoadForBatch(const std::string& fileName) {
    road_.ClearResults();
    // One reading: a file that is no sensor export, or no regular file, is passed over
    // without a message.
    if (road_.ReadSensorFile(fileName) != SensorFileRead::Replaced) return false;
    // A file that lists one day only is not evaluated.
    return road_.Days().size() > 1;
}

void BatchEvaluation::EvaluateCurrentFile(BatchResultFile& out) {
    road_.SelectDay(road_.Days().front());
    road_.BuildMinuteGrid();

    std::string line = road_.Batch().CurrentFile;
    // One flag changes per step, so four calculations cover all four settings; the last one, S+E-,
    // stays set in the window.
    road_.SetStartValue(true);
    road_.SetEndValue(true);
    line += CalculatedField();  // S+E+
    road_.SetStartValue(false);
    line += CalculatedField();  // S-E+
    road_.SetEndValue(false);
    line += CalculatedField();  // S-E-
    road_.SetStartValue(true);
    line += CalculatedField();  // S+E-
    out.WriteLine(line);
}

std::string BatchEvaluation::CalculatedField() { return ";" + road_.Calculate(); }

void BatchEvaluation::EntryHandled() {
    BatchState& b = road_.Batch();
    road_.ProcessEvents();
    b.SinceUpdate += 1;
    // Example: with step 10 and 101 entries the status goes from 10/101 to 100/101. The last entry
    // stays in SinceUpdate, and FilesDone ends at 100.
    if (b.SinceUpdate >= b.UpdateStep) {
        b.FilesDone += b.SinceUpdate;
        b.SinceUpdate = 0;
        SetStatus(std::to_string(b.FilesDone) + "/" + std::to_string(b.FilesFound));
        road_.ProcessEvents();
    }
}

void BatchEvaluation::SetStatus(const std::string& text) { road_.SetStatusText(text); }

}  // namespace zelk
