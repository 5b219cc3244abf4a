// The file list on a folder of 100,000 entries, each figure beside a baseline measured in
// the same run: the model's read against `ls -f DIR | grep -ci '\.xml$'`, and the widget's
// fill and first paint against a bare QListView over a QStringListModel of the same names.
// Ratios are printed at the end; the targets are 1.5x for both.
#include "controls/models/FileListModel.h"
#include "controls/models/FileType.h"
#include "controls/widgets/TFileListBox.h"
#include "support/TempDrives.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QStringListModel>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int EntryCount = 100000;
constexpr int FolderCount = 20;
constexpr std::uint32_t MainFileType = controls::FileType::ReadOnly | controls::FileType::Hidden |
                                       controls::FileType::Directory | controls::FileType::Archive |
                                       controls::FileType::Normal;

struct Fixture {
    testsupport::TempDrives drives{"c"};
    std::string windowsFolder = "C:\\Big";
    std::string posixFolder;
    QStringList names;

    Fixture()
    {
        drives.MakeDir(windowsFolder);
        drives.MakeDir("C:\\Empty");
        posixFolder = drives.Posix(windowsFolder).string();
        char name[64];
        for (int i = 0; i < EntryCount; ++i) {
            if (i < FolderCount) {
                std::snprintf(name, sizeof name, "Folder%02d", i);
                std::filesystem::create_directory(posixFolder + "/" + name);
            } else {
                if (i % 10 == 0)
                    std::snprintf(name, sizeof name, "texture_%06d.bmp", i);
                else
                    std::snprintf(name, sizeof name, i % 3 ? "scenery_%06d.xml" : "Object_%06d.XML", i);
                int fd = ::open((posixFolder + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                if (fd >= 0)
                    ::close(fd);
            }
        }
        controls::FileListModel model;
        model.SetMask("*.xml");
        model.SetFileType(MainFileType);
        model.SetDirectory(windowsFolder);
        for (int i = 0; i < model.Count(); ++i)
            names << QString::fromStdString(model.Entry(i).text);
        // The widgets start in the process's current folder: keep that one small.
        std::filesystem::current_path(drives.Posix("C:\\Empty"));
    }
};

Fixture* fixture = nullptr;

// ls -f DIR | grep -ci '\.xml$', two processes joined by a pipe, no shell.
long LsGrepCount(const std::string& folder)
{
    int toGrep[2], fromGrep[2];
    if (::pipe2(toGrep, O_CLOEXEC) || ::pipe2(fromGrep, O_CLOEXEC))
        return -1;
    posix_spawn_file_actions_t lsActions, grepActions;
    posix_spawn_file_actions_init(&lsActions);
    posix_spawn_file_actions_adddup2(&lsActions, toGrep[1], 1);
    posix_spawn_file_actions_init(&grepActions);
    posix_spawn_file_actions_adddup2(&grepActions, toGrep[0], 0);
    posix_spawn_file_actions_adddup2(&grepActions, fromGrep[1], 1);
    char ls[] = "ls", dashF[] = "-f", grep[] = "grep", ci[] = "-ci", pattern[] = "\\.xml$";
    std::string dir = folder;
    char* lsArgs[] = {ls, dashF, dir.data(), nullptr};
    char* grepArgs[] = {grep, ci, pattern, nullptr};
    pid_t lsPid = 0, grepPid = 0;
    posix_spawnp(&lsPid, "ls", &lsActions, nullptr, lsArgs, environ);
    posix_spawnp(&grepPid, "grep", &grepActions, nullptr, grepArgs, environ);
    posix_spawn_file_actions_destroy(&lsActions);
    posix_spawn_file_actions_destroy(&grepActions);
    ::close(toGrep[0]);
    ::close(toGrep[1]);
    ::close(fromGrep[1]);
    char out[64] = {};
    ssize_t n = ::read(fromGrep[0], out, sizeof out - 1);
    ::close(fromGrep[0]);
    int status = 0;
    ::waitpid(lsPid, &status, 0);
    ::waitpid(grepPid, &status, 0);
    return n > 0 ? std::strtol(out, nullptr, 10) : -1;
}

void LsGrep(benchmark::State& state)
{
    long count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = LsGrepCount(fixture->posixFolder));
    state.counters["entries"] = static_cast<double>(count);
}

void ModelRead(benchmark::State& state)
{
    controls::FileListModel model;
    model.SetMask("*.xml");
    model.SetFileType(MainFileType);
    for (auto _ : state) {
        model.SetDirectory(fixture->windowsFolder);
        benchmark::DoNotOptimize(model.Count());
    }
    state.counters["entries"] = model.Count();
}

void BareViewFillPaint(benchmark::State& state)
{
    for (auto _ : state) {
        QListView view;
        view.setUniformItemSizes(true);
        view.resize(200, 193);
        QStringListModel model(fixture->names);
        view.setModel(&model);
        QImage image = view.grab().toImage();
        benchmark::DoNotOptimize(image.bits());
    }
}

void WidgetFillPaint(benchmark::State& state)
{
    for (auto _ : state) {
        controls::TFileListBox list;
        list.SetMask("*.xml");
        list.SetFileType(MainFileType);
        list.SetShowGlyphs(true);
        list.SetItemHeight(16);
        list.resize(200, 193);
        list.SetDirectory(fixture->windowsFolder);
        QImage image = list.grab().toImage();
        benchmark::DoNotOptimize(image.bits());
    }
}

// Keeps each benchmark's mean time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

BENCHMARK(LsGrep)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(ModelRead)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BareViewFillPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(WidgetFillPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture made;
    fixture = &made;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* ours, const char* base) {
        if (!reporter.times.count(ours) || !reporter.times.count(base))
            return;
        std::printf("%-18s / %-18s = %.2fx (target <= 1.5x)\n", ours, base,
                    reporter.times[ours] / reporter.times[base]);
    };
    ratio("ModelRead", "LsGrep");
    ratio("WidgetFillPaint", "BareViewFillPaint");
    benchmark::Shutdown();
    return 0;
}
