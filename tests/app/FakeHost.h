/*
 * Serves every Host command from the in-memory files map. Each command goes through take, which
 * counts it in calls and hands over the Behaviour set with behave, using up its count. Commands
 * that return at once apply only the failure; background ones schedule the answer and run their
 * work when it fires. Names map to File records whose modification time comes from the time
 * counter, and writes, trash, show and writeElsewhere leave traces in public fields a test reads.
 */
#pragma once
// The editor's host in memory, for tests and benchmarks: a levels folder of texts, with a delay
// and a failure that each command can be given; window calls are counted. Tests that need a
// folder of another kind override the commands. Background commands answer after their delay, through a
// scheduler: by default Qt's event loop (QTimer, so a QCoreApplication must run), or a test
// clock (setScheduler, e.g. with FakeClock::after) so that no event loop is needed.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "cubrik/app/Host.h"

namespace cubrik::test {

// Records window calls instead of acting. showMain, close and drag are counted, maximize toggles a
// flag, and before-close actions are kept for a test to run. Neither subscription ever fires or
// can be removed.
class FakeWindow : public HostWindow {
public:
    void showMain() override { ++shown; }
    void minimize() override {}
    void toggleMaximize() override { maximized = !maximized; }
    void close() override { ++closeRequests; }
    bool isMaximized() const override { return maximized; }
    Unsubscribe onResized(std::function<void()>) override { return [] {}; }
    void drag() override { ++drags; }
    Unsubscribe beforeClose(BeforeCloseAction action) override {
        actions.push_back(std::move(action));
        return [] {};
    }
    void setTitle(const std::string& t) override { title = t; }

    int shown = 0, closeRequests = 0, drags = 0;
    bool maximized = false;
    std::string title;
    std::vector<BeforeCloseAction> actions;
};

// Reports version 0.1.0 and whatever current holds, answering check later with it; install always
// fails.
class FakeUpdates : public HostUpdates {
public:
    std::string version() const override { return "0.1.0"; }
    UpdateStatus status() override { return current; }
    Unsubscribe onStatus(std::function<void(const UpdateStatus&)>) override { return [] {}; }
    void check(QObject* context, Answer<UpdateStatus> answer) override {
        answerLater<UpdateStatus>(context, std::move(answer), current);
    }
    void install(QObject* context, Answer<Unit> answer) override {
        answerLater<Unit>(context, std::move(answer), Error{"There is no update to install."});
    }
    UpdateStatus current = UpdateStatus::off();
};

class FakeHost : public Host {
public:
    struct File {
        std::string text;
        // Taken from the host's clock counter when the file is put.
        std::int64_t modified = 0;
    };
    // What a command does on its next calls: answer after `delayMs`, or fail with `failure`.
    struct Behaviour {
        int delayMs = 0;
        std::optional<std::string> failure;
        int times = -1;  // how many calls it holds for; -1 for every call
    };
    using Scheduler = std::function<void(int delayMs, std::function<void()>)>;

    FakeHost() {
        scheduler_ = [this](int delayMs, std::function<void()> fire) {
            // Timers run with anchor_ as their context, so answers still waiting when the host is
            // destroyed are dropped.
            QTimer::singleShot(delayMs, &anchor_, std::move(fire));
        };
    }

    void setScheduler(Scheduler s) { scheduler_ = std::move(s); }
    // Sets how a command ("list", "read", "write", "create", "freeName", "rename", "trash",
    // "duplicate", "show", "stamp", "writeElsewhere") behaves from now on.
    void behave(const std::string& command, Behaviour b) { behaviours_[command] = std::move(b); }

    // ---- The folder ----
    std::map<std::string, File> files;
    std::vector<std::string> trashed;
    std::map<std::string, int> calls;  // commands sent, by name
    std::int64_t time = 1000;          // the folder's clock for modification times

    // Each put advances the clock, so the first put gets 1001 and a later one always looks newer.
    void put(const std::string& name, std::string text) { files[name] = File{std::move(text), ++time}; }

    // ---- Host ----
    HostWindow& window() override { return window_; }
    HostUpdates& updates() override { return updates_; }
    FakeWindow& fakeWindow() { return window_; }

    Result<std::string> folder() override { return std::string("/fake/Cubrik"); }

