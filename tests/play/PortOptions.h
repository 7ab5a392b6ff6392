#pragma once
// The options the source port's own argument parser takes in a Descent 1 build (its ReadCmdArgs),
// and whether each takes a value: any other option makes the port quit with "Unhandled argument".
#include <map>
#include <string>
#include <vector>

namespace cubrik::test {

inline const std::map<std::string, bool>& portOptions() {
    static const std::map<std::string, bool> options = {
        {"-help", false}, {"-nonicefps", false}, {"-maxfps", true}, {"-hogdir", true},
        {"-add-missions-dir", true}, {"-nohogdir", false}, {"-use_players_dir", false},
        {"-lowmem", false}, {"-pilot", true}, {"-window", false}, {"-noborders", false},
        {"-notitles", false}, {"-autodemo", false}, {"-nocursor", false}, {"-nomouse", false},
        {"-nojoystick", false}, {"-nosound", false}, {"-nomusic", false}, {"-lowresfont", false},
        {"-debug", false}, {"-verbose", false}, {"-safelog", false}, {"-ini", true},
    };
    return options;
}

// The options in a command line that the port doesn't know, or that lack their value.
inline std::vector<std::string> unknownOptions(const std::vector<std::string>& arguments) {
    std::vector<std::string> unknown;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        auto it = portOptions().find(arguments[i]);
        if (it == portOptions().end()) unknown.push_back(arguments[i]);
        else if (it->second && ++i >= arguments.size()) unknown.push_back(arguments[i - 1] + " without its value");
    }
    return unknown;
}

}  // namespace cubrik::test
