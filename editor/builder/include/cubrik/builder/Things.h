#pragma once
// What a level holds besides its boxes: the reactor, robots, powerups, hostages and extra player
// starts, each at a place with a facing. The names are the document's; the numbers are the
// first game's own (its robot and powerup ids, read from its data and its `powerup.h`).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cubrik/builder/V3.h"

namespace cubrik {

enum class ThingKind { Start, Reactor, Robot, Powerup, Hostage, Unknown };

struct Thing {
    std::string id;
    ThingKind kind = ThingKind::Unknown;
    int type = 0;  // a robot's or a powerup's place in ROBOTS or POWERUPS
    V3 at;
    double facing = 0;  // degrees about the up axis; 0 faces +z, 90 faces +x
    // A thing of a kind (or type) this editor doesn't know: its JSON as read, written back as
    // it stands and left out of the level.
    std::string raw;

    friend bool operator==(const Thing&, const Thing&) = default;
};

struct ThingKindRow {
    ThingKind kind;
    std::string_view id;
    std::string_view name;
};
inline constexpr std::array<ThingKindRow, 5> THING_KINDS = {{
    {ThingKind::Start, "start", "Player start"},
    {ThingKind::Reactor, "reactor", "Reactor"},
    {ThingKind::Robot, "robot", "Robot"},
    {ThingKind::Powerup, "powerup", "Powerup"},
    {ThingKind::Hostage, "hostage", "Hostage"},
}};

// The first game's robots, by their id in its data (the names its own editor lists them by).
// `boss`: the game ghosts the reactor while one is in the level, and its death opens the exit.
struct RobotRow {
    int gameId;
    std::string_view id;
    std::string_view name;
    bool boss;
};
inline constexpr std::array<RobotRow, 24> ROBOTS = {{
    {0, "medium-hulk", "Medium Hulk", false},
    {1, "medium-lifter", "Medium Lifter", false},
    {2, "spider", "Spider", false},
    {3, "class-1-drone", "Class 1 Drone", false},
    {4, "class-2-drone", "Class 2 Drone", false},
    {5, "cloaked-driller", "Cloaked Driller", false},
    {6, "cloaked-hulk", "Cloaked Hulk", false},
    {7, "supervisor", "Supervisor", false},
    {8, "secondary-lifter", "Secondary Lifter", false},
    {9, "heavy-driller", "Heavy Driller", false},
    {10, "gopher", "Gopher", false},
    {11, "platform-laser", "Platform Laser", false},
    {12, "platform-missile", "Platform Missile", false},
    {13, "splitter-pod", "Splitter Pod", false},
    {14, "baby-spider", "Baby Spider", false},
    {15, "fusion-hulk", "Fusion Hulk", false},
    {16, "super-hulk", "Super Hulk", false},
    {17, "boss-1", "Boss 1", true},
    {18, "cloaked-lifter", "Cloaked Lifter", false},
    {19, "class-1-driller", "Class 1 Driller", false},
    {20, "light-hulk", "Light Hulk", false},
    {21, "advanced-lifter", "Advanced Lifter", false},
    {22, "defense-prototype", "Defense Prototype", false},
    {23, "boss-2", "Boss 2", true},
}};

// The first game's powerups, by their id (`powerup.h`); 7 to 9 and 26 are unused there and the
// cheat's "megawow" is left out.
struct PowerupRow {
    int gameId;
    std::string_view id;
    std::string_view name;
};
inline constexpr std::array<PowerupRow, 23> POWERUPS = {{
    {0, "extra-life", "Extra life"},
    {1, "energy", "Energy"},
    {2, "shield", "Shield"},
    {3, "laser", "Laser upgrade"},
    {4, "blue-key", "Blue key"},
    {5, "red-key", "Red key"},
    {6, "gold-key", "Gold key"},
    {10, "concussion", "Concussion missile"},
    {11, "concussion-4", "Concussion missiles (4)"},
    {12, "quad-laser", "Quad laser"},
    {13, "vulcan", "Vulcan cannon"},
    {14, "spreadfire", "Spreadfire cannon"},
    {15, "plasma", "Plasma cannon"},
    {16, "fusion", "Fusion cannon"},
    {17, "proximity", "Proximity bombs"},
    {18, "homing", "Homing missile"},
    {19, "homing-4", "Homing missiles (4)"},
    {20, "smart", "Smart missile"},
    {21, "mega", "Mega missile"},
    {22, "vulcan-ammo", "Vulcan ammo"},
    {23, "cloak", "Cloak"},
    {24, "turbo", "Turbo"},
    {25, "invulnerability", "Invulnerability"},
}};

std::string_view idOf(ThingKind k);
std::optional<ThingKind> thingKindFromId(std::string_view id);
std::optional<int> robotFromId(std::string_view id);    // its place in ROBOTS
std::optional<int> powerupFromId(std::string_view id);  // its place in POWERUPS
// The type's id as the document stores it ("" for kinds without a type).
std::string_view typeIdOf(const Thing& t);
// What the editor calls it: the type's name, or the kind's.
std::string thingName(const Thing& t);
// Which key a powerup is: 0 none, else the door key it opens (see DoorKey).
int keyOfPowerup(int type);

}  // namespace cubrik