    void list(QObject* context, Answer<std::vector<LevelEntry>> answer) override {
        later<std::vector<LevelEntry>>("list", context, std::move(answer), [this]() -> Result<std::vector<LevelEntry>> {
            std::vector<LevelEntry> out;
            for (const auto& [name, f] : files) {
                LevelEntry e;
                e.file = name;
                // The name drops the 7-character .cubrik ending; a file lacking the text "format"
                // is marked broken.
                e.name = name.substr(0, name.size() - 7);
                e.modified = f.modified;
                e.size = f.text.size();
                e.broken = f.text.find("\"format\"") == std::string::npos;
                out.push_back(e);
            }
            // Newest first. The sort is stable, so files with equal times stay in the map's name
            // order.
            std::stable_sort(out.begin(), out.end(),
                             [](const LevelEntry& a, const LevelEntry& b) { return a.modified > b.modified; });
            return out;
        });
    }
    void read(const std::string& file, QObject* context, Answer<std::string> answer) override {
        later<std::string>("read", context, std::move(answer), [this, file]() -> Result<std::string> {
            auto it = files.find(file);
            if (it == files.end()) return Error{file + " isn't in the levels folder any more."};
            return it->second.text;
        });
    }
    void write(const std::string& file, const std::string& text, QObject* context,
               Answer<Unit> answer) override {
        later<Unit>("write", context, std::move(answer), [this, file, text]() -> Result<Unit> {
            put(file, text);
            ++writes;
            return Unit{};
        });
    }
    void create(const std::string& file, const std::string& text, QObject* context,
                Answer<bool> answer) override {
        later<bool>("create", context, std::move(answer), [this, file, text]() -> Result<bool> {
            // An existing file is left alone and the answer is false, not a failure.
            if (files.count(file)) return false;
            put(file, text);
            ++writes;
            return true;
        });
    }
    Result<FileStamp> stamp(const std::string& file) override {
        if (auto failed = immediate("stamp")) return *failed;
        auto it = files.find(file);
        if (it == files.end()) return Error{file + " isn't in the levels folder any more."};
        return FileStamp{it->second.text.size(), it->second.modified};
    }
    bool writable(const std::string&) override { return !readOnly; }
    Status writeElsewhere(const std::string& path, const std::string& text) override {
        if (auto failed = immediate("writeElsewhere")) return *failed;
        elsewhere[path] = text;
        return Unit{};
    }
    Result<std::string> freeName(const std::string& name) override {
        if (auto failed = immediate("freeName")) return *failed;
        std::string base = name.empty() ? "Untitled" : name;
        // Tries base.cubrik, then base 2.cubrik, base 3.cubrik and so on. With Level.cubrik taken,
        // Level gives Level 2.cubrik; an empty name starts from Untitled.
        for (int k = 1;; ++k) {
            std::string candidate = k == 1 ? base + ".cubrik" : base + " " + std::to_string(k) + ".cubrik";
            if (files.count(candidate)) continue;
            if (afterFreeName) afterFreeName(candidate);
            return candidate;
        }
    }
    Status rename(const std::string& from, const std::string& to) override {
        if (auto failed = immediate("rename")) return *failed;
        auto it = files.find(from);
        if (it == files.end()) return Error{"Couldn't rename " + from + ": it isn't there."};
        if (files.count(to)) return Error{"There's already a level called " + to + "."};
        // The file moves with its text and modification time unchanged.
        File f = it->second;
        files.erase(it);
        files[to] = f;
        return Unit{};
    }
    Result<std::string> duplicate(const std::string& file) override {
        if (auto failed = immediate("duplicate")) return *failed;
        // Goes through freeName, so the call is also counted as freeName and that command's
        // behaviour applies. The source file must be in files.
        auto name = freeName(file.substr(0, file.size() - 7) + " copy");
        if (!name) return name;
        put(*name, files.at(file).text);
        return name;
    }
    Status trash(const std::string& file) override {
        if (auto failed = immediate("trash")) return *failed;
        if (!files.erase(file)) return Error{"Couldn't move " + file + " to the trash: it isn't there."};
        trashed.push_back(file);
        return Unit{};
    }
    Status show(const std::optional<std::string>& file) override {
        if (auto failed = immediate("show")) return *failed;
        // No file is recorded as an empty string.
        shownFile = file.value_or("");
        return Unit{};
    }
    void texturePack(int, const std::string& name, QObject* context,
                     Answer<std::vector<std::uint8_t>> answer) override {
        // Always fails, after the delay set for texturePack.
        later<std::vector<std::uint8_t>>("texturePack", context, std::move(answer),
                                         [name]() -> Result<std::vector<std::uint8_t>> {
                                             return Error{"There's no pack " + name + " here."};
                                         });
    }

    int writes = 0;
    std::string shownFile;
    bool readOnly = false;                         // what writable() says of every file
    std::map<std::string, std::string> elsewhere;  // documents saved outside the folder, by path
    // Called with each name freeName gives, e.g. to take it with another program meanwhile.
    std::function<void(const std::string&)> afterFreeName;

private:
    // The behaviour for this call of `command`, counting the call.
    Behaviour take(const std::string& command) {
        // Counted even when no behaviour is set. A behaviour with times 2 serves two calls and is
        // then removed; only a positive count runs out.
        ++calls[command];
        auto it = behaviours_.find(command);
        if (it == behaviours_.end()) return {};
        Behaviour b = it->second;
        if (it->second.times > 0 && --it->second.times == 0) behaviours_.erase(it);
        return b;
    }
    // Applies only the failure: these commands answer at once, so a delay set for them is ignored.
    std::optional<Error> immediate(const std::string& command) {
        Behaviour b = take(command);
        if (b.failure) return Error{*b.failure};
        return std::nullopt;
    }
    template <class T>
    void later(const std::string& command, QObject* context, Answer<T> answer,
               std::function<Result<T>()> run) {
        // The behaviour is taken when the command is sent, so a later behave doesn't change an
        // answer already scheduled.
        Behaviour b = take(command);
        QPointer<QObject> guard(context);
        const bool hadContext = context != nullptr;
        scheduler_(b.delayMs, [guard, hadContext, b, answer = std::move(answer), run = std::move(run)] {
            // A null context always gets its answer; a context that was given and has since been
            // destroyed gets none. The command's work runs only when the answer fires, on the
            // folder as it is then.
            if (hadContext && !guard) return;
            if (b.failure) answer(Error{*b.failure});
            else answer(run());
        });
    }

    QObject anchor_;
    Scheduler scheduler_;
    std::map<std::string, Behaviour> behaviours_;
    FakeWindow window_;
    FakeUpdates updates_;
};

}  // namespace cubrik::test
