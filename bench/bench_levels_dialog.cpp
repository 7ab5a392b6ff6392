// The Levels dialog over a folder of 100 levels of 300 KB: listed, cards made, every picture
// decoded (off the GUI thread) and on its card.
#include "cubrik/app/window/LevelsDialog.h"
#include "cubrik/host/levels/LevelsFolder.h"

#include "app/FakeHost.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

using namespace cubrik;

// A 320 by 200 patterned picture, saved as JPEG at quality 82 and wrapped as a base64 data URL, so
// each card has a real picture to decode.
std::string previewUrl() {
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 82);
    return "data:image/jpeg;base64," + bytes.toBase64().toStdString();
}

// The preview comes before the level; rooms are added until the text is near `bytes`, and a last
// room without a trailing comma closes the array.
std::string documentOf(std::size_t bytes, const std::string& preview) {
    std::string text = R"({"format":"cubrik","version":1,"segments":1234,"preview":")" + preview +
                       R"(","level":{"name":"Hall","rooms":[)";
    const std::string room = R"({"id":"abc1234","name":"Room","x":0,"y":0,"z":0,"w":20,"h":20,"d":20,"theme":"rock"},)";
    while (text.size() + room.size() < bytes - 40) text += room;
    text += R"({"id":"last","name":"Room","x":0,"y":0,"z":0,"w":20,"h":20,"d":20,"theme":"rock"}]}})";
    return text;
}

class FolderHost : public test::FakeHost {
public:
    explicit FolderHost(host::levels::LevelsFolder& f) : folder_(f) {}
    // Lists the real folder during the call and hands the result to answerLater.
    void list(QObject* c, Answer<std::vector<LevelEntry>> a) override {
        auto listed = folder_.list();
        answerLater(c, a, listed);
    }
    host::levels::LevelsFolder& folder_;
};

void listWithCards(benchmark::State& state) {
    QTemporaryDir documents;
    host::levels::LevelsFolder folder(documents.path());
    (void)folder.folder();
    const std::string text = documentOf(300'000, previewUrl());
    for (int i = 0; i < state.range(0); ++i)
        std::ofstream(documents.filePath("Cubrik/Level " + QString::number(i) + ".cubrik").toStdString()) << text;
    FolderHost host(folder);
    for (auto _ : state) {
        // A new dialog each round, so every round lists the folder and decodes every picture
        // again.
        LevelsDialog dialog(host, {});
        while (!dialog.listed()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThreadPool::globalInstance()->waitForDone();
        // Delivers the decoded pictures, posted from the pool's threads, to their cards before the
        // check.
        QCoreApplication::processEvents();
        if (dialog.shownFiles().size() != std::size_t(state.range(0))) state.SkipWithError("not every card");
    }
}
BENCHMARK(listWithCards)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication exists so that it starts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
