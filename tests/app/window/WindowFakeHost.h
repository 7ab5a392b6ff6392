/*
 * Fakes for window tests. FakeWindow keeps what it was asked in public counters and fields.
 * FakeUpdates reports version 0.1.0 and a default status; its check answers with an empty status
 * and its install with an error. WindowHost bundles both, and its level and file calls give fixed
 * results: empty lists, plain errors or success. Answers to asynchronous calls go through
 * answerLater with the asking object. Every subscription returns an Unsubscribe that does nothing,
 * and the callback passed in is dropped, so it never runs.
 */
#pragma once
// A host for window tests: window calls are counted, level commands fail plainly.
#include "cubrik/app/Host.h"

#include <string>
#include <vector>

namespace cubrik::test {

// minimize does nothing; toggleMaximize flips the flag that isMaximized reports.
class FakeWindow : public HostWindow {
public:
    void showMain() override { ++shown; }
    void minimize() override {}
    void toggleMaximize() override { maximized = !maximized; }
    void close() override { ++closes; }
    bool isMaximized() const override { return maximized; }
    // The resize callback is dropped, so resizes never reach the caller.
    Unsubscribe onResized(std::function<void()>) override { return [] {}; }
    void drag() override { ++drags; }
    // The before-close action is discarded, so close() only counts and never consults it.
    Unsubscribe beforeClose(BeforeCloseAction) override { return [] {}; }
    void setTitle(const std::string& t) override { title = t; }

    int shown = 0, closes = 0, drags = 0;
    bool maximized = false;
    std::string title;
};

// Base for update fakes: a test overrides only the calls it needs, as StatusUpdates does.
class FakeUpdates : public HostUpdates {
public:
    std::string version() const override { return "0.1.0"; }
    UpdateStatus status() override { return {}; }
    Unsubscribe onStatus(std::function<void(const UpdateStatus&)>) override { return [] {}; }
    void check(QObject* c, Answer<UpdateStatus> a) override { answerLater(c, a, Result<UpdateStatus>(UpdateStatus{})); }
    // Install always fails with "No update", so a restart here always ends in an error.
    void install(QObject* c, Answer<Unit> a) override { answerLater(c, a, Result<Unit>(Error{"No update"})); }
};

class WindowHost : public Host {
public:
    HostWindow& window() override { return win; }
    HostUpdates& updates() override { return upd; }
    // There is never a levels folder; callers get this error back directly.
    Result<std::string> folder() override { return Error{"No folder here."}; }
    // An empty listing, answered through answerLater.
    void list(QObject* c, Answer<std::vector<LevelEntry>> a) override {
        answerLater(c, a, Result<std::vector<LevelEntry>>(std::vector<LevelEntry>{}));
    }
    // Every read fails whatever the name, while write below succeeds without keeping anything, so
    // a written level can't be read back.
    void read(const std::string&, QObject* c, Answer<std::string> a) override {
        answerLater(c, a, Result<std::string>(Error{"No such file"}));
    }
    void write(const std::string&, const std::string&, QObject* c, Answer<Unit> a) override {
        answerLater(c, a, Result<Unit>(Unit{}));
    }
    // The given name with ".cubrik" added, with no check against existing names, e.g. "Untitled" →
    // "Untitled.cubrik".
    Result<std::string> freeName(const std::string& n) override { return n + ".cubrik"; }
    Status rename(const std::string&, const std::string&) override { return success(); }
    // The duplicate takes the same name as the original.
    Result<std::string> duplicate(const std::string& f) override { return f; }
    Status trash(const std::string&) override { return success(); }
    Status show(const std::optional<std::string>&) override { return success(); }
    // Texture packs always fail, whatever index and name are asked for.
    void texturePack(int, const std::string&, QObject* c, Answer<std::vector<std::uint8_t>> a) override {
        answerLater(c, a, Result<std::vector<std::uint8_t>>(Error{"No packs here."}));
    }

    FakeWindow win;
    FakeUpdates upd;
};

}  // namespace cubrik::test
