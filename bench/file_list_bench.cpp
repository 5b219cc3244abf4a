// The file list on a folder of 100,000 entries, each figure beside a baseline measured in
// the same run: the model's read against `ls -f DIR | grep -ci '\.xml$'`, and the widget's
// fill and first paint against a bare QListView over a QStringListModel of the same names.
// Ratios are printed at the end; the targets are 1.5x for both. A third pair, informative,
// times the whole from the disk: the widget's read, fill and paint against a bare view
// filled from a plain readdir.
#include "controls/models/FileListModel.h"
#include "controls/models/FileType.h"
#include "controls/widgets/TFileListBox.h"
#include "support/TempDrives.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QStringListModel>

#include <cstdio>
#include <cstring>
#include <dirent.h>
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

// Fill and first paint of the view alone: each model already holds its rows (the
// bare model its names, the widget's model the folder it read while the clock was
// stopped); timed is the view taking in ~90,000 rows, laying them out and painting.
void BareViewFillPaint(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<QListView>();
        view->setUniformItemSizes(true);
        view->resize(200, 193);
        QStringListModel model(fixture->names);
        state.ResumeTiming();
        view->setModel(&model);
        QImage image = view->grab().toImage();
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

std::unique_ptr<controls::TFileListBox> MainFileList()
{
    auto list = std::make_unique<controls::TFileListBox>();
    list->SetMask("*.xml");
    list->SetFileType(MainFileType);
    list->SetShowGlyphs(true);
    list->SetItemHeight(16);
    list->resize(200, 193);
    return list;
}

void WidgetFillPaint(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto list = MainFileList();
        list->Model().SetDirectory(fixture->windowsFolder);
        state.ResumeTiming();
        QImage image = list->grab().toImage();
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

// The same from the disk: the bare view's names read with readdir (every entry, no
// filter, no sort), the widget reading its folder as it does when a folder list moves.
void BareViewFromDisk(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<QListView>();
        view->setUniformItemSizes(true);
        view->resize(200, 193);
        state.ResumeTiming();
        QStringList names;
        if (DIR* dir = ::opendir(fixture->posixFolder.c_str())) {
            while (const dirent* e = ::readdir(dir))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names << QString::fromUtf8(e->d_name);
            ::closedir(dir);
        }
        QStringListModel model(names);
        view->setModel(&model);
        QImage image = view->grab().toImage();
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

void WidgetFromDisk(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto list = MainFileList();
        state.ResumeTiming();
        list->SetDirectory(fixture->windowsFolder);
        QImage image = list->grab().toImage();
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

// Keeps each benchmark's mean time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean") {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuTimes[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
    }
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
};

} // namespace

BENCHMARK(LsGrep)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(ModelRead)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BareViewFillPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(WidgetFillPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BareViewFromDisk)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(WidgetFromDisk)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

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
    // Wall-clock for all; processor time too where both sides run in this process
    // (the ls|grep pipeline's work is in its children, so only wall-clock compares there).
    auto ratio = [&](const char* ours, const char* base, bool inProcess) {
        if (!reporter.times.count(ours) || !reporter.times.count(base))
            return;
        std::printf("%-16s / %-18s = %.2fx wall-clock", ours, base,
                    reporter.times[ours] / reporter.times[base]);
        if (inProcess)
            std::printf(", %.2fx processor time", reporter.cpuTimes[ours] / reporter.cpuTimes[base]);
        std::printf("\n");
    };
    std::printf("Targets: at most 1.5x for the first two.\n");
    ratio("ModelRead", "LsGrep", false);
    ratio("WidgetFillPaint", "BareViewFillPaint", true);
    ratio("WidgetFromDisk", "BareViewFromDisk", true);
    benchmark::Shutdown();
    return 0;
}
